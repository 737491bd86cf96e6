#pragma once
// The home screen's building list and its row of buttons (go out, market, equipment, skills,
// settings, the two handbooks, and the developer button in debug games).
//
// The list shows every building the player has, in a fixed order, each with its attention mark
// when it needs the player (a ripe crop, a finished brew, a trap that caught something, or a mark
// another screen set). The build menu's entry goes away once everything is built.
#include <memory>
#include <string>
#include <vector>

#include "app/singleton.h"
#include "core/ui_ctrl.h"
#include "facilities/ui_building_item.h"

class UIBuilding : public Singleton<UIBuilding>, public MainPanel {
 public:
  void Init();
  void UpdateBuildingUI();
  void ShowRedPoint(const std::string& id, bool show);
  void ShowTradeRedPoint();
  void ShowSkillRedPoint(bool show);
  void ShowItemHandbookRedPoint(bool show);
  void ShowMstHandbookRedPoint(bool show);
  void UpdateTrade();
  void UpdateWellName();
  // The developer button is shown only in debug games.
  void ShowDevButton(bool show);

  // The entries on show, in list order.
  std::vector<UIBuildingItem*> ShownItems() const;
  UIBuildingItem* FindItem(const std::string& id) const;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;
  void UpdateUI() override;

 private:
  UIBuildingItem* GetItem(size_t index);
  void SetMarkedLabel(const std::string& path, const std::string& key, const std::string& fallback,
                      bool mark);

  std::vector<std::unique_ptr<UIBuildingItem>> items_;
  size_t shown_ = 0;
  bool skillMark_ = false;
  bool itemHandbookMark_ = false;
  bool mstHandbookMark_ = false;
};

// Connects the building list to the rules' hooks (attention marks, the well's amount) and to the
// main screen controller. Start-up calls it once.
void InstallBuildingListHooks();
