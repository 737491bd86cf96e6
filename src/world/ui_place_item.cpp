/*
 * Fills one entry of the place screen and acts on its presses. Each Init function starts with
 * Reset, which clears the labels and stores the kind, and then fills what that kind shows. A press
 * reads the stored kind and ids, so the same widget can serve another entry after the next draw.
 * For resources and the hunt, actConform_ and notConformString_ carry the verdict of the draw to
 * the press, which then gives the reason instead of acting. Work that finishes later gets copies
 * of the ids, because the widget may have changed its role meanwhile.
 */
#include "world/ui_place_item.h"

#include <cmath>
#include <string_view>

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "platform/log.h"
#include "world/place_rules.h"
#include "world/ui_place.h"
#include "world/ui_place_resource.h"
#include "world/world_hooks.h"
#include "world/world_util.h"

using namespace platform::ui;

namespace {

constexpr const char* kEventColor = "#9694D8";
constexpr const char* kCountRed = "#FF0000";
constexpr const char* kCountBlack = "#000000";

// Runs a hook, or logs that nothing is wired to it yet.
template <class Fn, class... A>
void Call(const Fn& hook, const char* what, const A&... args) {
  if (hook) {
    hook(args...);
  } else {
    platform::log::Warn("place event {}: no screen is wired", what);
  }
}

}  // namespace

// SetLabelShown and Reset address these nodes by path, such as "GetRow/Get". Renaming a node or
// moving it to another row means changing those paths as well.
NodeSpec UIPlaceItem::Layout() {
  // Each number sits next to its caption, so an entry reads on its own on a narrow screen.
  return Column("UIPlaceItem",
                {
                    Label("Name").Style("subtitle"),
                    Label("Desc").Style("caption"),
                    Row("Numbers",
                        {
                            Label("TotalTitle").Style("caption"),
                            Label("Total").Style("count"),
                            Label("GrowTitle").Style("caption"),
                            Label("Grow"),
                        }),
                    Row("GetRow", {Label("GetTitle").Style("caption"), Label("Get")}),
                    Row("RequireRow", {Label("RequireTitle").Style("caption"), Label("Require")}),
                    Btn("ActBtn").Style("button primary"),
                    Btn("DungeonBtn").Style("button primary"),
                })
      .Style("entry");
}

// The clicks are wired once and look up the kind at press time, so reusing the widget needs no new
// wiring. The handlers hold a bare this, so the widget must stay alive and in place as long as its
// buttons can be pressed.
UIPlaceItem::UIPlaceItem(platform::Node* node) : NodeView(node) {
  OnClick("ActBtn", [this] { ActBtnPress(); });
  OnClick("DungeonBtn", [this] { DungeonBtnPress(); });
}

void UIPlaceItem::SetLabelShown(const char* path, const std::string& text) {
  SetText(path, text);
  platform::Node* n = Find(path);
  if (!n) return;  // reported by SetText
  n->SetActive(!text.empty());
  // The view makes == compare characters; on two char pointers it would compare addresses.
  const std::string_view p(path);
  // Only the value decides whether its row is seen. The titles are left out of this test, so Reset
  // can write "GetRow/GetTitle" without bringing back a row whose value is empty.
  if (p == "GetRow/Get" || p == "RequireRow/Require") n->parent()->SetActive(!text.empty());
}

// Must run first in each Init function, because it wipes curId_ and the verdict of the former use.
// placeData_ ends up null for an empty id or one without a record, so later code tests it before
// reading. dungeonType_ is not cleared and has a meaning only for the Dungeon kind.
void UIPlaceItem::Reset(Kind kind, const std::string& placeId) {
  kind_ = kind;
  placeId_ = placeId;
  curId_.clear();
  placeData_ = placeId.empty() ? nullptr : DBManager::Instance().GetPlaceData(placeId);
  // Starts as allowed; the Init functions only ever turn it to false.
  actConform_ = true;
  notConformString_.clear();
  for (const char* path :
       {"Name", "Desc", "Numbers/Total", "Numbers/Grow", "GetRow/Get", "RequireRow/Require"}) {
    SetLabelShown(path, "");
  }
  SetLabelShown("Numbers/TotalTitle", UIServices::Text("total"));
  SetLabelShown("Numbers/GrowTitle", UIServices::Text("grow"));
  SetLabelShown("GetRow/GetTitle", UIServices::Text("get"));
  SetLabelShown("RequireRow/RequireTitle", UIServices::Text("require"));
  SetShown("Numbers", kind == Kind::Resource);
  SetShown("ActBtn", kind != Kind::Dungeon);
  // A reused widget may still wear the "button unmet" look that InitRes gave it, so the normal
  // look is put back here.
  if (platform::Node* act = Need("ActBtn")) act->SetStyle("button primary");
  SetShown("DungeonBtn", kind == Kind::Dungeon);
  // UIPlace switches unused entries off after a draw and all of them on hiding, so a widget taken
  // again has to be switched on.
  node()->SetActive(true);
}

