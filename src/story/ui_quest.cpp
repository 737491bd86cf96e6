/*
 * Shows one quest at a time and lets its type decide which controls are visible and what the
 * buttons do. Show resets the state of the opening and calls UpdateUI, which runs again after bag
 * changes, grid changes and button presses; steps that may happen once per opening are therefore
 * guarded by isFirstShow_, handedOver_ or rewardsGiven_. Hand-overs go through QuestRules, and
 * rewards wait in grid_ until they are taken into the bag. Thief fights leave through WorldHooks
 * and come back in a callback. Hide carries out what follows from leaving a quest, while Release
 * only closes the screen.
 */
#include "story/ui_quest.h"

#include "app/event_manager.h"
#include "app/localization.h"
#include "app/main_app.h"
#include "app/util.h"
#include "core/game_manager.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "platform/host_bridge.h"
#include "platform/log.h"
#include "story/quest_rules.h"
#include "world/ui_place.h"
#include "world/world_hooks.h"

using namespace platform::ui;

namespace {

std::string Text(const std::string& key) {
  return UIServices::Text(key);
}

// Paths as Layout nests the nodes. Rename a node in both places: Shown silently skips a path it
// cannot find, so a mismatch gives no error.
constexpr const char* kGrid = "Grid";
constexpr const char* kCount = "Count";
constexpr const char* kAct = "Buttons/ActBtn";
constexpr const char* kAct2 = "Buttons/Act2Btn";
constexpr const char* kGetAll = "Buttons/GetAllBtn";
constexpr const char* kBack = "BackBtn";

}  // namespace

// The grid gets UpdateUI as its callback, so taking a reward redraws the whole view. Code reached
// from UpdateUI must therefore stand being run many times in one opening.
UIQuest::UIQuest() : grid_(ItemBelong::Quest, [this] { UpdateUI(); }) {}
UIQuest::~UIQuest() = default;

void UIQuest::RegisterItemGrid() {
  auto& hook = ItemGridHooks::Instance().For(ItemBelong::Quest);
  hook.isOpen = [] { return UIQuest::HasInstance() && UIQuest::Instance().IsShowItemGrid(); };
  hook.add = [](const std::string& id, int n) { UIQuest::Instance().AddItem(id, n); };
  hook.remove = [](const std::string& id, int n) { UIQuest::Instance().RemoveItem(id, n); };
}

NodeSpec UIQuest::Layout() const {
  return Panel("UIQuest",
               {
                   Label("Title").Style("title"),
                   Label("Dialog").Style("dialog"),
                   Grid(kGrid, 4),
                   Row(kCount,
                       {
                           Btn("OneBtn"),
                           Label("CountText"),
                           Btn("X2Btn"),
                           Btn("X10Btn"),
                       }),
                   Row("Buttons",
                       {
                           Btn("ActBtn").Style("button primary"),
                           Btn("Act2Btn"),
                           Btn("GetAllBtn"),
                       }),
                   Btn(kBack),
               })
      // A sheet: the bag stays in view, so rewards can be tapped into it and the requirement
      // checked against it.
      .Style("panel sheet");
}

void UIQuest::BtnEvent() {
  // The grid needs its node before a view asks it to draw items.
  grid_.SetGrid(Find(kGrid));
  RegisterItemGrid();
  OnClick(kAct, [this] { ActBtnPress(); });
  OnClick(kAct2, [this] { Act2BtnPress(); });
  OnClick(kGetAll, [this] { GetAll(); });
  OnClick(kBack, [this] { BackBtnPress(); });
  OnClick("Count/OneBtn", [this] { OneBtnPress(); });
  OnClick("Count/X2Btn", [this] { X2BtnPress(); });
  OnClick("Count/X10Btn", [this] { X10BtnPress(); });
}

// The requirement on the main button follows the bag while the screen is open.
void UIQuest::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &UIQuest::OnBagChange);
  // Removing the handler first keeps it registered once, even when the screen is shown again
  // without having been hidden; otherwise one bag change would redraw twice.
  bus.UnRegister(GameEvents::kUpdateBag, handler);
  bus.Register(GameEvents::kUpdateBag, handler);
}

