/*
 * Shows the last tapped item, player state or tip in two text lines and acts on it through two
 * buttons. While the panel is shown it listens on the event bus; OnShowDetial stores the event's
 * value in id and picks ShowItem, ShowState or ShowTip. The button handlers work from that stored
 * id, look its item up again, and hand the change to ItemUseRules. Afterwards the panel reports
 * that nothing is left, or pushes a random tip that comes back to it over the same bus.
 */
#include "core/detial.h"

#include <any>

#include "app/event_manager.h"
#include "app/localization.h"
#include "app/main_app.h"
#include "core/item_use_rules.h"
#include "core/ui_item.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "platform/log.h"

using namespace platform::ui;

namespace {

constexpr const char* kEquipSlotColor = "#7E3558";

// Reads one event argument without throwing: a missing index or another stored type gives the
// fallback. The type must match exactly, so a float sent where an int is read also ends in the
// fallback.
template <class T>
T ArgOr(const BrelkEvent::Event& e, size_t index, T fallback) {
  if (index >= e.eventArgs.args.size()) return fallback;
  const std::any& a = e.eventArgs.args[index];
  if (const T* v = std::any_cast<T>(&a)) return *v;
  // A sender may pass a string literal, which std::any holds as const char*, so text needs this
  // second cast; a null pointer gives the fallback.
  if constexpr (std::is_same_v<T, std::string>) {
    if (const char* const* c = std::any_cast<const char*>(&a))
      return *c ? std::string(*c) : fallback;
  }
  return fallback;
}

void PushTip(const std::string& text) {
  BrelkEvent::EventManager::Instance().PushEvent(GameEvents::kShowDetial, nullptr,
                                                 {std::any(std::string("tip")), std::any(text)});
}

}  // namespace

// The node names form the paths used elsewhere in this class, such as "Buttons/UseBtn", so
// renaming one here means changing those strings too.
NodeSpec Detial::Layout() const {
  return Group("Detial",
               {
                   Label("Line1").Style("subtitle"),
                   Label("Line2").Style("body"),
                   Row("Buttons",
                       {
                           Btn("UseBtn").Style("button primary"),
                           Btn("Use10Btn"),
                       }),
                   Label("Version").Style("caption"),
               })
      .Style("detail");
}

void Detial::BtnEvent() {
  OnClick("Buttons/UseBtn", [this] { OnUseItem(); });
  OnClick("Buttons/Use10Btn", [this] { OnUseItem10(); });
}

void Detial::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &Detial::OnShowDetial);
  // Unregistering first keeps a repeated OnShow from leaving two registrations, which would handle
  // each event twice.
  bus.UnRegister(GameEvents::kShowDetial, handler);
  bus.Register(GameEvents::kShowDetial, handler);
}

void Detial::OnHide() {
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kShowDetial, BrelkEvent::EventHandler::Of(this, &Detial::OnShowDetial));
}

void Detial::Init() {
  Show();
  // Without a Main instance the version built into the program is shown instead.
  SetText("Version",
          Main::HasInstance() ? Main::Instance().showVersion : std::string(SEASONS_VERSION));
  ShowState("temp");
  // ShowState hides only the single-use button, so the other one is hidden separately.
  SetUse10Button(false);
}

void Detial::OnShowDetial(const void*, const BrelkEvent::Event& e) {
  std::string kind = ArgOr<std::string>(e, 0, "");
  std::string value = ArgOr<std::string>(e, 1, "");
  id = value;
  // Hidden for every kind up front; of the branches below, only ShowItem can bring it back.
  SetUse10Button(false);
  if (kind == UConst::DetialType_Item || kind == UConst::DetialType_Equip) {
    amount = ArgOr<int>(e, 2, 0);
    // The same item row serves both kinds; this flag decides whether the button takes the item off
    // or puts it on.
    onEquip = kind == UConst::DetialType_Equip;
    ShowItem(value);
  } else if (kind == UConst::DetialType_PlayerState) {
    ShowState(value);
  } else if (kind == UConst::DetialType_Tip) {
    ShowTip(value);
  }
}

// The label is written only when the button is shown; hiding it leaves the old text in place.
void Detial::SetUseButton(bool shown, const std::string& label) {
  SetShown("Buttons/UseBtn", shown);
  if (shown) SetText("Buttons/UseBtn", label);
}

void Detial::SetUse10Button(bool shown, const std::string& label) {
  SetShown("Buttons/Use10Btn", shown);
  if (shown) SetText("Buttons/Use10Btn", label);
}