// --- resources --------------------------------------------------------------------------------

void UIPlaceItem::InitRes(const std::string& resourceId, const std::string& placeId) {
  Reset(Kind::Resource, placeId);
  curId_ = resourceId;
  auto& gf = GlobalFunction::Instance();
  const PlaceResourceData* res = DBManager::Instance().GetPlaceResourceData(resourceId);
  if (!res) {
    platform::log::Error("place entry for a resource with no record: {}", resourceId);
    actConform_ = false;
    notConformString_ = UIServices::Text("tip_total_count_not");
    return;
  }
  // Stays 0 when the place has no contents or its list lacks this resource; the entry then reads
  // as used up.
  float amount = 0;
  if (const PlayerPlaceData* contents = PlaceRules::Contents(placeId)) {
    int at = GlobalFunction::BrelkValueListIndex(resourceId, contents->resList);
    if (at >= 0) amount = contents->resList[at].bValue;
  }
  SetLabelShown("Name", res->name);

  // What one action costs after research, checked against the bag and the states.
  bool conform = true;
  std::string tip;
  SetLabelShown("RequireRow/Require", gf.GetRequireItemDesc(PlaceRules::ScaledRequire(res->require),
                                                            true, false, conform, tip));
  // The call above fills conform and tip: whether the cost is met and, if not, the text a tap will
  // show.
  if (!conform) {
    actConform_ = false;
    notConformString_ = tip;
  }

  // The stored amount is fractional and only whole pieces count: 2.9 shows as 2, while 0.8 shows
  // as a red 0 and blocks the action.
  const int count = static_cast<int>(std::floor(amount));
  if (count <= 0) {
    actConform_ = false;
    // Tested after the cost so that it overwrites that reason: when the cost is unmet and nothing
    // is left, the tap speaks of the empty stand.
    notConformString_ = UIServices::Text("tip_total_count_not");
  }
  SetLabelShown("Numbers/Total",
                Localization::FormatText(UConst::ColorStr, {count <= 0 ? kCountRed : kCountBlack,
                                                            std::to_string(count)}));
  // Uses the exact amount, not the whole count. With an initamount of 10 and 9.6 left, the entry
  // shows 9 and still a speed; it reads as full from 10 on.
  const float speed = GameManager::Instance().GetResCircle(
      amount, static_cast<float>(res->initamount), res->circle);
  // A stand at its balance does not grow because it is full, which "None" would not tell apart
  // from a stand that does not grow back at all (winter).
  SetLabelShown("Numbers/Grow", amount >= static_cast<float>(res->initamount) && res->initamount > 0
                                    ? UIServices::Text("speed_desc_full")
                                    : gf.GetSpeedDesc(speed));
  SetLabelShown("GetRow/Get", gf.GetGetDesc(res->things));
  SetText("ActBtn", res->action);
  // Nothing left or the cost not met: the button says so by its look; a tap gives the reason.
  if (!actConform_) {
    if (platform::Node* act = Need("ActBtn")) act->SetStyle("button unmet");
  }
}

// --- things -----------------------------------------------------------------------------------

