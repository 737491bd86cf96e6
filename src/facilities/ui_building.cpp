/*
 * Shows the home screen's building list and its row of buttons, with marks on those that have
 * something new. UpdateBuildingUI fills reusable entries from the player's buildings and then puts
 * their nodes in the fixed building order; it runs from Init and on the building-added event while
 * subscribed. Other parts of the game reach the marks and the well's tip through the hooks set in
 * InstallBuildingListHooks. The skill and handbook marks are kept in fields so that UpdateUI can
 * write the labels again without losing them.
 */
#include "facilities/ui_building.h"

#include <algorithm>

#include "app/event_manager.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/u_const.h"

using namespace platform::ui;

namespace {

// The position in the fixed order; an unlisted id gets the list's size and so sorts after the
// listed ones. In a list of five, the third name gives 2 and an unknown one gives 5.
int OrderOf(const std::string& id) {
  const auto& order = UICtrl::BuildingOrder();
  auto it = std::find(order.begin(), order.end(), id);
  return it == order.end() ? static_cast<int>(order.size()) : static_cast<int>(it - order.begin());
}

}  // namespace

NodeSpec UIBuilding::Layout() const {
  return Column("UIBuilding", {
                                  Column("List").Style("buildings"),
                                  Row("HomeButtons",
                                      {
                                          Btn("GoOutBtn").Style("button primary"),
                                          Btn("TradeBtn"),
                                          Btn("EquipBtn"),
                                          Btn("SkillBtn"),
                                          Btn("SettingBtn"),
                                          Btn("JournalBtn"),
                                          Btn("ItemHandbookBtn"),
                                          Btn("MstHandbookBtn"),
                                          Btn("DevBtn", "DEV").Inactive(),
                                      })
                                      .Style("homebuttons"),
                              });
}

void UIBuilding::BtnEvent() {
  // The inner lambda copies the pointer, not the text. That holds because the callers pass string
  // literals, which last for the whole run.
  auto open = [](const char* name) {
    return [name] {
      UIServices::PlaySound("pick");
      UICtrl::Instance().Open(name);
    };
  };
  // The go-out opener plays its own sound (it also saves and shows a tip).
  OnClick("HomeButtons/GoOutBtn", [] {
    // When Open returns false, the usual click sound is played here instead.
    if (!UICtrl::Instance().Open("goOut")) UIServices::PlaySound("pick");
  });
  OnClick("HomeButtons/TradeBtn", open("tradeList"));
  OnClick("HomeButtons/EquipBtn", open("equip"));
  OnClick("HomeButtons/SkillBtn", open("skill"));
  OnClick("HomeButtons/SettingBtn", open("setting"));
  OnClick("HomeButtons/JournalBtn", open("journal"));
  OnClick("HomeButtons/ItemHandbookBtn", open("itemHandbook"));
  OnClick("HomeButtons/MstHandbookBtn", open("mstHandbook"));
  OnClick("HomeButtons/DevBtn", open("developer"));
}

void UIBuilding::UpdateUI() {
  SetText("HomeButtons/GoOutBtn", UIServices::TextOr("goOut", "Go out"));
  SetText("HomeButtons/EquipBtn", UIServices::TextOr("equip", "Equipment"));
  SetText("HomeButtons/SettingBtn", UIServices::TextOr("setting_btn", "Settings"));
  SetText("HomeButtons/JournalBtn", UIServices::TextOr("journal_btn", "Journal"));
  SetMarkedLabel("HomeButtons/SkillBtn", "skill_title", "Skills", skillMark_);
  SetMarkedLabel("HomeButtons/ItemHandbookBtn", "item_handbook", "Items", itemHandbookMark_);
  SetMarkedLabel("HomeButtons/MstHandbookBtn", "mst_handbook", "Bestiary", mstHandbookMark_);
  UpdateTrade();
}

void UIBuilding::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &UIBuilding::UpdateBuildingUI);
  // Removing the handler first keeps a repeated show from leaving two subscriptions, which would
  // rebuild the list twice per event.
  bus.UnRegister(GameEvents::kBuildingAdd, handler);
  bus.Register(GameEvents::kBuildingAdd, handler);
}