void UIQuest::OnHide() {
  grid_.ReleaseItems();
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kUpdateBag, BrelkEvent::EventHandler::Of(this, &UIQuest::OnBagChange));
}

void UIQuest::OnBagChange() {
  // The layout is updated for an open screen only; a closed one is redrawn by its next Show.
  if (IsShow()) UpdateUI();
}

// --- small helpers ----------------------------------------------------------------------------

void UIQuest::Shown(const std::string& path, bool on) {
  if (platform::Node* n = Find(path)) n->SetActive(on);
}

void UIQuest::SetDialog(const std::string& text) {
  SetText("Dialog", text);
}

void UIQuest::SetActLabel(const std::string& text) {
  SetText(kAct, text);
}

void UIQuest::SetCountText() {
  SetText("Count/CountText", Localization::Instance().Format("trade_action_count", actionCount_));
}

void UIQuest::SetRequirementLabel() {
  // The result is kept in two fields because ActBtnPress needs it later: actBtnConform_ lets the
  // press through, and notConformStr_ is the tip when it does not. quest_ must be set.
  QuestRules::Requirement r = QuestRules::CheckWant(*quest_, actionCount_);
  actBtnConform_ = r.conform;
  notConformStr_ = r.tip;
  SetActLabel(r.label);
  // The label carries the green and red of each item's count, which the primary button's own
  // colour would swallow: the plain button keeps them readable.
  if (platform::Node* act = Find(kAct)) act->SetStyle(r.conform ? "button" : "button off");
}

bool UIQuest::IsShowItemGrid() {
  // Both tests matter: the screen may be open in a view that hides its grid, such as Guide or
  // Dialog, and bag taps must not land in a grid the player cannot see.
  if (!IsShow()) return false;
  platform::Node* grid = Find(kGrid);
  return grid && grid->activeSelf();
}

QuestType UIQuest::CurQuestType() const {
  return quest_ ? QuestRules::TypeOf(*quest_) : QuestType::Special;
}

ThiefEventOutcome UIQuest::TakeThiefWinOutcome() {
  // Read and cleared in one step, so that one win is reported once and a later fight does not
  // inherit it.
  const ThiefEventOutcome outcome = thiefWin_;
  thiefWin_ = ThiefEventOutcome::None;
  return outcome;
}

// --- opening ----------------------------------------------------------------------------------

void UIQuest::Show(const std::string& questId) {
  const MissionData* quest = QuestRules::Find(questId);
  // An unknown id returns before anything is changed, so a quest already open stays intact.
  if (!quest) {
    platform::log::Error("quest screen: no quest record {}", questId);
    return;
  }
  questId_ = questId;
  quest_ = quest;
  actionCount_ = 1;
  isFirstShow_ = true;
  handedOver_ = false;
  rewardsGiven_ = false;
  openedPlaces_.clear();
  thiefFight_.clear();
  thiefWin_ = ThiefEventOutcome::None;
  grid_.itemDic.clear();
  actBtnConform_ = false;
  notConformStr_.clear();
  root();  // built before the texts are written
  // Every view starts from the same controls; each type hides what it does not use.
  for (const char* path : {kGrid, kCount, kAct, kAct2, kGetAll, kBack}) Shown(path, true);
  // SetRequirementLabel restyles this button for hand-over quests, and the style would otherwise
  // carry over into the next quest.
  if (platform::Node* act = Find(kAct)) act->SetStyle("button primary");
  SetText(kGetAll, Text("getall"));
  SetText(kBack, Text("back"));
  SetText("Count/OneBtn", Text("quest_count_one"));
  SetText("Count/X2Btn", Text("quest_count_x2"));
  SetText("Count/X10Btn", Text("quest_count_x10"));
  SetText("Title", Localization::Instance().Format("quest_name", quest->name));
  SetDialog("");
  // Read before UpdateUI, because UpdateThief picks its view from these flags. They are loaded per
  // opening, so progress from an earlier one does not linger in thief_.
  if (QuestRules::TypeOf(*quest) == QuestType::ThiefEvent)
    thief_ = RobberRules::ThiefFlags::FromSave();
  Screen::Show();
  UpdateUI();
  // Cleared only after the first UpdateUI, which uses it to set up the controls and hand out
  // gifts. Later redraws skip those parts.
  isFirstShow_ = false;
}