void UIPlaceItem::InitThings(const std::string& placeId) {
  Reset(Kind::Things, placeId);
  auto& gf = GlobalFunction::Instance();
  const std::string pickdesc = placeData_ ? placeData_->pickdesc : "";
  SetLabelShown("Name", pickdesc);
  SetText("ActBtn", pickdesc);
  if (const PlayerPlaceData* contents = PlaceRules::Contents(placeId)) {
    // One entry describes the whole heap. Without contents the description stays empty and hidden,
    // as Reset left it.
    SetLabelShown("Desc", gf.GetItemAmountDescAll(contents->thingsList));
  }
  // The stamina is shown as the price of bending down, but never refused.
  bool conform = true;
  std::string tip;
  SetLabelShown("RequireRow/Require",
                gf.GetRequireItemDesc(PlaceRules::kPickRequire, true, false, conform, tip));
}

// --- monsters ---------------------------------------------------------------------------------

void UIPlaceItem::InitMst(const std::string& placeId) {
  Reset(Kind::Mst, placeId);
  if (placeData_) {
    SetLabelShown("Name", placeData_->huntname);
    SetText("ActBtn", placeData_->huntdesc);
  }
  PlayerPlaceData* contents = PlaceRules::Contents(placeId);
  // Whether anything is left to hunt is judged on the list as it was stored.
  if (!contents || !PlaceRules::HasMstToHunt(placeId)) {
    notConformString_ = UIServices::Text("no_mst_tip");
    actConform_ = false;
    // The reason doubles as the description, so it can be read without a tap.
    SetLabelShown("Desc", notConformString_);
  } else {
    SetLabelShown("Desc", GlobalFunction::Instance().GetMstAmountDescAll(contents->mstList));
  }
  // Runs last, so the check and the text above describe the list before this step. Moving it up
  // could change both.
  if (placeData_) PlaceRules::AlignMstList(placeId, *placeData_);
}

// --- events -----------------------------------------------------------------------------------

void UIPlaceItem::InitEvent(const std::string& questId, const std::string& placeId) {
  Reset(Kind::Event, placeId);
  // PressEvent chooses the screen to open by this id alone.
  curId_ = questId;
  const MissionData* quest = DBManager::Instance().GetMissionData(questId);
  if (!quest) {
    platform::log::Error("place entry for a quest with no record: {}", questId);
    return;
  }
  SetLabelShown("Name", Localization::FormatText(UConst::ColorStr, {kEventColor, quest->name}));
  SetLabelShown("Desc", quest->desc);
  SetText("ActBtn", quest->btn);
}

// --- dungeons ---------------------------------------------------------------------------------

void UIPlaceItem::InitDungeon(int dungeonType) {
  Reset(Kind::Dungeon, PlaceRules::kDungeonGate);
  // Holds a DungeonType value as an int, which DungeonBtnPress hands on unchanged to enterDungeon.
  dungeonType_ = dungeonType;
  SetText("DungeonBtn", GlobalFunction::Instance().GetDungeonName(dungeonType, true));
}

// --- draws --------------------------------------------------------------------------------------

std::string UIPlaceItem::GetRandomMst() const {
  return PlaceRules::DrawMst(placeId_);
}

void UIPlaceItem::RemoveMstData(const std::string& mstId) const {
  PlaceRules::RemoveMst(placeId_, mstId);
}

BrelkWeightList UIPlaceItem::GetRandomThings() const {
  // Const only as far as the widget goes: the draw is taken out of the place's things, so calling
  // this twice takes two draws.
  return PlaceRules::TakeRandomThings(placeId_);
}

// --- presses ----------------------------------------------------------------------------------

void UIPlaceItem::ActBtnPress() {
  UIServices::PlaySound("pick");
  switch (kind_) {
    case Kind::Resource:
      PressResource();
      break;
    case Kind::Things:
      PressThings();
      break;
    case Kind::Mst:
      PressMst();
      break;
    case Kind::Event:
      PressEvent();
      break;
    // Reset hides this button on a dungeon entry, and None is the state before the first Init, so
    // neither has an action here.
    case Kind::Dungeon:
    case Kind::None:
      break;
  }
}

void UIPlaceItem::PressResource() {
  // Relies on the verdict of the last draw. UIPlace redraws its entries on each state change while
  // shown, which keeps that verdict current.
  if (!actConform_) {
    UIServices::ShowTip(notConformString_);
    return;
  }
  UIPlaceResource::Instance().Show(placeId_, curId_);
}