void Detial::ShowItem(const std::string& itemId) {
  id = itemId;
  itemData = DBManager::Instance().GetItemData(itemId);
  if (!itemData) return;
  auto& gf = GlobalFunction::Instance();
  auto& loc = Localization::Instance();
  auto& game = GameManager::Instance();
  const ItemData& item = *itemData;

  std::string line1 = item.name + " " + gf.GetItemTypeName(item.type) + " ";
  if (item.durable > 0) {
    int max = game.GetMaxDurable(itemId);
    // Shows what is left, not what is worn: with a maximum of 50 and GetDurable at 20 the line
    // ends in "30/50".
    line1 += std::to_string(max - game.GetDurable(itemId)) + "/" + std::to_string(max);
  }
  if (item.type == UConst::ItemType_Equip) {
    line1 += " " + Localization::FormatText(UConst::ColorStr,
                                            {kEquipSlotColor, gf.GetEquipTypeName(item.equiptype)});
  }
  SetText("Line1", line1);

  // The first match names the button, so a drink that also has canuse set reads as a drink.
  if (item.isdrink) {
    SetUseButton(true, loc.GetString("btn_drink"));
  } else if (item.canuse) {
    bool food = item.type == UConst::ItemType_Food || item.type == UConst::ItemType_Cooked;
    SetUseButton(true, loc.GetString(food ? "btn_eat" : "btn_use"));
  } else if (item.type == UConst::ItemType_Equip) {
    SetUseButton(true, loc.GetString(onEquip ? "btn_unequip" : "btn_equip"));
  } else {
    SetUseButton(false);
  }
  if (item.type == UConst::ItemType_Special) SetUse10Button(true, loc.GetString("btn_use_all"));

  std::string line2 = item.desc + "\n";
  // An effect text of "0" means the item has no effects, and the line ends after the description.
  if (item.effect != "0") {
    bool first = true;
    for (const auto& kv : gf.SplitStringBrelkValue(item.effect)) {
      std::string name = gf.GetPlayerStateName(kv.bKey);
      if (!first) line2 += UConst::ListSeparator;
      first = false;
      // Only positive values need a sign added: 5 becomes "+5", while -3 and 0 print as they are.
      line2 += kv.bValue <= 0 ? name + std::to_string(kv.bValue)
                              : name + "+" + std::to_string(kv.bValue);
    }
  }
  SetText("Line2", line2);
}

void Detial::ShowState(const std::string& stateId) {
  SetUseButton(false);
  auto& gf = GlobalFunction::Instance();
  // Temperature is explained by the word for its current level, not by one fixed description.
  if (stateId == "temp") {
    std::string word = GameManager::Instance().GetTempDesc();
    SetText("Line1", gf.GetPlayerStateName(stateId) + " " + gf.GetTempDataName(word));
    SetText("Line2", gf.GetTempDataDesc(word));
  } else {
    SetText("Line1", gf.GetPlayerStateName(stateId));
    SetText("Line2", gf.GetPlayerStateDesc(stateId));
  }
}

void Detial::ShowTip(const std::string& tips) {
  SetText("Line1", UConst::DetialTip);
  SetText("Line2", tips);
  SetUseButton(false);
}

void Detial::OnUseItem() {
  // The id may be that of a state or a tip's text, so the lookup can find no item.
  const ItemData* item = DBManager::Instance().GetItemData(id);
  if (!item) return;
  itemData = item;
  auto& game = GameManager::Instance();
  auto& grids = ItemGridHooks::Instance();

  if (item->type == UConst::ItemType_Equip) {
    ItemUseRules::WearResult done;
    if (onEquip) {
      done = ItemUseRules::TakeOff(id, amount);
    } else if (!grids.IsOpen(ItemBelong::Equip)) {
      // With the equipment grid closed, this press only opens that screen, or shows a tip in
      // battle; wearing the item takes another press once the grid is open.
      if (GameManager::Instance().hooks.InBattle()) {
        GlobalFunction::Instance().ShowTip(
            Localization::Instance().GetString("tip_cant_use_equip_inbattle"), 2);
        return;
      }
      UICtrl::Instance().Open("equip");
      return;
    } else {
      done = ItemUseRules::PutOn(id, amount);
      if (done == ItemUseRules::WearResult::NotInBag) {
        GlobalFunction::Instance().ShowTip(Localization::Instance().GetString("tip_equip_to_bag"),
                                           2);
        ShowState("temp");
        return;
      }
    }
    // Any other result leaves the panel, grid and sound untouched.
    if (done != ItemUseRules::WearResult::Done) return;
    grids.Refresh(ItemBelong::Equip);
    UIServices::PlaySound("wear");
    if (const TipsData* tip = DBManager::Instance().GetRandomTipData()) PushTip(tip->tip);
    return;
  }
  // Only the bag is counted, matching the source that pays; CheckUsedUp runs even when nothing was
  // used.
  if (game.GetItemCount(id, true) >= 1) ItemUseRules::Use(id, ItemUseSource::Bag, 1);
  CheckUsedUp();
}

// Uses the whole bag stack, whatever its size: with 7 in the bag, n is 7.
void Detial::OnUseItem10() {
  int n = GameManager::Instance().GetItemCount(id, true);
  if (n > 0) ItemUseRules::Use(id, ItemUseSource::Bag, n);
  CheckUsedUp();
}

// Does nothing while the bag still holds the item; box stock does not count.
void Detial::CheckUsedUp() {
  if (GameManager::Instance().GetItemCount(id, true) > 0) return;
  const ItemData* item = DBManager::Instance().GetItemData(id);
  SetText("Line1", "");
  SetText("Line2",
          Localization::Instance().GetFormatString("use_up", {item ? item->name.str() : id}));
  SetUseButton(false);
  SetUse10Button(false);
}
