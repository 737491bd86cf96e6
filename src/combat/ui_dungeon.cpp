/*
 * Turns the dungeon manager's current room into widgets. UpdateUI reads the state, picks the tip
 * and decides which buttons, grid or rope slider are visible. The click handlers only call
 * DungeonManager and do not redraw, so its changes appear when UpdateUI next runs. Two item grids,
 * one for room items and one for a seller's offer, share a single Grid node, and UpdateGrid
 * empties the idle one before filling the other. Between OnShow and OnHide a bag change redraws
 * the whole screen, while a state change touches only the rope preview.
 */
#include "combat/ui_dungeon.h"
#include "core/ui_services.h"

#include "app/event_manager.h"
#include "app/localization.h"
#include "combat/dungeon_manager.h"
#include "core/game_manager.h"
#include "core/state_preview.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "platform/scene/components.h"
#include "world/world_util.h"

using namespace platform::ui;

namespace {

// An item without a table record is shown by its id, so the trap tip still names something.
std::string ItemName(const std::string& id) {
  const ItemData* item = DBManager::Instance().GetItemData(id);
  return item ? item->name.str() : id;
}

// A null node is skipped, so the result of Find can be passed in unchecked.
void ShowNode(platform::Node* n, bool on) {
  if (n) n->SetActive(on);
}

}  // namespace

// Each grid has its own ItemBelong, which keeps room items and a seller's offer apart. The
// callbacks handed over do nothing.
UIDungeon::UIDungeon()
    : grid_(ItemBelong::Dungeon, [] {}), tradeGrid_(ItemBelong::DungeonTrade, [] {}) {}
UIDungeon::~UIDungeon() = default;

void UIDungeon::RegisterItemGrid() {
  auto& hook = ItemGridHooks::Instance().For(ItemBelong::Dungeon);
  // HasInstance is asked first, so the check stops there when no screen exists and Instance is not
  // reached.
  hook.isOpen = [] {
    return UIDungeon::HasInstance() && UIDungeon::Instance().IsShow() &&
           UIDungeon::Instance().GridIsShow();
  };
  // A seller takes and gives back one piece per tap; anywhere else a tap moves the whole stack.
  hook.tapCount = [](int amount) { return DungeonManager::Instance().IsSeller() ? 1 : amount; };
  // Transfers go straight to DungeonManager and capture nothing from the screen, which is why this
  // registration can be static.
  hook.add = [](const std::string& id, int n) { DungeonManager::Instance().AddItem(id, n); };
  hook.remove = [](const std::string& id, int n) { DungeonManager::Instance().RemoveItem(id, n); };
}

// The node names form the paths used by SetText, Find and OnClick below, so a rename has to be
// made in both places. RopeArea starts inactive and UpdateUI shows it only in the DungeonRope
// state, after which the slider gets its real range.
NodeSpec UIDungeon::Layout() const {
  return Panel(
             "UIDungeon",
             {
                 Label("Title").Style("title"),
                 Column("FloorLine",
                        {
                            Row("Numbers", {Label("Layer"), Label("RoomCount"), Label("Deepest")}),
                            Bar("RoomBar"),
                        }),
                 Label("Tip"),
                 Grid("Grid", 4),
                 Column("RopeArea",
                        {
                            SliderBar("RopeSlider", 1, 2, true),
                            // The hours down, and the states at the bottom.
                            Label("RopePreview").Style("caption"),
                            Btn("RopeGoBtn").Style("button primary"),
                        })
                     .Inactive(),
                 Row("RoomButtons",
                     {
                         Btn("ActBtn").Style("button primary"),
                         Btn("WithdrawBtn"),
                         Btn("DealBtn").Style("button primary"),
                         Btn("GetAllBtn"),
                     }),
                 Row("MoveButtons",
                     {
                         Btn("SearchBtn"),
                         Btn("SneakBtn"),
                         Btn("DownStairBtn"),
                         Btn("RopeBtn"),
                     }),
             })
      // A sheet over the lower part of the home screen: the bag stays in view and tappable.
      .Style("panel sheet");
}