// --- views ------------------------------------------------------------------------------------

void UIQuest::UpdateUI() {
  // A grid or bag callback can come before a quest was ever opened.
  if (!quest_) return;
  switch (QuestRules::TypeOf(*quest_)) {
    case QuestType::Want2Cook:
    case QuestType::Want2Place:
    case QuestType::Want2Quest:
    case QuestType::Want2Learn:
      UpdateHandOver();
      break;
    case QuestType::Want2Get:
    case QuestType::Want2GetAndMst:
      // With forever set, the errand stays open after a hand-over and has a count; without it, the
      // view closes with the rewards and final words.
      if (quest_->forever) {
        UpdateRepeatable();
      } else {
        UpdateHandOver();
      }
      break;
    case QuestType::GetAndPlace:
      UpdateGiftOnOpening(true);
      break;
    case QuestType::Get:
      UpdateGiftOnOpening(false);
      break;
    case QuestType::Place:
      UpdatePlace();
      break;
    case QuestType::ThiefEvent:
      UpdateThief();
      break;
    case QuestType::Guide:
      // Back is hidden too, so the second action button is the way out, and pressing it also marks
      // the guide as done.
      for (const char* path : {kCount, kGetAll, kAct, kGrid, kBack}) Shown(path, false);
      Shown(kAct2, true);
      SetText(kAct2, Text("camp"));
      SetDialog(quest_->d_1);
      break;
    case QuestType::Dialog:
      for (const char* path : {kCount, kGetAll, kAct, kAct2, kGrid}) Shown(path, false);
      SetDialog(quest_->d_1);
      if (!QuestRules::IsDone(questId_) && QuestRules::DialogDoneOnRead(*quest_)) {
        QuestRules::MarkDone(questId_);
      }
      break;
    case QuestType::Developer:
      for (const char* path : {kGetAll, kCount, kGrid}) Shown(path, false);
      SetActLabel(Text("setting_qq"));
      SetText(kAct2, Text("setting_rate"));
      SetDialog(quest_->d_1);
      // This type has no requirement to meet, but ActBtnPress refuses a press while the flag is
      // false.
      actBtnConform_ = true;
      break;
    case QuestType::OpenUrl:
      for (const char* path : {kGetAll, kCount, kGrid, kAct2}) Shown(path, false);
      SetActLabel(quest_->d_2);
      SetDialog(quest_->d_1);
      actBtnConform_ = true;
      break;
    case QuestType::Special:
    case QuestType::Skill:
      // No view of their own: the screen stays as it is.
      break;
  }
}

// Hand-over errands (and the one-off Want2Get ones): the requirement on the main button until
// done, then the closing words.
void UIQuest::UpdateHandOver() {
  const QuestType type = QuestRules::TypeOf(*quest_);
  const bool getType = type == QuestType::Want2Get || type == QuestType::Want2GetAndMst;
  if (isFirstShow_) {
    for (const char* path : {kGrid, kGetAll, kAct2, kCount}) Shown(path, false);
    actionCount_ = 1;
  }
  // Runs on each redraw, so the view switches from requirement to closing words on the first
  // redraw after MarkDone.
  if (!QuestRules::IsDone(questId_)) {
    Shown(kAct, true);
    SetRequirementLabel();
    SetDialog(quest_->d_1);
    return;
  }
  Shown(kAct, false);
  actBtnConform_ = false;
  switch (type) {
    case QuestType::Want2Cook:
      SetDialog(QuestRules::LearntRecipesText(questId_));
      break;
    case QuestType::Want2Place: {
      // After a hand-over in this opening the names are those OpenPlaces returned; when a finished
      // quest is read again, they come from its record.
      const std::string names = handedOver_ ? openedPlaces_ : QuestRules::PlaceNames(*quest_);
      SetDialog(quest_->d_2 + Localization::Instance().Format("place_open", names));
      break;
    }
    case QuestType::Want2Learn:
      SetDialog(quest_->d_2 + Localization::Instance().Format("learn_open", quest_->learn));
      break;
    default:
      SetDialog(quest_->d_2);
      break;
  }
  if (getType) {
    // The rewards are due once, for the hand-over made in this opening.
    if (handedOver_ && !rewardsGiven_) {
      // Set before filling, and needed because taking an item redraws this view: without it the
      // emptied grid would be filled again. An errand finished in an earlier opening has
      // handedOver_ false and gives nothing.
      rewardsGiven_ = true;
      FillRewards(false);
    }
    // Both controls disappear once the last reward has been taken.
    Shown(kGetAll, !grid_.itemDic.empty());
    Shown(kGrid, !grid_.itemDic.empty());
    grid_.UpdateItem();
  }
}

