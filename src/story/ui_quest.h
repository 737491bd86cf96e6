#pragma once
// The quest screen: the story and errand events offered at places. Each quest type has its view
// (QuestRules holds the rules behind them): hand-over errands with the requirement on the main
// button, repeatable errands with an action count, gifts and maps that are done on opening,
// dialogues, the guide of a new game, and the thief story. Rewards land in a grid; touching a
// cell or take-all moves them into the bag, and leaving with rewards still there asks first.
#include <string>

#include "app/screen.h"
#include "app/singleton.h"
#include "combat/combat_hooks.h"
#include "core/ui_item.h"
#include "data/records.h"
#include "story/robber_rules.h"

class UIQuest : public Singleton<UIQuest>, public Screen {
 public:
  UIQuest();
  ~UIQuest();

  // Opens the quest `questId` (unknown ids are logged and nothing opens).
  using Screen::Show;
  void Show(const std::string& questId);
  void UpdateUI() override;
  // Hides and rebuilds the place screen; leaving some quests sets things off (the "trade" quest
  // resets the market, the finished "graveEvent" starts its battle).
  void Hide() override;
  // Hides without any of that (the whole interface is reset).
  void Release();

  void ActBtnPress();
  void Act2BtnPress();
  void GetAll();
  void BackBtnPress();
  void OneBtnPress();
  void X2BtnPress();
  void X10BtnPress();

  // The reward grid's side of the item transfers.
  void AddItem(const std::string& id, int amount);
  void RemoveItem(const std::string& id, int amount);
  static void RegisterItemGrid();

  bool IsShowItemGrid();
  // The type of the open quest; Special when none is open.
  QuestType CurQuestType() const;
  // Asked by the battle once a fight is won (after the fight's end ran): whether the thief story
  // settled that win. The fight with the robbers' head is settled without rewards, the fight
  // with the thief with the battle's own rewards; any other win is none of this screen's.
  ThiefEventOutcome TakeThiefWinOutcome();

  const std::string& questId() const { return questId_; }
  int actionCount() const { return actionCount_; }
  const OrderedDic<std::string, int>& itemDic() const { return grid_.itemDic; }
  bool actBtnConform() const { return actBtnConform_; }
  const std::string& notConformStr() const { return notConformStr_; }
  const RobberRules::ThiefFlags& thiefFlags() const { return thief_; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void Shown(const std::string& path, bool on);
  void SetDialog(const std::string& text);
  void SetActLabel(const std::string& text);
  void SetCountText();
  // The main button carries what is asked (want x count) and whether it can be given.
  void SetRequirementLabel();
  void ChangeCount(int factor);
  void UpdateHandOver();
  void UpdateRepeatable();
  void UpdateGiftOnOpening(bool openPlaces);
  void UpdatePlace();
  void UpdateThief();
  void FillRewards(bool add);
  void StartThiefFight(const char* mstId);
  void OnBagChange();

  std::string questId_;
  const MissionData* quest_ = nullptr;
  int actionCount_ = 1;
  bool isFirstShow_ = false;
  // The hand-over happened in this opening (its rewards are due once, its places were opened).
  bool handedOver_ = false;
  bool rewardsGiven_ = false;
  std::string openedPlaces_;
  bool actBtnConform_ = false;
  std::string notConformStr_;
  RobberRules::ThiefFlags thief_;
  std::string thiefFight_;  // the monster of the thief story's fight under way
  ThiefEventOutcome thiefWin_ = ThiefEventOutcome::None;  // how the last fight's win was settled
  PendingItemGrid grid_;
};
