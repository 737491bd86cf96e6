// The tramp's running total and the pastor's two services through the rewarded advertisement.
#include "story/tramp_rules.h"
#include "story/ui_pastor.h"
#include "story/ui_tramp.h"
#include "story_fixture.h"

namespace {

using story_test::Items;
using story_test::StoryTest;

// WorldHooks opens the screen by the quest name "tramp", the same route the story takes, so a
// broken hook fails these tests too.
class TrampTest : public StoryTest {
 protected:
  UITramp& ui() { return UITramp::Instance(); }
  void Open() { WorldHooks::Instance().openQuest("tramp"); }
  // Touches a bag stack: one unit moves into the offer.
  void Offer(const std::string& id, int times) {
    // A separate tap per unit matters because one touch moves one unit. Three stews need three
    // taps, unlike screens that take a whole stack.
    for (int i = 0; i < times; ++i) Tap(id);
  }
};

struct OfferCase {
  Items offer;
  int value;
  bool noFood;
};

class TrampValueTest : public TrampTest, public ::testing::WithParamInterface<OfferCase> {};

// Bread 6, stew (cooked) 10, juice a drink of 3, wood not food.
TEST_P(TrampValueTest, FoodWorth) {
  const TrampRules::Offer offer = TrampRules::CheckValue(GetParam().offer, 0);
  EXPECT_EQ(offer.value, GetParam().value);
  EXPECT_EQ(offer.noFood, GetParam().noFood);
}

// The drink's value is halved after multiplying by the count, then rounded down: two juices give 2
// * 3 / 2 = 3 and one gives 3 / 2 = 1. Bread and stew make 2 * 6 + 10 = 22, and the five wood add
// nothing. Wood beside real food leaves noFood false, while wood alone or an empty offer sets it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrampValueTest,
    ::testing::Values(OfferCase{{{"juice", 2}}, 3, false}, OfferCase{{{"juice", 1}}, 1, false},
                      OfferCase{{{"bread", 2}, {"stew", 1}, {"wood", 5}}, 22, false},
                      OfferCase{{{"wood", 5}}, 0, true}, OfferCase{{}, 0, true}));

TEST_F(TrampTest, ReachingFiftyShowsTheWayToTown) {
  // Neither part reaches 50 alone: the saved 25 and the offered 30 have to be added, giving 55.
  data().trampValue = 25;
  Bag("stew", 3);  // worth 30
  Open();
  EXPECT_EQ(TextOf("UITramp/Title"), "Tramp");
  EXPECT_EQ(TextOf("UITramp/Dialog"), "Food, please");
  EXPECT_EQ(TextOf("UITramp/ActBtn"), "Back");
  Offer("stew", 3);
  EXPECT_EQ(BagCount("stew"), 0);
  EXPECT_EQ(ui().itemDic(), (Items{{"stew", 3}}));
  // The thanks appear while the stew is merely laid out. The saved total is checked after the
  // button press, which is what hands the food over.
  EXPECT_EQ(TextOf("UITramp/Dialog"), "Thank you so much");
  EXPECT_EQ(TextOf("UITramp/ActBtn"), "Give");
  ASSERT_TRUE(Press("UITramp/ActBtn"));
  EXPECT_EQ(data().trampValue, 55);
  EXPECT_EQ(TextOf("UITramp/Dialog"), "Let me show you the way");
  EXPECT_FALSE(IsShown("UITramp/Grid"));
  // The same button now has a second job: it closes the screen, enters the town and records the
  // event.
  ASSERT_TRUE(Press("UITramp/ActBtn"));
  EXPECT_FALSE(ui().IsShow());
  EXPECT_EQ(PlaceEntries("town"), 1);
  EXPECT_TRUE(HasEvent("tramp"));
}

TEST_F(TrampTest, ASmallGiftAddsUpAndEarnsTheStatedThanks) {
  Bag("bread", 2);  // worth 12
  Open();
  Offer("bread", 2);
  EXPECT_EQ(TextOf("UITramp/Dialog"), "A little more");
  ASSERT_TRUE(Press("UITramp/ActBtn"));
  // 12 is below 50, so the gift is saved and the reply names a reward instead of showing the way.
  EXPECT_EQ(data().trampValue, 12);
  EXPECT_EQ(TextOf("UITramp/Dialog"), "Thanks (Sanity +3)");
  ASSERT_TRUE(Press("UITramp/ActBtn"));
  // The sanity is checked after the closing press. 53 is the stated 3 on top of a starting 50.
  EXPECT_FLOAT_EQ(data().playerStateAmountDic["san"], 53);
  EXPECT_FALSE(ui().IsShow());
  // The event must stay unrecorded here, because the tramp still has to be met again to finish the
  // story.
  EXPECT_FALSE(HasEvent("tramp"));

  // The next visit starts from the saved total.
  Bag("bread", 7);  // 42 more reaches 54
  Open();
  // Seven bread are worth 42, short of 50 alone. The full thanks therefore prove that the 12 from
  // the first visit was counted.
  Offer("bread", 7);
  EXPECT_EQ(TextOf("UITramp/Dialog"), "Thank you so much");
}