// A repeatable errand: hand over want x count as often as the bag allows; the rewards add up.
void UIQuest::UpdateRepeatable() {
  if (isFirstShow_) {
    SetDialog(quest_->d_1);
    for (const char* path : {kGrid, kAct, kGetAll, kCount}) Shown(path, true);
    Shown(kAct2, false);
  }
  // The dialog and controls are set on the first pass only; count, grid and requirement change
  // with each press and are redrawn every time.
  SetCountText();
  grid_.UpdateItem();
  SetRequirementLabel();
}

// A gift (and a gift with a map) is done the moment it is read.
void UIQuest::UpdateGiftOnOpening(bool openPlaces) {
  if (isFirstShow_) {
    for (const char* path : {kCount, kAct, kAct2}) Shown(path, false);
    for (const char* path : {kGetAll, kGrid}) Shown(path, true);
    SetDialog(quest_->d_1);
    // A gift already taken is not given again by opening it once more.
    if (!QuestRules::IsDone(questId_) || quest_->forever) {
      // A gift marked forever comes here on every opening, others only while not done. The grid is
      // filled on the first pass alone, so taking items does not bring them back.
      QuestRules::MarkDone(questId_);
      if (openPlaces) QuestRules::OpenPlaces(*quest_);
      FillRewards(false);
    }
  }
  grid_.UpdateItem();
}

// A map: the places open and the quest is done once; reading it again changes nothing.
void UIQuest::UpdatePlace() {
  for (const char* path : {kCount, kAct, kAct2, kGetAll, kGrid}) Shown(path, false);
  SetDialog(quest_->d_1);
  if (isFirstShow_ && !QuestRules::IsDone(questId_)) {
    QuestRules::OpenPlaces(*quest_);
    QuestRules::MarkDone(questId_);
  }
}

void UIQuest::UpdateThief() {
  using RobberRules::ThiefView;
  // Given thief_ itself, not a copy, so reaching the choice is remembered for the rest of this
  // opening. The button handlers probe a copy instead.
  const ThiefView view = RobberRules::ChooseView(thief_);
  for (const char* path : {kCount, kGetAll, kGrid, kAct2}) Shown(path, false);
  Shown(kAct, true);
  actBtnConform_ = true;
  switch (view) {
    case ThiefView::Fight:
      SetActLabel(Text("battle_btn"));
      SetDialog(Text("thief_event_find_us"));
      break;
    case ThiefView::Choice:
      Shown(kAct2, true);
      SetActLabel(Text("thief_event_give"));
      SetText(kAct2, Text("thief_event_mine"));
      SetDialog(Text("thief_event_precious"));
      break;
    case ThiefView::Battle:
      SetActLabel(Text("battle_btn"));
      SetDialog(Text("thief_event_battle"));
      break;
    case ThiefView::AfterGive:
      // Nothing is left to decide, so the action button gives way to the grid holding the reward
      // that ActBtnPress put there.
      Shown(kAct, false);
      actBtnConform_ = false;
      for (const char* path : {kGrid, kGetAll}) Shown(path, true);
      SetDialog(Text("thief_event_after_give"));
      grid_.UpdateItem();
      break;
  }
}

void UIQuest::FillRewards(bool add) {
  // With add false, the draw replaces what lies in the grid; with add true, it joins it. Two
  // hand-overs of a repeatable errand thus leave both draws waiting together.
  if (!add) grid_.itemDic.clear();
  QuestRules::AddToGrid(grid_.itemDic, QuestRules::DrawRewards(*quest_, actionCount_));
}

// --- buttons ----------------------------------------------------------------------------------

