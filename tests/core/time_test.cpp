// Time passing: UseTime and its waiting screen, the fifteen steps of AddTime, the end of day,
// seasons and weather.
#include <gtest/gtest.h>

#include <cmath>

#include "core/core_fixture.h"
#include "core/ui_time.h"
#include "support/ui_probe.h"

// Drives a live game object through its clock and compares what is stored afterwards. A test sets
// the clock, states and saved data directly. It then goes through UseTime with loop().Advance for
// the waiting screen, through AddTime for one step of hours, or through HandleDayOver for the end
// of one given day alone. Random results are scripted beforehand with PushValue and PushInt and
// are used up in the order pushed, so the order of draws in the game is part of what is tested.
// Hooks stand in for screens and record the calls made to them.
class TimeTest : public CoreTest {
 protected:
  // Puts the clock at `d` `h`:00 and refreshes the season as a load would.
  void SetClock(int d, float h, int offset = 0) {
    // The offset has to be stored before GetSeason runs, because GetSeason reads it and also
    // updates seasonNumber and nextSeason. The result is kept in curSeason, since moving the day
    // alone does not change the season that the steps work with.
    game().day = d;
    game().hour = h;
    game().seasonOffset = offset;
    game().curSeason = game().GetSeason(d);
  }
  bool WaitShown() { return probe::IsShown(scene().uiRoot(), "UITime"); }
};

// --- UseTime and the waiting screen ----------------------------------------------------------