void UIBuilding::OnHide() {
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kBuildingAdd, BrelkEvent::EventHandler::Of(this, &UIBuilding::UpdateBuildingUI));
}

// The event reports only buildings added later, so the list is filled here directly once the
// screen is shown.
void UIBuilding::Init() {
  Show();
  UpdateBuildingUI();
  UpdateTrade();
  ShowDevButton(GameManager::Instance().mode == "DEBUG");
}

void UIBuilding::ShowDevButton(bool show) {
  if (platform::Node* n = Find("HomeButtons/DevBtn")) n->SetActive(show);
}

// Grows the entries until the index exists. The template is registered before the controller is
// asked for a node, and entries are kept for reuse, so returned pointers stay valid when the
// vector grows.
UIBuildingItem* UIBuilding::GetItem(size_t index) {
  while (items_.size() <= index) {
    auto& ctrl = UICtrl::Instance();
    ctrl.RegisterTemplate(UIBuildingItem::kTemplateName, UIBuildingItem::Template());
    platform::Node* node = ctrl.GetBuildingItem();
    node->SetParent(Find("List"));
    node->SetLocalScale({1, 1});
    items_.push_back(std::make_unique<UIBuildingItem>(node));
  }
  return items_[index].get();
}

void UIBuilding::UpdateBuildingUI() {
  auto& game = GameManager::Instance();
  const auto& buildings = game.playerData.buildingUpdateDic;
  // This compares counts, not ids. With 12 building rows and 12 built, the build entry is left out
  // of the list as there is nothing more to build; with 11 built it stays.
  bool everythingBuilt = buildings.size() >= DBManager::Instance().GetBuildingDataArray().size();
  size_t index = 0;
  for (const auto& [id, level] : buildings) {
    if (id == UConst::BuildingType_Build && everythingBuilt) continue;
    // The index moves on only for entries that are shown, so a skipped building leaves no gap in
    // items_.
    GetItem(index++)->Init(id, game.CheckRedPoint(id));
  }
  shown_ = index;
  // Entries left over from a longer list are hidden and lose their id, so they no longer stand for
  // a building.
  for (size_t i = index; i < items_.size(); ++i) {
    items_[i]->id.clear();
    items_[i]->node()->SetActive(false);
  }
  // The shown entries in the fixed building order, before the hidden ones.
  std::vector<UIBuildingItem*> shown;
  // Sorting works on a separate list of pointers: items_ keeps its fill order and only the nodes
  // change places. ShownItems therefore has to sort again to give the order on screen.
  for (size_t i = 0; i < shown_; ++i) shown.push_back(items_[i].get());
  std::stable_sort(shown.begin(), shown.end(),
                   [](const UIBuildingItem* a, const UIBuildingItem* b) {
                     return OrderOf(a->id) < OrderOf(b->id);
                   });
  // Placing the nodes from 0 upwards pushes the hidden ones behind them.
  for (size_t i = 0; i < shown.size(); ++i) shown[i]->node()->SetSiblingIndex(static_cast<int>(i));
  // Done after the refill, because the well may now be drawn by a different entry than before.
  UpdateWellName();
}

std::vector<UIBuildingItem*> UIBuilding::ShownItems() const {
  std::vector<UIBuildingItem*> out;
  for (size_t i = 0; i < shown_ && i < items_.size(); ++i) out.push_back(items_[i].get());
  std::stable_sort(out.begin(), out.end(), [](const UIBuildingItem* a, const UIBuildingItem* b) {
    return OrderOf(a->id) < OrderOf(b->id);
  });
  return out;
}

// Searches just the first shown_ entries, and returns null for a building that is not in the list.
UIBuildingItem* UIBuilding::FindItem(const std::string& id) const {
  for (size_t i = 0; i < shown_ && i < items_.size(); ++i) {
    if (items_[i]->id == id) return items_[i].get();
  }
  return nullptr;
}

