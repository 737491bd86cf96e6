#pragma once
// The main screen controller: sets the main screen up when a game is brought up, opens screens
// by name, closes them all when a game is reset, and lends widgets from its pool.
//
// The main screen ("UIMain") holds the player-state bar, the season and clock panel, the details
// panel, the bag and the building list; every other screen opens over it. Screens of later
// subsystems are opened through openers that their owners (or the start-up wiring) register, so
// this controller never includes them:
//
//   UICtrl::Instance().SetBuildingOpener("bigBox", [] { UIBigBox::Instance().Show(); });
//   UICtrl::Instance().SetOpener("placeList", [](const std::string&) {
//   UIPlaceList::Instance().Show(); });
//
// Opening something nobody registered is logged and does nothing.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "platform/scene/components.h"

class UIItem;

// A panel of the main screen: it hangs under "UIMain" and keeps its place there when shown.
class MainPanel : public Screen {
 public:
  void Show() override;

 protected:
  platform::Node& Parent() const override;
};

class UICtrl : public Singleton<UICtrl>, public Screen {
 public:
  static constexpr float ScreenMiddleRate = 1.778f;

  // --- fields --------------------------------------------------------------------------------
  platform::Color selectColor = platform::Color::FromHex("#3F7D5A");
  platform::Color normalColor = platform::Color::FromHex("#EFE9DF");
  // The canvas adapter: 0 matches the screen width, 1 its height.
  float matchWidthOrHeight = 0;

  // --- the main screen ------------------------------------------------------------------------
  // Sets the main screen up and shows it (whenever a game is brought up).
  void ShowUI();
  void InitUI();
  void SetCanvasScaler();
  float CanvasWidth() const;
  float CanvasHeight() const;
  // Opens the guide quest while the event "guide" has not happened.
  void ShowGuide();
  // "UIMain", built on first use.
  platform::Node* uiRoot() { return root(); }

  // --- opening screens ------------------------------------------------------------------------
  using Opener = std::function<void(const std::string& arg)>;
  void SetOpener(const std::string& name, Opener opener);
  // Runs the opener of `name`; false (logged) when none is registered.
  bool Open(const std::string& name, const std::string& arg = "");
  bool HasOpener(const std::string& name) const;

  void OpenPlace(const std::string& placeId) { Open("place", placeId); }
  void OpenPlaceList() { Open("placeList"); }
  void OpenTradeList() { Open("tradeList"); }
  void OpenTrade(const std::string& id) { Open("trade", id); }
  void OpenTramp(const std::string& eventId) { Open("tramp", eventId); }

  void SetBuildingOpener(const std::string& buildingId, std::function<void()> opener);
  // Opens the screen of a building (the workshop in its mode, the bed, the big box ...).
  void OpenBuilding(const std::string& buildingId);
  // The thirteen building ids in the order the building list shows them.
  static const std::vector<std::string>& BuildingOrder();

  // Screens HideAllUI closes, in the order they are registered.
  void AddHideable(const std::string& name, std::function<void()> hide);
  // Hides every open screen, then takes the bag's and the big box's cells back.
  void HideAllUI();
  void HideUI(platform::Node* uiObject);

  // --- the widget pool -------------------------------------------------------------------------
  // Declares a widget kind: its template is built once from `spec` and cloned on demand.
  void RegisterTemplate(const std::string& name, const platform::ui::NodeSpec& spec);
  // A widget of a kind: from the pool, else a fresh clone of the template (under the pool root
  // until the caller places it).
  platform::Node* GetWidget(const std::string& name);
  UIItem* GetUIItem();
  platform::Node* GetBuildingItem();
  // Takes a widget back: under the pool root, inactive, listed under its name.
  void Recycle(platform::Node* obj);
  platform::Node* poolRoot();
  size_t PooledCount(const std::string& name) const;

  std::map<std::string, std::vector<platform::Node*>> itemsPoolDic;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  platform::Node* poolRoot_ = nullptr;
  platform::Node* templateRoot_ = nullptr;
  std::map<std::string, platform::Node*> templates_;
  std::map<std::string, Opener> openers_;
  std::map<std::string, std::function<void()>> buildingOpeners_;
  std::vector<std::pair<std::string, std::function<void()>>> hideables_;
};

// Plugs the main screen into the game rules' hooks (show the main screen when a game comes up,
// hide everything before a reset, the building list's marks). Start-up calls it once.
void InstallMainScreenHooks();
// Only the screens the rules open by themselves: the waiting screen and the game-over screen
// (part of InstallMainScreenHooks; tests of the rules install just these).
void InstallWaitingAndGameOverHooks();
