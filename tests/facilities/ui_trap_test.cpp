/*
 * Checks the trap shed through its rules and its screen: setting a trap, the daily catch roll,
 * collecting, and its part in a robbery. A trap is one entry in the saved list, its key the kind
 * and its value the state: 2 waiting, 0 first catch, 1 second catch. Days are ended by hand with
 * random draws queued beforehand, used in order, traps before the robber, so a missing or extra
 * value shifts the later rolls.
 */
#include "facilities/ui_trap.h"

#include <gtest/gtest.h>

#include "facilities/trap_rules.h"
#include "facilities/ui_trap_item.h"
#include "facilities/ui_trap_top_item.h"
#include "production_fixture.h"

namespace {

using home_test::ProductionTest;

class UITrapTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    Built("trap");
  }
  UITrap& screen() { return UITrap::Instance(); }
  BrelkCountList& traps() { return data().trapDataList; }
  std::vector<std::string> Traps() {
    std::vector<std::string> out;
    for (const auto& t : traps()) out.push_back(t.bKey + ":" + std::to_string(t.bValue));
    return out;
  }
  // Ends the current day with the draws `values` queued (trap rolls first, then the robber's).
  void EndDay(std::vector<float> values) {
    for (float v : values) random_->PushValue(v);
    game().HandleDayOver(game().day);
  }
};

// The cases fit a chance of 0.2 for trap 1, raised by half of that per research to 0.3 and 0.4,
// and 0.4 for trap 2. The draws lie 0.01 below or above the limit. A missed roll takes no second
// draw, so those rows queue one value.
TEST_F(UITrapTest, DailyCatchRollWithChanceResearch) {
  struct Case {
    int trapId;
    int chanceSciences;
    std::vector<float> draws;  // the catch roll, then the second-catch roll when there are two
    int state;
  };
  const Case cases[] = {
      {1, 0, {0.19f, 0.9f}, TrapRules::kCaughtFirst},   // 0.2: caught, first catch
      {1, 0, {0.19f, 0.5f}, TrapRules::kCaughtSecond},  // r' at most 0.5: the second catch
      {1, 0, {0.21f}, TrapRules::kWaiting},
      {1, 1, {0.29f, 0.7f}, TrapRules::kCaughtFirst},   // 0.3
      {1, 2, {0.39f, 0.1f}, TrapRules::kCaughtSecond},  // 0.4
      {1, 2, {0.41f}, TrapRules::kWaiting},
      {2, 0, {0.39f}, TrapRules::kCaughtFirst},  // one catch only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "trap " << c.trapId << ", sciences " << c.chanceSciences
                                    << ", r " << c.draws[0]);
    data().scienceList.clear();
    if (c.chanceSciences > 0) Learn("trapChance1");
    if (c.chanceSciences > 1) Learn("trapChance2");
    traps().assign({{std::to_string(c.trapId), TrapRules::kWaiting}});
    std::vector<float> draws = c.draws;
    draws.insert(draws.end(), {0.0f, 1.0f});  // the robber stays away
    data().robberData.lastData = game().day;
    EndDay(draws);
    EXPECT_EQ(traps()[0].bValue, c.state);
  }
}

// Had the caught trap rolled as well, it would have used up both zeros and left 1.0 to the second
// one, which would then still be waiting. Without the shed even a draw of 0.0 leaves the trap at
// 2.
TEST_F(UITrapTest, CaughtTrapsDoNotRollAgainAndNoShedNoRoll) {
  traps().assign({{"1", TrapRules::kCaughtSecond}, {"2", TrapRules::kWaiting}});
  EndDay({0.0f, 0.0f, 1.0f});  // only the waiting trap draws
  EXPECT_EQ(Traps(), (std::vector<std::string>{"1:1", "2:0"}));
  data().buildingUpdateDic.erase("trap");
  traps().assign({{"2", TrapRules::kWaiting}});
  EndDay({0.0f, 0.0f, 1.0f});
  EXPECT_EQ(Traps(), (std::vector<std::string>{"2:2"}));
}