TEST_F(TimeTest, ShortActionsSkipTheWaitingScreen) {
  int done = 0;
  // No loop().Advance is needed here: a short action moves the clock and runs its continuation
  // before UseTime returns. Zero hours take the same path and still run the continuation.
  game().UseTime(1, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(game().hour, 7);
  EXPECT_FALSE(WaitShown());
  game().UseTime(0, [&] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_FLOAT_EQ(game().hour, 7);
}

TEST_F(TimeTest, WaitingScreenLengthGrowsSlowlyAfterFiveSeconds) {
  // Half a second is shown per hour. Once that passes five seconds, only the logarithm of the
  // excess is added to five: 20 hours give 10 s, an excess of 5, so ln 5 + 5. For 11 hours the
  // excess is 0.5, whose logarithm is negative, so the wait is shorter than five seconds.
  EXPECT_DOUBLE_EQ(GameManager::GetShowTime(1), 0.5);
  EXPECT_DOUBLE_EQ(GameManager::GetShowTime(4), 2.0);
  EXPECT_NEAR(GameManager::GetShowTime(20), std::log(5.0) + 5, 1e-9);  // ~6.61
  EXPECT_NEAR(GameManager::GetShowTime(11), std::log(0.5) + 5, 1e-9);  // ~4.31
}

TEST_F(TimeTest, FourHoursWaitTwoSecondsThenAdvanceAndContinue) {
  int done = 0;
  game().UseTime(
      4, [&] { ++done; }, "Chopping wood");
  ASSERT_TRUE(WaitShown());
  EXPECT_EQ(probe::TextOf(scene().uiRoot(), "UITime/DescText"), "Chopping wood");
  EXPECT_EQ(probe::TextOf(scene().uiRoot(), "UITime/TipText"), "Rest_well_before_a_long_walk.");
  // Four hours make a two-second wait, so one second fills half the bar. The next two advances
  // stop at 1.95 s and 2.05 s to pin the end from both sides.
  loop().Advance(1.0);
  auto* bar = scene().uiRoot().Find("UITime/ProgressBar")->GetComponent<platform::ProgressBar>();
  EXPECT_NEAR(bar->value(), 0.5, 0.02);
  EXPECT_FLOAT_EQ(game().hour, 6);  // the hours pass when the wait ends
  loop().Advance(0.95);
  EXPECT_EQ(done, 0);
  loop().Advance(0.1);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(game().hour, 10);
  EXPECT_FALSE(WaitShown());
  // The bar found earlier can still be read after the screen closes, and it is back at zero so the
  // next wait starts empty.
  EXPECT_FLOAT_EQ(bar->value(), 0);
}

TEST_F(TimeTest, AWaitAskedDuringAnotherFollowsIt) {
  std::vector<int> done;
  game().UseTime(4, [&] { done.push_back(1); });
  game().UseTime(4, [&] { done.push_back(2); });
  // Only the wait still in line is counted; the one on screen is not. The second wait's two
  // seconds start after the first ends, so each advance of 2.1 s finishes exactly one, and the
  // clock goes 6, 10, 14.
  EXPECT_EQ(UITime::Instance().queuedWaits(), 1u);
  loop().Advance(2.1);
  EXPECT_EQ(done, (std::vector<int>{1}));
  EXPECT_TRUE(WaitShown());
  loop().Advance(2.1);
  EXPECT_EQ(done, (std::vector<int>{1, 2}));
  EXPECT_FLOAT_EQ(game().hour, 14);
}

TEST_F(TimeTest, AContinuationMayStartTheNextWait) {
  int second = 0;
  // The inner UseTime is called while the first wait is finishing. The screen must therefore be
  // closed before the continuation runs, or the closing would also take away the wait just opened.
  game().UseTime(4, [&] { game().UseTime(4, [&] { ++second; }); });
  loop().Advance(2.1);
  EXPECT_TRUE(WaitShown());
  loop().Advance(2.1);
  EXPECT_EQ(second, 1);
  EXPECT_FLOAT_EQ(game().hour, 14);
}

TEST_F(TimeTest, HidingTheWaitFromOutsideStillSpendsTheHours) {
  int done = 0;
  game().UseTime(6, [&] { ++done; });
  loop().Advance(0.5);
  // Hiding ends the wait early but counts as finishing it: after 0.5 s of a three-second wait, all
  // six hours pass at once and the continuation runs. Closing the screen is not a way to cancel an
  // action.
  UITime::Instance().Hide();
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(game().hour, 12);
}

TEST_F(TimeTest, NegativeHoursPassNoTime) {
  int done = 0;
  // Negative hours are treated like zero, so the clock is not turned back, yet the caller still
  // gets its continuation.
  game().UseTime(-3, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(game().hour, 6);
  EXPECT_EQ(game().day, 1);
}

TEST_F(TimeTest, AWaitEndingAfterAReloadLeavesTheNewGameAlone) {
  int done = 0;
  game().UseTime(6, [&] { ++done; });
  loop().Advance(1.0);
  NewGame();  // the slot is loaded again while the bar fills
  // Hiding normally spends the hours and calls back, so this would show whether the old wait still
  // acts on the new game. The three seconds after it go past the time when the old bar would have
  // filled. Food still at 100 proves that no step ran.
  UITime::Instance().Hide();
  loop().Advance(3.0);
  EXPECT_EQ(done, 0);
  EXPECT_FLOAT_EQ(game().hour, 6);
  EXPECT_FLOAT_EQ(State("full"), 100);
  game().UseTime(1, [&] { ++done; });  // the new game's own actions run as usual
  EXPECT_EQ(done, 1);
}

TEST_F(TimeTest, ADeadCharacterGetsTheStepButNotTheContinuation) {
  // One hour of thirst takes the last point, and a state at zero means death. The check comes
  // after the step, which is why the hour has moved on although the continuation is dropped.
  SetState("moist", 1);
  int done = 0;
  game().UseTime(1, [&] { ++done; });
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(game().IsDeath());
  EXPECT_FLOAT_EQ(game().hour, 7);
}

TEST_F(TimeTest, AStepPublishesStateThenTime) {
  std::vector<std::string> order;
  auto& bus = BrelkEvent::EventManager::Instance();
  int token = 0;
  bus.Register(GameEvents::kTimeChange,
               BrelkEvent::EventHandler(
                   &token, "t", [&](const void*, const auto&) { order.push_back("time"); }));
  bus.Register(GameEvents::kStateChange,
               BrelkEvent::EventHandler(
                   &token, "s", [&](const void*, const auto&) { order.push_back("state"); }));
  game().AddTime(1);
  ASSERT_FALSE(order.empty());
  // Only the last two events are compared, because a step may publish the state change several
  // times on its way. The time event comes once, at the very end, so its listeners see the
  // finished step.
  EXPECT_EQ(order.back(), "time");
  EXPECT_EQ(order[order.size() - 2], "state");
  EXPECT_EQ(std::count(order.begin(), order.end(), "time"), 1);
}

// --- the clock and midnights --------------------------------------------------------------

TEST_F(TimeTest, ThirtyHoursFromEightPmRunTwoDayOversInOrder) {
  data().buildingUpdateDic["well"] = 0;
  std::vector<int> dayOvers;
  // The well hook serves as a probe, since it runs once within each end of day. It records 3 and 4
  // because the day is raised only after the work for the ending day is done.
  game().hooks.refreshWellTitle = [&] { dayOvers.push_back(game().day); };
  SetClock(3, 20);
  game().AddTime(30);
  EXPECT_EQ(game().day, 5);
  EXPECT_FLOAT_EQ(game().hour, 2);
  EXPECT_EQ(dayOvers, (std::vector<int>{3, 4}));
  EXPECT_EQ(data().wellWaterAmount, 6);  // (0 + 1) x (0 + 3) per day
}

TEST_F(TimeTest, EachDayOverSeesTheEndingDayAndTheHourReducedOnce) {
  data().buildingUpdateDic["well"] = 0;
  std::vector<std::pair<int, float>> seen;
  // Code running at the end of a day can see an hour above 24 when more midnights are still to
  // come, as with the 26 here.
  game().hooks.refreshWellTitle = [&] { seen.push_back({game().day, game().hour}); };
  SetClock(3, 20);
  game().AddTime(30);  // 50 -> 26 (end of day 3) -> 2 (end of day 4)
  EXPECT_EQ(seen, (std::vector<std::pair<int, float>>{{3, 26.f}, {4, 2.f}}));
}

TEST_F(TimeTest, SeventyTwoHoursCrossThreeMidnights) {
  data().buildingUpdateDic["well"] = 1;
  SetClock(7, 0);
  game().AddTime(72);
  EXPECT_EQ(game().day, 10);
  // Reaching 24 exactly already counts as midnight, so 72 hours from 0:00 give three ends of day
  // and leave the hour at 0.
  EXPECT_FLOAT_EQ(game().hour, 0);
  // The daily amount is (manage + 1) x (level + 3), here 1 x 4, over three days.
  EXPECT_EQ(data().wellWaterAmount, 12);
}

TEST_F(TimeTest, TheSeasonShownChangesOneDayAfterTheBoundary) {
  // The announcement text is looked up under the season's name followed by "_tip", and the button
  // under "btn_ok".
  Localization::Instance().SetTexts({{"summer_tip", "Summer is here"}, {"btn_ok", "OK"}});
  std::vector<std::string> boxes;
  game().hooks.showMessageOneBtn = [&](const std::string& text, const std::string& btn) {
    boxes.push_back(text + "|" + btn);
  };
  SetClock(14, 23);
  game().AddTime(2);  // the end of day 14
  EXPECT_EQ(game().day, 15);
  // The season is worked out from the day that is ending, not from the one that begins. The end of
  // day 14 therefore still gives spring although the clock now shows day 15.
  EXPECT_EQ(game().curSeason, "spring");
  EXPECT_TRUE(boxes.empty());
  game().AddTime(24);  // the end of day 15
  EXPECT_EQ(game().day, 16);
  EXPECT_EQ(game().curSeason, "summer");
  EXPECT_EQ(game().nextSeason, "autumn");
  EXPECT_EQ(boxes, (std::vector<std::string>{"Summer is here|OK"}));
}

TEST_F(TimeTest, SeasonsFollowTheOffsetOfTheSave) {
  game().seasonOffset = 2;
  // A season lasts 15 days and the offset is added to the number of seasons passed, wrapping after
  // four: day 30 gives 2 + 2 = 4, which is spring again. The call also sets seasonNumber and
  // nextSeason, so asking about another day changes them.
  EXPECT_EQ(game().GetSeason(0), "autumn");
  EXPECT_EQ(game().seasonNumber, 2);
  EXPECT_EQ(game().GetSeason(15), "winter");
  EXPECT_EQ(game().nextSeason, "spring");
  EXPECT_EQ(game().GetSeason(30), "spring");
  // The argument is a season index from 0 to 3, not a day. The last index wraps to spring, and an
  // index past it gives an empty name.
  EXPECT_EQ(GameManager::GetNextSeason(3), "spring");
  EXPECT_EQ(GameManager::GetNextSeason(4), "");
}

// --- night ---------------------------------------------------------------------------------

TEST_F(TimeTest, NightIsJudgedByTheStartingHourOnly) {
  // A stretch from 21 to 24 counts as no night at all, although two of its hours lie after 22. One
  // from 1 to 4 counts in full, although night ends at 2. Both limits of the night are themselves
  // outside it.
  EXPECT_FLOAT_EQ(GameManager::GetTimeInNight(21, 24), 0);
  EXPECT_FLOAT_EQ(GameManager::GetTimeInNight(12, 13), 0);
  EXPECT_NEAR(GameManager::GetTimeInNight(23, 24), 1.2f, 0.11f);  // about the length + 0.2
  EXPECT_NEAR(GameManager::GetTimeInNight(1, 4), 3.2f, 0.11f);
  EXPECT_TRUE(GameManager::IsInNight(22.5f));
  EXPECT_FALSE(GameManager::IsInNight(22));
  EXPECT_TRUE(GameManager::IsInNight(1.9f));
  EXPECT_FALSE(GameManager::IsInNight(2));
}

TEST_F(TimeTest, NightsAwayFromHomeCostThreeSanityAnHour) {
  // Each run begins with a new game, so the two places start from equal states. Subtracting the
  // results cancels what both have in common and leaves the cost of the night. Times past midnight
  // are passed on as hours above 24, as in 23 to 25.
  auto sanityAfter = [&](const std::string& place, float startHour, float hours) {
    NewGame();
    SetState("san", 50);
    game().curPlaceId = place;
    SetClock(5, startHour);
    game().AddTime(hours);
    return State("san");
  };
  float lost = sanityAfter("home", 23, 2) - sanityAfter("forest", 23, 2);
  // (the sanity drift that follows sees the lower sanity, hence the small slack)
  EXPECT_NEAR(lost, 3 * GameManager::GetTimeInNight(23, 25), 0.02);
  EXPECT_NEAR(lost, 3 * 2.2f, 0.35f);
  EXPECT_FLOAT_EQ(sanityAfter("home", 21, 3), sanityAfter("forest", 21, 3));
}

// --- states during a step -----------------------------------------------------------------

TEST_F(TimeTest, SanityDriftsTowardsHowWellTheOtherStatesAreKept) {
  SetState("san", 40);
  game().SanityDrift();
  // Sanity is part of its own total: five states at 100 plus 40 make 540 of 600. A share above 0.7
  // raises it and one below lowers it.
  EXPECT_NEAR(State("san"), 40.2f, 1e-4);  // 540 / 600 - 0.7
  SetState("temp", -10);                   // counts as 100 - 2 x 10
  SetState("san", 40);
  game().SanityDrift();
  EXPECT_NEAR(State("san"), 40 + (520.f / 600 - 0.7f), 1e-4);
  // The temperature is still -10 from above, so the total is about 80 + 10 + 300 = 390 and the
  // share 0.65. The drift of -0.05 would take 0.01 below zero, where it is cut off.
  SetState("hp", 10);
  SetState("san", 0.01f);
  game().SanityDrift();  // below 70 %: falls, but never below 0
  EXPECT_FLOAT_EQ(State("san"), 0);
}

TEST_F(TimeTest, FrostCostsStaminaAfterTheTemperatureStep) {
  game().curPlaceId = "cave";  // -10
  SetClock(52, 6);             // mid-winter: -49 outside
  SetState("temp", -26);
  game().AddTime(2);
  // Temperature moves two degrees an hour towards the target of -59. Frost is then charged on the
  // new -30; charged on the old -26 it would cost only 1.2 stamina.
  EXPECT_FLOAT_EQ(State("temp"), -30);
  EXPECT_FLOAT_EQ(State("ps"), 98);  // 2 x (30 - 20) / 10
}

TEST_F(TimeTest, HeatCostsHydration) {
  game().curPlaceId = "desert";  // +30
  SetClock(22, 6);               // mid-summer: 49 outside
  SetState("temp", 21);
  game().AddTime(2);
  EXPECT_FLOAT_EQ(State("temp"), 25);
  EXPECT_FLOAT_EQ(State("moist"), 97);  // 2 thirst + 2 x (25 - 20) / 10
  EXPECT_FLOAT_EQ(State("full"), 98);
}

TEST_F(TimeTest, WarmingStopsAtTheTargetCoolingSwingsBelowIt) {
  game().curPlaceId = "desert";
  SetClock(22, 6);  // target 49 + 30 = 79
  SetState("temp", 78);
  game().AddTime(2);
  // Two hours of warming would reach 82, so the value is cut to the target. Only a temperature
  // below the target warms; one equal to it takes the cooling branch, which has no such cut.
  EXPECT_FLOAT_EQ(State("temp"), 79);
  game().AddTime(1);  // at the target the drift goes down
  EXPECT_FLOAT_EQ(State("temp"), 77);
}

TEST_F(TimeTest, NegativeStaminaIsPaidWithHealth) {
  game().curPlaceId = "cave";
  SetClock(52, 6);
  SetState("temp", -40);
  SetState("ps", 1);
  game().AddTime(2);  // frost: 2 x (42 - 20) / 10 = 4.4 -> ps -3.4, read as -3
  // What stamina cannot pay is taken from health in whole points with the fraction dropped, and
  // stamina itself is put back to zero.
  EXPECT_FLOAT_EQ(State("ps"), 0);
  EXPECT_FLOAT_EQ(State("hp"), 97);
}

TEST_F(TimeTest, EquipmentWarmsCoolsSlowerAndRestoresStates) {
  game().curPlaceId = "cave";
  SetClock(52, 6);  // target -59, with the coat -54
  SetState("temp", -26);
  SetState("hp", 50);
  data().equipDic["body"] = {"coat", 1};  // tempbuff 5, cooling x 0.5
  data().equipDic["neck"] = {"ring", 1};  // rec hp:1,san:2
  game().AddTime(2);
  // Cooling at half speed gives 2 x 2 x 0.5 = 2 degrees. The coat's shift of the target does not
  // show here, because even -54 is far away. The ring adds its one health for each of the two
  // hours.
  EXPECT_FLOAT_EQ(State("temp"), -28);
  EXPECT_FLOAT_EQ(State("hp"), 52);

  // The coat and ring must go first, or their effects would mix with the hat's. The hat doubles
  // warming only: 2 hours x 2 degrees x 2 = 8.
  data().equipDic.clear();
  data().equipDic["head"] = {"furHat", 1};  // warming x 2
  game().curPlaceId = "desert";
  SetClock(22, 6);
  SetState("temp", 0);
  game().AddTime(2);
  EXPECT_FLOAT_EQ(State("temp"), 8);
}

TEST_F(TimeTest, FullAndThirstFallOneAnHour) {
  // Half hours are charged exactly, with no rounding of the states. The time still usable is
  // rounded down to whole hours, 96.5 to 96.
  game().AddTime(3.5f);
  EXPECT_FLOAT_EQ(State("full"), 96.5f);
  EXPECT_FLOAT_EQ(State("moist"), 96.5f);
  EXPECT_EQ(game().GetMaxTimeCanUse(), 96);
}

// --- cooldowns, offers, growth -------------------------------------------------------------

TEST_F(TimeTest, CooldownsStopAtZeroAndTheToiletIsMarkedWhenReady) {
  data().coolDownDic = {{"shit", 3.f}, {"shower", 1.f}};
  std::vector<std::pair<std::string, bool>> marks;
  game().hooks.showBuildingRedPoint = [&](const std::string& id, bool show) {
    marks.push_back({id, show});
  };
  // The shower's one hour is used up by a two-hour step and stops at zero. The toilet's mark is
  // sent on each step, first as off and then as on, while the shower sends none.
  game().AddTime(2);
  EXPECT_FLOAT_EQ(data().coolDownDic.at("shit"), 1);
  EXPECT_FLOAT_EQ(data().coolDownDic.at("shower"), 0);
  game().AddTime(2);
  EXPECT_FLOAT_EQ(data().coolDownDic.at("shit"), 0);
  EXPECT_EQ(marks,
            (std::vector<std::pair<std::string, bool>>{{"toilet", false}, {"toilet", true}}));
}

struct TradeHoursCase {
  float hours;
  int left;
};

class TradeHoursTest : public TimeTest, public ::testing::WithParamInterface<TradeHoursCase> {};

// Offers store whole hours, so the length of a step is rounded before it is taken off, and halves
// go to the even neighbour: 0.5 takes 0, 1.5 and 2.5 both take 2, and 3.5 takes 4. Rounding halves
// upwards would fail the 0.5 and 2.5 cases.
TEST_P(TradeHoursTest, OffersCloseByTheRoundedHours) {
  data().tradeDic = {{"wood", 10}};
  game().AddTime(GetParam().hours);
  EXPECT_EQ(data().tradeDic.at("wood"), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(HalvesToEven, TradeHoursTest,
                         ::testing::Values(TradeHoursCase{0.4f, 10}, TradeHoursCase{0.5f, 10},
                                           TradeHoursCase{1.5f, 8}, TradeHoursCase{2.5f, 8},
                                           TradeHoursCase{3.5f, 6}));

TEST_F(TimeTest, AnOfferBelowOneHourCloses) {
  data().tradeDic = {{"wood", 2}, {"iron", 9}};
  int refreshed = 0;
  game().hooks.showTradeRedPoint = [&] { ++refreshed; };
  // The 1.5 hours count as 2, which leaves wood at 0 and removes its entry, while iron stays with
  // 7.
  game().AddTime(1.5f);
  EXPECT_FALSE(data().tradeDic.contains("wood"));
  EXPECT_EQ(data().tradeDic.at("iron"), 7);
  EXPECT_EQ(refreshed, 1);
}

TEST_F(TimeTest, CropsGrowTwiceAsFastInSpringAndNotAtAllInWinter) {
  data().cropDataList = {{"1", 0}};
  data().alcoDataList = {{"1", 0}};
  game().AddTime(3);
  EXPECT_EQ(data().cropDataList[0].bValue, 6);
  EXPECT_EQ(data().alcoDataList[0].bValue, 3);

  // Winter stops the brews as well as the crops. SetClock is needed for the change, since growth
  // depends on the stored season.
  SetClock(50, 6);  // winter
  game().AddTime(3);
  EXPECT_EQ(data().cropDataList[0].bValue, 6);
  EXPECT_EQ(data().alcoDataList[0].bValue, 3);

  SetClock(20, 6);  // summer, manage 1
  data().skillDic["manage"] = 1;
  // In summer the season adds nothing, and the doubling comes from the manage skill, which works
  // on crops and brews alike.
  game().AddTime(1.25f);  // crops 1.25 x 2 = 2.5 -> 2, brews the same
  EXPECT_EQ(data().cropDataList[0].bValue, 8);
  EXPECT_EQ(data().alcoDataList[0].bValue, 5);
}

TEST_F(TimeTest, GrowthHalvesRoundToEven) {
  data().cropDataList = {{"1", 0}};
  // Rounding comes after the season factor and separately for each step, so a quarter of an hour
  // adds nothing to the stored growth.
  game().AddTime(0.25f);  // spring: 0.5 -> 0
  EXPECT_EQ(data().cropDataList[0].bValue, 0);
  game().AddTime(0.75f);  // 1.5 -> 2
  EXPECT_EQ(data().cropDataList[0].bValue, 2);
}

TEST_F(TimeTest, ReadyCropsAndBrewsMarkTheirBuildings) {
  data().cropDataList = {{"1", 6}};  // timemax 10
  data().alcoDataList = {{"1", 7}};  // timemax 8
  std::vector<std::string> marked;
  game().hooks.showBuildingRedPoint = [&](const std::string& id, bool show) {
    if (show) marked.push_back(id);
  };
  game().AddTime(1);
  // Crops gain two an hour in spring and stand at 8 of 10, while the brew reaches 8 of 8. On the
  // next step both are ready: the farm is marked before the brewery, and the brewery is marked
  // again because the mark is repeated while the brew stays ready.
  EXPECT_EQ(marked, (std::vector<std::string>{"alco"}));
  game().AddTime(1);
  EXPECT_EQ(marked, (std::vector<std::string>{"alco", "farm", "alco"}));
}

// --- the end of a day ------------------------------------------------------------------------

TEST_F(TimeTest, PlacesRegrowTowardsTheirBalance) {
  game().AddNewPlace("forest");
  auto& place = data().placeDataDic.at("forest");
  place.resList = {{"tree", 5.f}, {"herb", 0.f}};
  place.mstList = {{"wolf", 1.f}};
  // Calling the end of day directly keeps hunger, temperature and the clock out of the result. The
  // argument is the day that is ending.
  game().HandleDayOver(1);  // spring: resources x 5
  EXPECT_NEAR(place.resList[0].bValue, 5 + (1 * 5.f / 20 + 0.1f) * 5, 1e-5);
  EXPECT_NEAR(place.resList[1].bValue, 0.5f, 1e-5);   // circle 0 counts as 1
  EXPECT_NEAR(place.mstList[0].bValue, 1.35f, 1e-5);  // monsters have no season factor
}

struct CircleCase {
  const char* season;
  float amount, balanced, speed, expected;
};

class ResCircleTest : public TimeTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(ResCircleTest, DailyGrowth) {
  const CircleCase& c = GetParam();
  game().curSeason = c.season;
  // The returned value is the growth to add, not the new amount, and the season is taken from
  // curSeason without regard to the day.
  EXPECT_NEAR(game().GetResCircle(c.amount, c.balanced, c.speed), c.expected, 1e-5);
}

// The season multiplies the growth by 5 in spring, 1 in summer, 0.5 in autumn and 0 in winter.
// Exactly half the balance still uses the lower formula. A stock above its balance stays as it is
// instead of shrinking, and a balance of zero gives zero, which avoids dividing by it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResCircleTest,
    ::testing::Values(CircleCase{"summer", 0, 20, 1, 0.1f},   // empty: a trickle
                      CircleCase{"summer", 10, 20, 2, 1.1f},  // at half: 2 x 10 / 20 + 0.1
                      CircleCase{"summer", 15, 20, 2, 0.5f},  // above half: (20 - 15) x 2 / 20
                      CircleCase{"summer", 25, 20, 1, 0},     // above the balance
                      CircleCase{"autumn", 0, 20, 1, 0.05f}, CircleCase{"spring", 0, 20, 1, 0.5f},
                      CircleCase{"winter", 0, 20, 1, 0}, CircleCase{"summer", 0, 0, 1, 0}));

TEST_F(TimeTest, MonstersWithoutABalanceDoNotRegrow) {
  EXPECT_FLOAT_EQ(GameManager::GetMstCircle(0, 0, 1), 0);
  EXPECT_FLOAT_EQ(GameManager::GetMstCircle(3, 0, 1), 0);
}

TEST_F(TimeTest, GasTankRotsItsContentsIntoFertilizer) {
  data().skillDic["manage"] = 1;
  data().marshGasTank.thingsList = {{"apple", 1}, {"meat", 3}};
  game().HandleDayOver(1);
  // Two pieces are used up in the day. The apple was the last of its kind, so its entry is removed
  // rather than left with a count of zero.
  EXPECT_EQ(data().marshGasTank.thingsList, (BrelkCountList{{"meat", 2}}));
  EXPECT_EQ(data().marshGasTank.fertilizerCount, 4);
}

TEST_F(TimeTest, TheWellFillsByLevelAndManagement) {
  data().buildingUpdateDic["well"] = 2;
  data().skillDic["manage"] = 1;
  data().wellWaterAmount = 10;
  game().HandleDayOver(1);
  // With manage 1 and level 2 the day adds (1 + 1) x (2 + 3) = 10 to the water already there.
  EXPECT_EQ(data().wellWaterAmount, 20);
}

TEST_F(TimeTest, WaitingTrapsCatchByChance) {
  data().buildingUpdateDic["trap"] = 0;
  data().trapDataList = {{"1", 2}, {"2", 2}, {"2", 2}, {"1", 1}};
  // The first trap takes 0.4, the second 0.3 and 0.7, the third 0.2 and 0.5. A first draw below
  // 0.5 is a catch, and the type "2" traps use another draw to choose between the results 0 and 1,
  // where exactly 0.5 still gives 1.
  for (float v : {0.4f, 0.3f, 0.7f, 0.2f, 0.5f}) random_->PushValue(v);
  game().HandleDayOver(1);
  // one catch; two catches with the second draw above and at 0.5; the caught trap is not drawn
  EXPECT_EQ(data().trapDataList, (BrelkCountList{{"1", 0}, {"2", 0}, {"2", 1}, {"1", 1}}));
}

TEST_F(TimeTest, TrapsMissAboveTheirChanceAndResearchRaisesIt) {
  data().buildingUpdateDic["trap"] = 0;
  data().trapDataList = {{"1", 2}};
  random_->PushValue(0.6f);
  game().HandleDayOver(1);
  EXPECT_EQ(data().trapDataList[0].bValue, 2);
  // The research lifts the chance to 0.75, so a draw of 0.74 now catches where 0.6 missed before.
  data().scienceList = {"trapChance1"};  // 0.5 x 1.5
  random_->PushValue(0.74f);
  game().HandleDayOver(3);
  EXPECT_EQ(data().trapDataList[0].bValue, 0);
}

TEST_F(TimeTest, WithoutTheTrapBuildingNothingIsCaught) {
  data().trapDataList = {{"1", 2}};
  // A draw of zero would catch with any positive chance, so only the absence of the building can
  // keep this trap waiting.
  random_->PushValue(0.0f);
  game().HandleDayOver(1);
  EXPECT_EQ(data().trapDataList[0].bValue, 2);
}

TEST_F(TimeTest, EvenDaysDrawNewOffersOfTheSeason) {
  data().tradeDic.clear();
  // upgrade row and a winter row are drawn again; then the spring apples; then wood
  for (int i : {9, 7, 6, 0}) random_->PushInt(i);
  game().HandleDayOver(2);
  EXPECT_EQ(data().tradeDic, (OrderedDic<std::string, int>{{"springApple", 48}, {"wood", 200}}));
  EXPECT_EQ(random_->pendingInts(), 0u);
}

TEST_F(TimeTest, OffersAreDrawnForTheSeasonThatIsEnding) {
  game().hooks.showMessageOneBtn = [](const std::string&, const std::string&) {};
  SetClock(46, 6);  // winter; the end of day 60 turns it to spring
  game().HandleDayOver(45);
  ASSERT_EQ(game().curSeason, "winter");
  data().tradeDic.clear();
  // With no days since the last visit the robber cannot come, as his threshold is at least 10 - 3
  // = 7.
  data().robberData.lastData = 60;
  for (int i : {6, 7, 0}) random_->PushInt(i);  // springApple is redrawn, winterMeat is taken
  game().HandleDayOver(60);
  EXPECT_EQ(data().tradeDic, (OrderedDic<std::string, int>{{"winterMeat", 48}, {"wood", 200}}));
  EXPECT_EQ(game().curSeason, "spring");
}

TEST_F(TimeTest, OffersPresentOrPastTheirLastDayAreNotAddedAgain) {
  data().tradeDic = {{"springApple", 3}};
  for (int i : {8, 6}) random_->PushInt(i);  // oldOffer (until day 5), springApple
  game().HandleDayOver(6);
  // The offer already open keeps its 3 remaining hours and is not set back to a full 48.
  EXPECT_EQ(data().tradeDic, (OrderedDic<std::string, int>{{"springApple", 3}}));
}

TEST_F(TimeTest, OddDaysDrawOffersOnlyWithTheBeacon) {
  data().tradeDic.clear();
  random_->PushInt(0);
  game().HandleDayOver(3);
  EXPECT_TRUE(data().tradeDic.empty());
  // Without the beacon the number is not even drawn. It stays in the queue and serves as the first
  // of the three attempts below, which therefore read rows 0, 1 and 2.
  EXPECT_EQ(random_->pendingInts(), 1u);
  data().scienceList = {"beacon", "beacon_2"};
  for (int i : {1, 2}) random_->PushInt(i);
  game().HandleDayOver(3);  // three attempts with beacon_2
  EXPECT_EQ(data().tradeDic.size(), 3u);
}

// --- robbers -----------------------------------------------------------------------------------

struct RobberyCase {
  int day, lastData, locks;
  float u1, u2;
  bool fires;
};

class RobberyThresholdTest : public TimeTest, public ::testing::WithParamInterface<RobberyCase> {};

// The robber comes when 10 + locks + 3 u1 - 3 u2 is below the days since the last visit.
TEST_P(RobberyThresholdTest, ComparesTheDaysSinceTheLastVisit) {
  const RobberyCase& c = GetParam();
  data().robberData.lastData = c.lastData;
  for (int i = 1; i <= c.locks; ++i) data().scienceList.push_back("lock" + std::to_string(i));
  random_->PushValue(c.u1);
  random_->PushValue(c.u2);
  game().HandleDayOver(c.day);
  // The recorded day is the sign that the robber came, and it works at home too, where nothing is
  // taken. The comparison is strict, so a threshold equal to the days passed keeps him away.
  EXPECT_EQ(data().robberData.lastData, c.fires ? c.day : c.lastData);
}

INSTANTIATE_TEST_SUITE_P(Cases, RobberyThresholdTest,
                         ::testing::Values(RobberyCase{20, 5, 0, 1, 0, true},   // 13 < 15
                                           RobberyCase{20, 5, 0, 0, 1, true},   // 7 < 15
                                           RobberyCase{18, 5, 0, 1, 0, false},  // 13 < 13 fails
                                           RobberyCase{18, 5, 0, 0.5f, 0.5f, true},  // 10 < 13
                                           RobberyCase{18, 5, 2, 0.5f, 0.5f, true},  // 12 < 13
                                           RobberyCase{18, 5, 3, 0.5f, 0.5f,
                                                       false},                  // 13 < 13 fails
                                           RobberyCase{8, 0, 0, 0, 1, true}));  // 7 < 8

TEST_F(TimeTest, RobberyCheckAtHomeOnlyRecordsTheDay) {
  data().robberData.lastData = 5;
  data().bigBoxItemCountList = {{"apple", 16}};
  random_->PushValue(1);  // 10 + 3 - 0 = 13 < 20 - 5
  random_->PushValue(0);
  game().HandleDayOver(21);
  // The visit counts even though someone is home: 16 days have passed, the wait starts again from
  // day 21, and the box stays full.
  EXPECT_EQ(data().robberData.lastData, 21);
  EXPECT_TRUE(data().robberData.stoledDic.empty());
  EXPECT_EQ(data().bigBoxItemCountList[0].bValue, 16);
}

TEST_F(TimeTest, RobberyWaitsForItsDays) {
  data().robberData.lastData = 0;
  game().curPlaceId = "forest";
  random_->PushValue(1);  // 13 < 13 fails
  random_->PushValue(0);
  game().HandleDayOver(13);
  // A failed check leaves the last day alone, so the days go on adding up and day 15 is still
  // compared with 0.
  EXPECT_EQ(data().robberData.lastData, 0);
  data().scienceList = {"lock1"};  // r = 1
  random_->PushValue(0.9f);        // 11 + 2.7 < 15 fires
  random_->PushValue(0);
  game().HandleDayOver(15);
  EXPECT_EQ(data().robberData.lastData, 15);
}

TEST_F(TimeTest, RobberTakesSomeOfEveryFoodWhileAway) {
  game().curPlaceId = "forest";
  data().bigBoxItemCountList = {{"apple", 16}, {"wood", 10}, {"meat", 4}, {"stew", 1}};
  // The first two draws decide the visit, then each food takes one. The amount is (0.5 + draw) x
  // 0.3 x the square root of the count, rounded, so large stocks lose a smaller share. Wood takes
  // no draw, and a result of 0 makes no entry among the stolen goods.
  for (float v : {1.f, 0.f, 0.5f, 0.5f, 0.f}) random_->PushValue(v);
  game().HandleDayOver(21);
  // apple: 1.0 x 0.3 x 4 = 1.2 -> 1; meat: 0.6 -> 1; stew 0.15 -> 0; wood is no food
  EXPECT_EQ(data().robberData.stoledDic, (OrderedDic<std::string, int>{{"apple", 1}, {"meat", 1}}));
  EXPECT_EQ(data().bigBoxItemCountList,
            (BrelkCountList{{"apple", 15}, {"wood", 10}, {"meat", 3}, {"stew", 1}}));
  EXPECT_EQ(random_->pendingValues(), 0u);
}

TEST_F(TimeTest, SecurityBoxesCutTheTheft) {
  game().curPlaceId = "forest";
  data().scienceList = {"sec1"};
  data().bigBoxItemCountList = {{"apple", 100}};
  for (float v : {1.f, 0.f, 1.f}) random_->PushValue(v);
  game().HandleDayOver(21);
  EXPECT_EQ(data().robberData.stoledDic.at("apple"), 4);  // 1.5 x 0.9 x 0.3 x 10 = 4.05
}

TEST_F(TimeTest, RobberCarriesAtMostSixKinds) {
  game().curPlaceId = "forest";
  // Goods from earlier visits count towards the limit. A seventh kind is refused before the box is
  // reduced, so nothing disappears without being listed as stolen.
  data().robberData.stoledDic = {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}};
  data().bigBoxItemCountList = {{"apple", 100}};
  for (float v : {1.f, 0.f, 1.f}) random_->PushValue(v);
  game().HandleDayOver(21);
  EXPECT_FALSE(data().robberData.stoledDic.contains("apple"));
  EXPECT_EQ(data().bigBoxItemCountList[0].bValue, 100);
}

TEST_F(TimeTest, GuardTrapsSpringAndSaveTheBox) {
  game().curPlaceId = "forest";
  data().trapDataList = {{"3", 2}, {"1", 2}};
  data().bigBoxItemCountList = {{"apple", 16}};
  random_->PushValue(1);
  random_->PushValue(0);
  game().HandleDayOver(21);
  // Only the type "3" trap is spent. The other stays waiting, since without the trap building no
  // catches are drawn that day. Once a guard trap springs, the visit still ends with the box
  // untouched.
  EXPECT_EQ(data().trapDataList, (BrelkCountList{{"3", 0}, {"1", 2}}));
  EXPECT_TRUE(data().robberData.stoledDic.empty());
  EXPECT_EQ(data().bigBoxItemCountList[0].bValue, 16);
}

// --- announcements and the first winter ------------------------------------------------------

TEST_F(TimeTest, SeasonAnnouncementsEveryFifteenDaysUpToDay127) {
  int boxes = 0;
  game().hooks.showMessageOneBtn = [&](const std::string&, const std::string&) { ++boxes; };
  for (int d : {14, 15, 16, 30, 120, 135}) {
    data().robberData.lastData = d;  // keep the robber away
    game().HandleDayOver(d);
  }
  // Days 15, 30 and 120 announce; 14 and 16 are not multiples of 15, and 135 lies past the limit.
  EXPECT_EQ(boxes, 3);
}

TEST_F(TimeTest, SurvivingTheFirstWinterIsRecorded) {
  game().HandleDayOver(45);  // ends in winter
  EXPECT_FALSE(game().HasEvent("developer2"));
  game().HandleDayOver(60);  // spring again
  EXPECT_TRUE(game().HasEvent("developer2"));

  NewGame();
  game().seasonOffset = 2;  // a save started in autumn meets spring on day 30
  game().HandleDayOver(30);
  EXPECT_TRUE(game().HasEvent("developer2"));

  NewGame();
  // Day 61 is no season boundary, so the record must not depend on the exact day of the change. A
  // test for equality with day 60 would miss such a save.
  game().HandleDayOver(61);  // a late save catches up
  EXPECT_TRUE(game().HasEvent("developer2"));
}

// --- weather -----------------------------------------------------------------------------------

struct WeatherCase {
  int day;
  int temp;
};

class WeatherTest : public TimeTest, public ::testing::WithParamInterface<WeatherCase> {};

TEST_P(WeatherTest, TheYearOfASpringSave) {
  game().seasonOffset = 0;
  // The year repeats after 60 days, and days 30 apart have the same value with the sign turned: 47
  // on day 21 and -47 on day 51.
  EXPECT_EQ(game().GetEnviromentTempp(GetParam().day), GetParam().temp);
}

INSTANTIATE_TEST_SUITE_P(Year, WeatherTest,
                         ::testing::Values(WeatherCase{0, -12}, WeatherCase{15, 12},
                                           WeatherCase{21, 47}, WeatherCase{22, 49},
                                           WeatherCase{24, 47}, WeatherCase{30, 12},
                                           WeatherCase{45, -12}, WeatherCase{51, -47},
                                           WeatherCase{54, -47}, WeatherCase{60, -12}));

TEST_F(TimeTest, AutumnSavesStartHalfAYearOn) {
  game().seasonOffset = 2;
  // Two seasons of offset move the curve by 30 days, so day 21 has the weather of day 51 in a
  // spring save.
  EXPECT_EQ(game().GetEnviromentTempp(21), -47);
}

TEST_F(TimeTest, SleepingAtHomeInWinterIsMild) {
  SetClock(50, 6);
  bool sleeping = false;
  // The hook is asked on each call, so changing the flag changes the next result without setting
  // it again. While the bed is shown at home in winter, a fixed 10 replaces the outside value; in
  // summer the flag has no such effect.
  game().hooks.isBedShown = [&] { return sleeping; };
  EXPECT_LT(game().GetEnviromentTempp(50), 0);
  sleeping = true;
  EXPECT_EQ(game().GetEnviromentTempp(50), 10);
  SetClock(20, 6);
  EXPECT_GT(game().GetEnviromentTempp(20), 10);  // only in winter
}