void UIQuest::ActBtnPress() {
  UIServices::PlaySound("pick");
  if (!quest_) return;
  const QuestType type = QuestRules::TypeOf(*quest_);
  if (QuestRules::IsHandOver(type)) {
    // The check runs again: the bag may have changed since the last refresh.
    SetRequirementLabel();
    if (!actBtnConform_) {
      UIServices::ShowTip(notConformStr_);
      return;
    }
    // Repeatable errands pass even when done, since the first hand-over already marks them.
    if (!quest_->forever && QuestRules::IsDone(questId_)) return;  // already handed over
    // A non-empty text means the hand-over was refused; returning here leaves the quest open and
    // gives no rewards.
    std::string why = QuestRules::HandOver(*quest_, actionCount_);
    if (!why.empty()) {
      UIServices::ShowTip(why);
      return;
    }
    // Set before UpdateUI, which reads it to give the rewards of a one-off errand. Repeatable ones
    // are filled below instead, because their view never fills the grid itself.
    handedOver_ = true;
    QuestRules::MarkDone(questId_);
    if (type == QuestType::Want2Place) openedPlaces_ = QuestRules::OpenPlaces(*quest_);
    if (quest_->forever) FillRewards(true);
    UpdateUI();
    return;
  }
  if (!actBtnConform_) {
    UIServices::ShowTip(notConformStr_);
    return;
  }
  switch (type) {
    case QuestType::ThiefEvent: {
      using RobberRules::ThiefView;
      // ChooseView may change the flags it is given, so a copy is used: asking which view is open
      // must not move the story on.
      RobberRules::ThiefFlags probe = thief_;
      const ThiefView view = RobberRules::ChooseView(probe);
      if (view == ThiefView::Fight) {
        StartThiefFight(RobberRules::kRobberHead);
      } else if (view == ThiefView::Choice) {
        // The reward is placed in the grid before the redraw, so the view after giving up can show
        // it at once.
        RobberRules::GiveUpThief(thief_);
        grid_.itemDic.clear();
        grid_.itemDic[RobberRules::kThiefReward] = 1;
        UpdateUI();
      } else if (view == ThiefView::Battle) {
        StartThiefFight(RobberRules::kThief);
      }
      break;
    }
    case QuestType::Developer:
      Util::JionQQ();
      break;
    case QuestType::OpenUrl:
      // The bridge opens web addresses only (http, https); anything else is refused there.
      if (quest_->url.empty() || quest_->url == "0") {
        platform::log::Error("quest {} has no address to open", questId_);
      } else {
        platform::HostBridge().OpenUrl(quest_->url);
      }
      break;
    default:
      break;
  }
}

void UIQuest::Act2BtnPress() {
  UIServices::PlaySound("pick");
  if (!quest_) return;
  switch (QuestRules::TypeOf(*quest_)) {
    case QuestType::ThiefEvent: {
      RobberRules::ThiefFlags probe = thief_;
      if (RobberRules::ChooseView(probe) == RobberRules::ThiefView::Choice) {
        // At the choice, the main button gives the thief up and this one fights him; in other
        // thief views this button does nothing.
        StartThiefFight(RobberRules::kThief);
      }
      break;
    }
    case QuestType::Guide:
      QuestRules::MarkDone(questId_);
      Hide();
      break;
    case QuestType::Developer:
      Main::Instance().OpenCurGameOnMarket(true);
      break;
    default:
      break;
  }
}

void UIQuest::StartThiefFight(const char* mstId) {
  const MstData* mst = DBManager::Instance().GetMstData(mstId);
  auto& hooks = WorldHooks::Instance();
  if (!mst || !hooks.startBattle) {
    platform::log::Warn("thief story: cannot fight {} (no monster record or no battle wired)",
                        mstId);
    return;
  }
  thiefFight_ = mstId;
  // A result left from an earlier fight is dropped, so a lost fight cannot report an old win.
  thiefWin_ = ThiefEventOutcome::None;
  // Copied by value, since the members may name another quest and the mstId argument may be gone
  // when the battle ends.
  const std::string questId = questId_;
  const std::string fight = mstId;
  hooks.startBattle(*mst, [this, questId, fight](bool won) {
    // Only a win while this very quest is still open moves the story on.
    const bool here = IsShow() && questId_ == questId && CurQuestType() == QuestType::ThiefEvent;
    thiefFight_.clear();
    if (!won || !here) return;
    if (fight == RobberRules::kRobberHead) {
      // The outcome is stored for TakeThiefWinOutcome, which the combat hook calls. Beating the
      // head gives no rewards and goes on to the next view; beating the thief gives rewards and
      // closes the quest.
      thiefWin_ = ThiefEventOutcome::NoRewards;
      thief_.killingRobber = true;
      UpdateUI();
    } else {
      thiefWin_ = ThiefEventOutcome::WithRewards;
      RobberRules::ThiefBeaten();
      // Hide leaves thiefWin_ alone, so the outcome can still be fetched after the screen has
      // closed.
      Hide();
    }
  });
}