// The amounts fit 1.5 times the base with one research and twice with two, the fraction dropped:
// meat 3 gives 4.5, so 4, then 6; fur 1 gives 1.5, so 1, then 2. Collecting takes the trap off the
// list, so each case sets it again.
TEST_F(UITrapTest, CollectedAmountWithGetResearch) {
  struct Case {
    int getSciences;
    int state;
    const char* item;
    int amount;
  };
  const Case cases[] = {
      {0, 0, "meat", 3}, {1, 0, "meat", 4}, {2, 0, "meat", 6}, {1, 1, "fur", 1}, {2, 1, "fur", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.getSciences << " sciences, state " << c.state);
    data().bagItemCountList.clear();
    data().scienceList.clear();
    if (c.getSciences > 0) Learn("trapGet1");
    if (c.getSciences > 1) Learn("trapGet2");
    traps().assign({{"1", c.state}});
    screen().Show();
    ASSERT_TRUE(screen().ShownSlots()[0]->canGet);
    ASSERT_TRUE(Press("UITrap/Slots/UITrapTopItem/Content/GetBtn"));
    EXPECT_EQ(BagCount(c.item), c.amount);
    EXPECT_TRUE(traps().empty());
  }
}

TEST_F(UITrapTest, SettingPaysTheBaitAndSpendsNoTime) {
  Bag("apple", 1);
  screen().Show();
  // The trap whose bait is at hand comes first.
  auto items = screen().ShownItems();
  ASSERT_EQ(items.size(), 2u);  // the guard trap needs its research
  EXPECT_EQ(items[0]->trapId, 1);
  EXPECT_EQ(TextOf("UITrap/List/UITrapItem/Name"), "Trap[Rabbit snare]");
  EXPECT_EQ(TextOf("UITrap/List/UITrapItem/Get"), "Meat:3 / Fur:1");
  const float hour = game().hour;
  ASSERT_TRUE(Press("UITrap/List/UITrapItem/SetBtn"));
  EXPECT_EQ(Traps(), (std::vector<std::string>{"1:2"}));
  EXPECT_EQ(BagCount("apple"), 0);
  EXPECT_FLOAT_EQ(game().hour, hour);
  EXPECT_EQ(TextOf("UITrap/Slots/UITrapTopItem/Content/Name"), "Trap Rabbit snare");
  EXPECT_FALSE(IsShown("UITrap/Slots/UITrapTopItem/Content/GetBtn"));
  EXPECT_EQ(screen().EmptyCount, 1);
  // No bait left: the tip names it, nothing is set.
  for (auto* item : screen().ShownItems()) {
    if (item->trapId == 1) item->SetBtnPress();
  }
  EXPECT_EQ(LastTip(), "Not enough Apple");
  EXPECT_EQ(traps().size(), 1u);
}

// The bait for trap 1 is in the bag, so the full slots alone cause the refusal, and the bait must
// stay unspent.
TEST_F(UITrapTest, FullSlotsRefuseSilently) {
  Learn("trapSize1");
  traps().assign({{"2", 2}, {"2", 2}, {"2", 2}});
  Bag("apple", 3);
  screen().Show();
  EXPECT_EQ(screen().ShownSlots().size(), 3u);
  EXPECT_EQ(screen().EmptyCount, 0);
  const size_t tipsBefore = tips_.size();
  EXPECT_FALSE(TrapRules::Set(1));
  EXPECT_EQ(tips_.size(), tipsBefore);
  EXPECT_EQ(BagCount("apple"), 3);
}

TEST_F(UITrapTest, ResearchLockedTrapAppearsOnceLearned) {
  Bag("rope", 1);
  screen().Show();
  EXPECT_EQ(screen().ShownItems().size(), 2u);
  // The rule itself refuses a locked trap, whatever the list shows, and does so before the bait is
  // taken.
  EXPECT_FALSE(TrapRules::Set(3));
  EXPECT_EQ(BagCount("rope"), 1);
  Learn("antiRogue");
  screen().UpdateUI();
  auto items = screen().ShownItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->trapId, 3);  // its bait is at hand
  EXPECT_TRUE(TrapRules::Set(3));
}