void UIBuilding::ShowRedPoint(const std::string& id, bool show) {
  if (UIBuildingItem* item = FindItem(id)) item->ShowRedPoint(show);
}

// Writes the whole label again from its base text, so repeated calls never add a second mark and a
// false mark removes the old one.
void UIBuilding::SetMarkedLabel(const std::string& path, const std::string& key,
                                const std::string& fallback, bool mark) {
  SetText(path, UIServices::TextOr(key, fallback) +
                    (mark ? std::string(UConst::RedPoint) : std::string()));
}

void UIBuilding::ShowTradeRedPoint() {
  bool mark = !GameManager::Instance().playerData.tradeDic.empty();
  SetMarkedLabel("HomeButtons/TradeBtn", "trade_title", "Market", mark);
}

void UIBuilding::ShowSkillRedPoint(bool show) {
  skillMark_ = show;
  SetMarkedLabel("HomeButtons/SkillBtn", "skill_title", "Skills", show);
}

void UIBuilding::ShowItemHandbookRedPoint(bool show) {
  itemHandbookMark_ = show;
  SetMarkedLabel("HomeButtons/ItemHandbookBtn", "item_handbook", "Items", show);
}

void UIBuilding::ShowMstHandbookRedPoint(bool show) {
  mstHandbookMark_ = show;
  SetMarkedLabel("HomeButtons/MstHandbookBtn", "mst_handbook", "Bestiary", show);
}

// The market button is visible only while the "trade" event is present, and its label is written
// only then, which is why UpdateUI leaves that label to this method.
void UIBuilding::UpdateTrade() {
  bool open = GameManager::Instance().HasEvent("trade");
  if (platform::Node* n = Find("HomeButtons/TradeBtn")) n->SetActive(open);
  if (open) ShowTradeRedPoint();
}

// Three units of water outside winter give the tip "3". In winter, or with less than one unit, an
// empty tip replaces any older number.
void UIBuilding::UpdateWellName() {
  UIBuildingItem* well = FindItem(UConst::BuildingType_Well);
  if (!well) return;
  auto& game = GameManager::Instance();
  int water = game.playerData.wellWaterAmount;
  bool show = water >= 1 && game.curSeason != UConst::Season_Winter;
  well->SetTip(show ? std::to_string(water) : std::string());
}

void InstallBuildingListHooks() {
  auto& hooks = GameManager::Instance().hooks;
  // This tests whether the screen object exists, not whether it is visible. It keeps a hook call
  // from creating the screen just to set a mark.
  auto shown = [] { return UIBuilding::HasInstance(); };
  hooks.showBuildingRedPoint = [shown](const std::string& id, bool show) {
    if (shown()) UIBuilding::Instance().ShowRedPoint(id, show);
  };
  hooks.showTradeRedPoint = [shown] {
    // Goes through UpdateTrade instead of setting the mark alone, so the button also appears or
    // disappears with the trade event.
    if (shown()) UIBuilding::Instance().UpdateTrade();
  };
  hooks.showSkillRedPoint = [shown](bool show) {
    if (shown()) UIBuilding::Instance().ShowSkillRedPoint(show);
  };
  hooks.showItemHandbookRedPoint = [shown](bool show) {
    if (shown()) UIBuilding::Instance().ShowItemHandbookRedPoint(show);
  };
  hooks.showMstHandbookRedPoint = [shown](bool show) {
    if (shown()) UIBuilding::Instance().ShowMstHandbookRedPoint(show);
  };
  hooks.refreshWellTitle = [shown] {
    if (shown()) UIBuilding::Instance().UpdateWellName();
  };
  auto& ctrl = UICtrl::Instance();
  // Unlike the hooks, the openers use the instance without a check, since opening the list is
  // meant to create it if needed.
  ctrl.SetOpener("buildingList", [](const std::string&) { UIBuilding::Instance().Init(); });
  ctrl.SetOpener("buildingListToFront",
                 [](const std::string&) { UIBuilding::Instance().root()->SetAsLastSibling(); });
}
