#pragma once
// The settings screen: save now, start the slot over, copy the whole game as text, bring a game
// in from such a text, the go-out save and sound switches, the language, the thank-you panel,
// the gift code with its reward grid, and the studio's links.
//
// Gift rewards live only in the reward grid until they are taken or given up; the grid joins
// the item cells' transfers (a tapped reward moves to the bag) while it is open.
#include <memory>
#include <string>

#include "app/screen.h"
#include "app/singleton.h"
#include "core/ui_item.h"
#include "services/gift_code_manager.h"

class ChangeLanguagePanel;

class UISetting : public Singleton<UISetting>, public Screen {
 public:
  UISetting();
  ~UISetting();

  void UpdateUI() override;

  // --- commands ----------------------------------------------------------------------------
  void SaveBtnPress();
  void RestartBtnPress();
  void CopyArchiveBtnPress();
  void ImportBtnPress();
  void ImportOkBtnPress();
  void GoOutSaveChanged(bool on);
  void SoundChanged(bool on);
  void ThanksBtnPress();
  void GiftCodeBtnPress();
  void MoreGamesBtnPress();
  void RateBtnPress();
  void CommunityBtnPress();
  void PrivacyBtnPress();
  void AgreementBtnPress();
  void BackBtnPress();

  // --- the reward grid (the item cells' side of the transfers) -----------------------------
  void AddItem(const std::string& id, int amount);
  void RemoveItem(const std::string& id, int amount);
  void GetAll();
  // The gift-code service redeemed a code: its rewards (found by item name) go into the grid.
  void OnGiftCodeRedeemed(const GCResponseData& answer);

  bool isGiftCodeItem = false;
  bool IsGiftAreaOpen();
  bool IsThanksOpen();
  bool IsImportOpen();
  const PendingItemGrid& rewardGrid() const { return grid_; }

  // Plugs the reward grid into the item cells' tap handler; calling it again changes nothing.
  static void RegisterItemGrid();

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  // Shows the command buttons and switches, or hides them for one of the areas.
  void ShowMainPart(bool show);
  void CloseGiftArea();
  void CloseSubArea();

  PendingItemGrid grid_;
  std::unique_ptr<ChangeLanguagePanel> languageSwitch_;
};

// Opens the settings screen from the home screen's button and plugs its reward grid into the
// item cells. Start-up calls it once.
void InstallSettingScreen();