TEST_F(TrampTest, NonFoodOnlyLeavesAndAsksBeforeDroppingIt) {
  Bag("wood", 3);
  Open();
  Offer("wood", 2);
  // Wood may be laid out although it is worth nothing, so 3 - 2 = 1 stays in the bag.
  EXPECT_EQ(BagCount("wood"), 1);
  EXPECT_EQ(TextOf("UITramp/Dialog"), "Not food");
  EXPECT_EQ(TextOf("UITramp/ActBtn"), "Back");
  // A touch on the offer gives one back.
  Tap("wood", ItemBelong::Tramp, 2);
  EXPECT_EQ(BagCount("wood"), 2);
  EXPECT_EQ(ui().itemDic(), (Items{{"wood", 1}}));
  // With wood still in the offer, Back raises a question, and the screen is checked as closed
  // after the OK.
  ASSERT_TRUE(Press("UITramp/ActBtn"));
  EXPECT_EQ(box().content(), "Leave the items behind?");
  box().OnOkBtnPress();
  EXPECT_FALSE(ui().IsShow());
  EXPECT_EQ(data().trampValue, 0);
}

// --- the pastor ----------------------------------------------------------------------------------

class PastorTest : public StoryTest {
 protected:
  UIPastor& ui() { return UIPastor::Instance(); }
  // This is the same tap as the tramp's Offer, but here it marks a weapon and moves nothing out of
  // the bag.
  void Choose(const std::string& id) { Tap(id); }
};

TEST_F(PastorTest, RepairsAWornMagicWeaponAfterTheAd) {
  Bag("magicStaff", 1);
  // An entry in durableDic marks a weapon as worn. Repairing erases the entry instead of writing a
  // full value, which is why the checks below use contains.
  data().durableDic["magicStaff"] = 7;
  WorldHooks::Instance().openPastor();
  EXPECT_EQ(TextOf("UIPastor/Title"), "[Pastor]");
  EXPECT_EQ(TextOf("UIPastor/Dialog"), "Peace");
  // The action button stays hidden until a service is picked, as there is nothing yet to act on.
  EXPECT_FALSE(IsShown("UIPastor/Buttons/ActBtn"));
  ASSERT_TRUE(Press("UIPastor/Buttons/RepairBtn"));
  EXPECT_EQ(TextOf("UIPastor/Dialog"), "Give me the weapon. (ad)");
  Choose("magicStaff");
  EXPECT_EQ(ui().weaponId(), "magicStaff");
  EXPECT_EQ(BagCount("magicStaff"), 1);  // it stays in the bag
  ASSERT_TRUE(Press("UIPastor/Buttons/ActBtn"));
  EXPECT_EQ(adsShown_, 1);
  EXPECT_TRUE(data().durableDic.contains("magicStaff"));  // not before the reward
  // Pressing the action button requests the ad. The repair itself waits for the reward, so the
  // worn entry is checked on both sides of this call.
  GrantAd();
  EXPECT_FALSE(data().durableDic.contains("magicStaff"));
  EXPECT_EQ(LastTip(), "Repaired");
  EXPECT_TRUE(ui().weaponId().empty());
  ASSERT_TRUE(Press("UIPastor/BackBtn"));
  EXPECT_TRUE(ui().IsShow());  // back to the normal view
  ASSERT_TRUE(Press("UIPastor/BackBtn"));
  EXPECT_FALSE(ui().IsShow());
}

TEST_F(PastorTest, RefusesOtherWeaponsAndWeaponsWithoutWear) {
  Bag("sword", 1);
  Bag("magicStaff", 1);
  // The sword is worn too, so its refusal comes from its kind and not from a lack of wear.
  data().durableDic["sword"] = 3;
  // Having the magicTable entry changes the pastor's line, even at level 0.
  data().buildingUpdateDic["magicTable"] = 0;
  WorldHooks::Instance().openPastor();
  ASSERT_TRUE(Press("UIPastor/Buttons/RepairBtn"));
  EXPECT_EQ(TextOf("UIPastor/Dialog"), "You know magic. (ad)");
  Choose("sword");
  EXPECT_EQ(LastTip(), "Magic weapons only");
  EXPECT_TRUE(ui().weaponId().empty());
  Choose("magicStaff");
  // The press goes through, but the missing wear is noticed before an ad is requested, so the
  // player does not watch one for nothing.
  ASSERT_TRUE(Press("UIPastor/Buttons/ActBtn"));
  EXPECT_EQ(LastTip(), "Nothing to repair");
  EXPECT_EQ(adsShown_, 0);
}

TEST_F(PastorTest, HealsFullyAfterTheAd) {
  WorldHooks::Instance().openPastor();
  ASSERT_TRUE(Press("UIPastor/Buttons/TreatBtn"));
  EXPECT_EQ(TextOf("UIPastor/Dialog"), "Let me pray. (ad)");
  ASSERT_TRUE(Press("UIPastor/Buttons/ActBtn"));
  // Health is still 40 once the ad has been requested. The reward then raises it to the player's
  // maximum, not by a fixed amount.
  EXPECT_FLOAT_EQ(data().playerStateAmountDic["hp"], 40);
  GrantAd();
  EXPECT_FLOAT_EQ(data().playerStateAmountDic["hp"], static_cast<float>(game().GetMaxState("hp")));
  EXPECT_EQ(LastTip(), "Healed");
}

}  // namespace