// Both grids are given the same node; UpdateGrid makes sure that only one of them holds items at a
// time. The handlers capture the manager by reference, so they rely on that one instance staying
// alive as long as the buttons do.
void UIDungeon::BtnEvent() {
  grid_.SetGrid(Find("Grid"));
  tradeGrid_.SetGrid(Find("Grid"));
  RegisterItemGrid();
  auto& dm = DungeonManager::Instance();
  // These four words are the choices HandleChoice tells apart, and also the text keys UpdateUI
  // uses for the button labels.
  OnClick("MoveButtons/SearchBtn", [this] { Choice("search"); });
  OnClick("MoveButtons/SneakBtn", [this] { Choice("sneak"); });
  OnClick("MoveButtons/DownStairBtn", [this] { Choice("downStair"); });
  OnClick("MoveButtons/RopeBtn", [this] { Choice("dungeonRope"); });
  OnClick("RoomButtons/ActBtn", [&dm] {
    UIServices::PlaySound("pick");
    dm.ActBtn();
  });
  OnClick("RoomButtons/WithdrawBtn", [&dm] {
    UIServices::PlaySound("pick");
    dm.Withdraw();
  });
  OnClick("RoomButtons/DealBtn", [&dm] {
    UIServices::PlaySound("pick");
    dm.Deal();
  });
  OnClick("RoomButtons/GetAllBtn", [&dm] {
    UIServices::PlaySound("pickall");
    dm.TakeAll();
  });
  OnClick("RopeArea/RopeGoBtn", [&dm] {
    UIServices::PlaySound("pick");
    UIServices::ShowTip(dm.RopeGo());
  });
  if (auto* slider = Get<platform::Slider>("RopeArea/RopeSlider")) {
    slider->onValueChanged().AddListener([this, &dm](float v) {
      // Only a move by the player may change the chosen floor; while UpdateUI writes the slider,
      // updating_ blocks this call.
      if (!updating_) dm.SetRopeFloor(v);
    });
  }
}

// The tip goes to ShowTip as it comes, including the empty one that stands for a move that was
// done.
void UIDungeon::Choice(const char* choice) {
  UIServices::PlaySound("pick");
  UIServices::ShowTip(DungeonManager::Instance().HandleChoice(choice), 1.0f);
}

// Called both from UpdateUI and directly by the state change event, so it checks the room state
// itself: outside DungeonRope there is no chosen floor to preview.
void UIDungeon::UpdateRopePreview() {
  auto& dm = DungeonManager::Instance();
  if (dm.state != DungeonUIState::DungeonRope) return;
  const int hours = dm.RopeHours();
  std::string text = GlobalFunction::Instance().HoursText(hours);
  const std::string after = StatePreview::Line(static_cast<float>(hours));
  // The line break is added only with a second line to follow, so an empty preview leaves the
  // hours alone on the label.
  if (!after.empty()) text += "\n" + after;
  SetText("RopeArea/RopePreview", text);
}

// Removing before adding keeps one subscription per event even if the screen is shown twice in a
// row. State changes are bound to the rope preview alone, since it is the one part drawn here that
// shows the player's states.
void UIDungeon::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto onState = BrelkEvent::EventHandler::Of(this, &UIDungeon::UpdateRopePreview);
  bus.UnRegister(GameEvents::kStateChange, onState);
  bus.Register(GameEvents::kStateChange, onState);
  auto onBag = BrelkEvent::EventHandler::Of(this, &UIDungeon::OnUpdateBag);
  bus.UnRegister(GameEvents::kUpdateBag, onBag);
  bus.Register(GameEvents::kUpdateBag, onBag);
}

// Both grids release their items, whichever was in use. The handlers must name the same object and
// methods as in OnShow, or the subscriptions would stay behind.
void UIDungeon::OnHide() {
  grid_.ReleaseItems();
  tradeGrid_.ReleaseItems();
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kUpdateBag, BrelkEvent::EventHandler::Of(this, &UIDungeon::OnUpdateBag));
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kStateChange, BrelkEvent::EventHandler::Of(this, &UIDungeon::UpdateRopePreview));
}