// At camp a waiting guard trap keeps all 100 bread in the box, goes from 2 to 0 and gets the shed
// marked. At home nothing is stolen anyway, so the guard stays set. The robber's date moves to day
// 20 in all three cases, even when nothing was taken.
TEST_F(UITrapTest, GuardTrapStopsARobbery) {
  struct Case {
    bool guard;
    const char* place;
    bool stolen;
    const char* traps;
  };
  const Case cases[] = {
      {true, "camp", false, "3:0,2:2"},  // the guard springs with its first catch
      {false, "camp", true, "2:2"},      // an ordinary trap does not guard
      {true, "home", false, "3:2,2:2"},  // at home the robber only looks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "guard " << c.guard << " at " << c.place);
    Learn("antiRogue");
    data().bigBoxItemCountList.assign({{"bread", 100}});
    data().robberData = {};
    data().robberData.lastData = 0;
    game().day = 20;
    game().curPlaceId = c.place;
    if (c.guard) {
      traps().assign({{"3", 2}, {"2", 2}});
    } else {
      traps().assign({{"2", 2}});
    }
    // One losing draw per trap; the number has to follow the list, or the robber would get a draw
    // meant for a trap.
    std::vector<float> draws(traps().size(), 0.99f);  // no trap catches by itself
    draws.insert(draws.end(), {0.5f, 0.5f, 0.5f});    // the robber comes, then the theft draw
    std::vector<std::pair<std::string, bool>> marks;
    game().hooks.showBuildingRedPoint = [&](const std::string& id, bool show) {
      marks.emplace_back(id, show);
    };
    EndDay(draws);
    std::string list;
    for (const auto& t : traps())
      list += (list.empty() ? "" : ",") + t.bKey + ":" + std::to_string(t.bValue);
    EXPECT_EQ(list, c.traps);
    EXPECT_EQ(BoxCount("bread") < 100, c.stolen);
    EXPECT_EQ(data().robberData.lastData, 20);
    const bool marked = std::find(marks.begin(), marks.end(),
                                  std::pair<std::string, bool>{"trap", true}) != marks.end();
    EXPECT_EQ(marked, c.guard && std::string(c.place) != "home");
  }
}

// The press succeeds though the collecting is refused: with no room the catch stays at state 0 and
// can be taken later.
TEST_F(UITrapTest, CatchStaysWhenTheBagIsFull) {
  traps().assign({{"1", 0}});
  FillBag();
  screen().Show();
  ASSERT_TRUE(Press("UITrap/Slots/UITrapTopItem/Content/GetBtn"));
  EXPECT_EQ(LastTip(), "Bag full");
  EXPECT_EQ(Traps(), (std::vector<std::string>{"1:0"}));
  // Leaving with a catch waiting keeps the shed's mark.
  std::vector<std::pair<std::string, bool>> marks;
  game().hooks.showBuildingRedPoint = [&](const std::string& id, bool show) {
    marks.emplace_back(id, show);
  };
  ASSERT_TRUE(Press("UITrap/BackBtn"));
  EXPECT_EQ(marks.back(), (std::pair<std::string, bool>{"trap", true}));
}

TEST_F(UITrapTest, RateBarShowsTheDailyChance) {
  Learn("trapChance1");
  Learn("trapChance2");
  screen().Show();
  for (auto* item : screen().ShownItems()) {
    auto* bar = item->node()->Find("RateRow/Rate")->GetComponent<platform::ProgressBar>();
    const float expected = item->trapId == 1 ? 0.4f : 0.8f;
    EXPECT_NEAR(bar->value(), expected, 1e-5) << "trap " << item->trapId;
  }
}

}  // namespace