void UIPlaceItem::PressThings() {
  // The entry may be drawn anew while the hours pass: the continuation keeps only the place.
  const std::string placeId = placeId_;
  const std::string pickdesc = placeData_ ? placeData_->pickdesc : "";
  GameManager::Instance().UseTime(
      PlaceRules::kPickHours,
      [placeId] {
        // The draw is made when the hours have passed, not at the press, so it works on what lies
        // there at that moment.
        BrelkWeightList take = PlaceRules::TakeRandomThings(placeId);
        UIPlaceResource::Instance().ShowThings(take);
        // The cost is read from the same kPickRequire that InitThings shows, so the price on the
        // entry and the one charged stay equal.
        GameManager::Instance().PlayerStateUse(
            GlobalFunction::Instance().SplitStringBrelkValue(PlaceRules::kPickRequire), true);
      },
      Localization::Instance().Format("time_normal", pickdesc));
}

void UIPlaceItem::PressMst() {
  if (!actConform_) {
    UIServices::ShowTip(notConformString_);
    return;
  }
  auto& place = UIPlace::Instance();
  // Hiding switches the entry's node off but leaves placeId_ alone, so the draw below still works.
  // From here on each early exit has to call place.Show(), or the player is left without the place
  // screen.
  place.Hide();
  const std::string placeId = placeId_;
  const std::string mstId = GetRandomMst();
  // An empty id means no monster was drawn. It takes the same way out as an id without a record.
  const MstData* mst = mstId.empty() ? nullptr : DBManager::Instance().GetMstData(mstId);
  if (!mst) {
    platform::log::Error("怪物信息为空 id：{}", mstId);
    place.Show();
    return;
  }
  auto& hooks = WorldHooks::Instance();
  if (!hooks.startBattle) {
    platform::log::Warn("hunt at {}: no battle is wired", placeId);
    place.Show();
    return;
  }
  // The ids are captured by value because the entry may be redrawn as something else before the
  // battle ends. A lost battle leaves the numbers as they were, and the place screen comes back
  // either way.
  hooks.startBattle(*mst, [placeId, mstId](bool won) {
    // The kill is booked before the screen is drawn again, so the hunt entry counts it.
    if (won) PlaceRules::RemoveMst(placeId, mstId);
    UIPlace::Instance().Show();
  });
}

void UIPlaceItem::PressEvent() {
  auto& hooks = WorldHooks::Instance();
  const std::string& id = curId_;
  // The two towns share one hook and are told apart by the id passed on. The other ids named below
  // have a hook of their own that takes no argument, and whatever matches none of them is opened
  // as a quest. A new event with its own screen therefore needs a branch before the last else.
  if (id == "fireTownEvent" || id == "iceTownEvent") {
    Call(hooks.openTownEvent, "town", id);
  } else if (id == "pastor") {
    Call(hooks.openPastor, "pastor");
  } else if (id == "blacksmith") {
    Call(hooks.openBlacksmith, "blacksmith");
  } else if (id == "stoneScroll3") {
    Call(hooks.openStoneScroll, "stone scroll");
  } else if (id == "stone") {
    Call(hooks.openStone, "stone");
  } else if (id == "sealHeart5") {
    Call(hooks.openSealHeart, "seal heart");
  } else if (id == "reincarnation") {
    Call(hooks.openGeneration, "generation");
  } else if (id == "sevenDayGift") {
    Call(hooks.openSevenDayGift, "seven-day gift");
  } else {
    Call(hooks.openQuest, "quest", id);
  }
}

void UIPlaceItem::DungeonBtnPress() {
  auto& hooks = WorldHooks::Instance();
  if (!hooks.enterDungeon) {
    // Leaving the place screen for a dungeon that cannot open would strand the character.
    platform::log::Warn("dungeon {}: no dungeon is wired", dungeonType_);
    UIServices::PlaySound("pick");
    return;
  }
  // Hiding does not reset the entries, so dungeonType_ still names the pressed dungeon in the next
  // call.
  UIPlace::Instance().Hide();
  hooks.enterDungeon(dungeonType_);
  UIServices::PlaySound("pick");
}