// The key and rope buttons follow the bag (taking the key shows the way down).
void UIDungeon::OnUpdateBag() {
  if (IsShow()) UpdateUI();
}

void UIDungeon::Hide() {
  Screen::Hide();
}

bool UIDungeon::GridIsShow() const {
  return DungeonManager::Instance().GridIsShow();
}

// The room's items belong to DungeonManager, so this and RemoveItem only pass the call on; the
// grid is filled from there again in UpdateGrid.
void UIDungeon::AddItem(const std::string& id, int amount) {
  DungeonManager::Instance().AddItem(id, amount);
}

void UIDungeon::RemoveItem(const std::string& id, int amount) {
  DungeonManager::Instance().RemoveItem(id, amount);
}

void UIDungeon::UpdateFloorLine() {
  auto& dm = DungeonManager::Instance();
  auto& loc = Localization::Instance();
  SetText("FloorLine/Numbers/Layer",
          loc.GetFormatString("dungeon_layer", {std::to_string(dm.stairCount)}));
  SetText("FloorLine/Numbers/RoomCount",
          loc.GetFormatString("dungeon_room_count", {std::to_string(dm.roomCount)}));
  SetText("FloorLine/Numbers/Deepest",
          loc.GetFormatString("dungeon_deepset", {std::to_string(dm.Deepest())}));
  if (auto* bar = Get<platform::ProgressBar>("FloorLine/RoomBar")) {
    // The cast keeps the fraction: 9 rooms of 45 fill 0.2 of the bar, where whole numbers would
    // give 0 up to room 44.
    bar->SetValue(static_cast<float>(dm.roomCount) / DungeonManager::kRoomScale);
  }
}

// Picks the grid by whether a seller is trading, then brings it in line with the manager's items.
// When the state shows no grid, both grids are emptied and the node is hidden, so no old cells
// turn up in a later room.
void UIDungeon::UpdateGrid() {
  auto& dm = DungeonManager::Instance();
  const bool show = dm.GridIsShow();
  PendingItemGrid& active = dm.IsSeller() ? tradeGrid_ : grid_;
  PendingItemGrid& other = dm.IsSeller() ? grid_ : tradeGrid_;
  // The idle grid is emptied first because both draw into the same node; otherwise a seller's
  // offer could stay among the next room's items.
  other.itemDic.clear();
  other.ReleaseItems();
  if (!show) {
    active.itemDic.clear();
    active.ReleaseItems();
    ShowNode(Find("Grid"), false);
    return;
  }
  active.itemDic = dm.itemDic;
  active.UpdateItem();
  ShowNode(Find("Grid"), true);
}