void UIQuest::ChangeCount(int factor) {
  UIServices::PlaySound("pick");
  // One resets the count, the others multiply what is there: from 1, x2 and then x10 give 20,
  // unless Multiply caps it. A capped step still takes the count it returns.
  if (factor == 1) {
    actionCount_ = 1;
  } else {
    QuestRules::CountStep step = QuestRules::Multiply(actionCount_, factor);
    actionCount_ = step.count;
    if (step.capped) UIServices::ShowTip(Text("tip_max_action_count"), 2.0f);
  }
  SetCountText();
  // The requirement grows with the count, so the button's label and its permission have to be
  // worked out again.
  if (quest_ && QuestRules::IsHandOver(QuestRules::TypeOf(*quest_))) SetRequirementLabel();
}

void UIQuest::OneBtnPress() {
  ChangeCount(1);
}
void UIQuest::X2BtnPress() {
  ChangeCount(2);
}
void UIQuest::X10BtnPress() {
  ChangeCount(10);
}

void UIQuest::GetAll() {
  grid_.GetAll();  // plays "pickall" and redraws through UpdateUI
}

void UIQuest::AddItem(const std::string& id, int amount) {
  grid_.AddItem(id, amount);
}

void UIQuest::RemoveItem(const std::string& id, int amount) {
  grid_.RemoveItem(id, amount);
}

void UIQuest::BackBtnPress() {
  UIServices::PlaySound("pick");
  // Leaving throws away what is still in the grid, so the player is asked first; cancelling
  // changes nothing.
  if (grid_.itemDic.empty()) {
    Hide();
    return;
  }
  UIServices::Ask(
      Text("tip_give_up_things"), "btn_ok", "btn_cancel", [this] { Hide(); }, [] {});
}

// --- leaving ----------------------------------------------------------------------------------

void UIQuest::Hide() {
  // Read before Screen::Hide, so a second Hide does not repeat the steps below, such as the market
  // reset or the grave fight.
  const bool wasShown = IsShow();
  Screen::Hide();
  if (!wasShown) return;
  // The guide's view hid the back button, so it is restored here; the steps for other quests are
  // skipped.
  if (questId_ == QuestRules::kGuide) {
    Shown(kBack, true);
    return;
  }
  if (UIPlace::HasInstance() && UIPlace::Instance().IsShow()) UIPlace::Instance().UpdateUI();
  // Rewards not taken by now are lost, and the next opening starts with an empty grid.
  grid_.itemDic.clear();
  if (questId_ == QuestRules::kTrade) QuestRules::ResetMarket();
  // Leaving the finished grave event starts its fight. Left unfinished, it closes like any other
  // quest.
  if (questId_ == QuestRules::kGraveEvent && QuestRules::IsDone(questId_) && quest_) {
    const MstData* mst = DBManager::Instance().GetMstData(quest_->mst);
    auto& hooks = WorldHooks::Instance();
    if (!mst || !hooks.startBattle) {
      platform::log::Warn("grave event: cannot fight {} (no monster record or no battle wired)",
                          quest_->mst);
      return;
    }
    // The place screen gives way to the battle and returns when it ends, whether won or lost. It
    // is hidden only after the check above, so it stays up when no fight can start.
    if (UIPlace::HasInstance()) UIPlace::Instance().Hide();
    hooks.startBattle(*mst, [](bool) { UIPlace::Instance().Show(); });
  }
}

void UIQuest::Release() {
  // Skips Hide on purpose: no place redraw, no market reset and no grave fight, while rewards
  // still in the grid are dropped without asking.
  grid_.itemDic.clear();
  thiefFight_.clear();
  Screen::Hide();
}