// Rewrites the whole screen from the manager's state. Labels are set each time as well, so the
// texts follow a change of language on the next redraw.
void UIDungeon::UpdateUI() {
  if (!IsShow()) return;
  auto& dm = DungeonManager::Instance();
  auto& loc = Localization::Instance();
  auto& gf = GlobalFunction::Instance();
  SetText("Title", gf.GetDungeonName(dm.dungeonType, false));
  SetText("MoveButtons/SearchBtn", loc.GetString("search"));
  SetText("MoveButtons/SneakBtn", loc.GetString("sneak"));
  SetText("MoveButtons/DownStairBtn", loc.GetString("downStair"));
  SetText("MoveButtons/RopeBtn", loc.GetString("dungeonRope"));
  SetText("RoomButtons/WithdrawBtn", loc.GetString("withdraw"));
  SetText("RoomButtons/DealBtn", loc.GetString("deal"));
  SetText("RoomButtons/GetAllBtn", loc.GetString("getall"));
  SetText("RopeArea/RopeGoBtn", loc.GetString("dungeon_rope_go"));
  UpdateFloorLine();

  std::string tip;
  // The text key of the action button's label; null hides the button. The button's click does not
  // depend on it: DungeonManager::ActBtn is called whatever the label says.
  const char* act = nullptr;
  bool getAll = false;
  bool trade = false;
  switch (dm.state) {
    case DungeonUIState::DungeonCome:
      tip = loc.GetString("dungeon_come_tip");
      break;
    case DungeonUIState::DungeonEmpty:
      tip = loc.GetString("dungeon_empty_tip");
      break;
    case DungeonUIState::DungeonReward:
      tip = loc.GetString("dungeon_reward_tip");
      getAll = true;
      break;
    case DungeonUIState::DungeonHome:
      tip = loc.GetString("dungeon_gohome");
      act = "gohome";
      break;
    case DungeonUIState::DungeonSeller:
      tip = dm.SellerReply();
      trade = true;
      break;
    case DungeonUIState::DungeonSellerDeal:
      // Without a seller record the name in the farewell is left empty.
      tip = loc.GetFormatString("trade_leave", {dm.seller ? dm.seller->name : ""});
      getAll = true;
      break;
    case DungeonUIState::DungeonUseKey:
      tip = loc.GetString("dungeon_usekey_tip");
      act = "dungeon_usekey";
      break;
    case DungeonUIState::DungeonUseKeyAfter:
      tip = loc.GetString("dungeon_usekey_after_tip");
      getAll = true;
      break;
    case DungeonUIState::DungeonGetKey:
      tip = loc.GetString("dungeon_getkey_tip");
      break;
    case DungeonUIState::DungeonTrap:
      tip = loc.GetFormatString("dungeon_trap_tip", {ItemName(dm.trapItem)});
      act = "pick";
      break;
    case DungeonUIState::DungeonTrapAfter:
      // Damage of 0 or less selects the text for an unharmed player; the item can be taken in both
      // cases.
      tip = dm.trapDamage > 0
                ? loc.GetFormatString("dungeon_trap_damage", {std::to_string(dm.trapDamage)})
                : loc.GetString("dungeon_trap_nodamage");
      getAll = true;
      break;
    case DungeonUIState::DungeonRope:
      tip = loc.GetFormatString("dungeon_rope_tip", {std::to_string(dm.ropeFloor)});
      break;
  }
  SetText("Tip", tip);

  ShowNode(Find("RoomButtons/ActBtn"), act != nullptr);
  if (act) SetText("RoomButtons/ActBtn", loc.GetString(act));
  ShowNode(Find("RoomButtons/GetAllBtn"), getAll);
  ShowNode(Find("RoomButtons/WithdrawBtn"), trade);
  ShowNode(Find("RoomButtons/DealBtn"), trade);
  // A seller's buttons stay visible during the whole trade, and the quote only decides whether
  // they can be pressed.
  if (trade) {
    if (auto* b = ButtonAt("RoomButtons/WithdrawBtn")) b->SetInteractable(dm.quote.CanWithdraw());
    if (auto* b = ButtonAt("RoomButtons/DealBtn")) b->SetInteractable(dm.quote.CanDeal());
  }

  const bool rope = dm.state == DungeonUIState::DungeonRope;
  ShowNode(Find("RopeArea"), rope);
  if (rope) {
    if (auto* slider = Get<platform::Slider>("RopeArea/RopeSlider")) {
      const float lo = static_cast<float>(dm.RopeMinFloor());
      // The upper end never falls below the lower one. On floor 5 the range starts at 6; if the
      // deepest floor were also 5, it would become 6 to 6 instead of running backwards.
      const float hi = static_cast<float>(std::max(dm.RopeMinFloor(), dm.RopeMaxFloor()));
      updating_ = true;
      // The range goes in before the value, so the chosen floor is placed within the new limits
      // and not those of an earlier run. The flag is up meanwhile because a change of range can
      // move the handle.
      slider->SetRange(lo, hi);
      slider->SetValueWithoutNotify(static_cast<float>(dm.ropeFloor));
      updating_ = false;
    }
    UpdateRopePreview();
  }
  // These two depend on the manager's own rules and not on the switch above, so they are asked
  // again on each redraw.
  ShowNode(Find("MoveButtons/DownStairBtn"), dm.CanGoDown());
  ShowNode(Find("MoveButtons/RopeBtn"), dm.CanUseRope());
  UpdateGrid();
}
