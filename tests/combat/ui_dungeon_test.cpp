// The dungeon screen through the scene: what each room shows, the grid and its taps, the seller,
// the key, the rope slider and leaving.
#include "combat/ui_dungeon.h"

#include "combat_fixture.h"
#include "core/detial.h"
#include "core/state_preview.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"

namespace combat_test {
namespace {

// Starts every test inside dungeon type 0, on floor 1 in room 1, with the screen up. The tests
// drive both sides, pressing buttons in the scene and calling the rule class directly, and then
// check that the other side has followed.
class UIDungeonTest : public CombatTest {
 protected:
  void SetUp() override {
    // The base must come first: it loads the dungeon tables, installs the combat screens and
    // starts the game that ComeDungeon works on.
    CombatTest::SetUp();
    dungeon().ComeDungeon(0);
  }
  // The first filled cell of the dungeon grid.
  UIItem* Cell() {
    // Gives null both when the grid is missing and when no cell is filled, so callers check the
    // result before they tap it.
    platform::Node* grid = probe::Find(top(), "UIRoot/UIDungeon/Grid");
    if (!grid) return nullptr;
    for (size_t i = 0; i < grid->childCount(); ++i) {
      platform::Node* n = grid->GetChild(i);
      auto* item = n->GetComponent<UIItem>();
      if (n->activeSelf() && item && !item->id.empty()) return item;
    }
    return nullptr;
  }
  // Taps a bag stack as the bag's own cell would.
  void TapBag(const std::string& id) {
    // The cell is built anew from the count at that moment, so tapping in a loop follows the bag
    // as it shrinks. ItemBelong::Bag marks the stack as coming from the bag and not from the
    // room's grid.
    UIItem* cell = UICtrl::Instance().GetUIItem();
    cell->Init(id, BagCount(id), ItemBelong::Bag, false);
    cell->OnTap();
  }
};

// The way down and the rope stay hidden because the new bag holds neither a key nor a rope.
TEST_F(UIDungeonTest, EnteringShowsTheFloorLineAndOnlyTheMoves) {
  ASSERT_TRUE(IsShown("UIDungeon"));
  EXPECT_EQ(TextOf("UIDungeon/Tip"), "You step into the dungeon. It is dark all around.");
  EXPECT_EQ(TextOf("UIDungeon/FloorLine/Numbers/Layer"), "Floor 1");
  EXPECT_EQ(TextOf("UIDungeon/FloorLine/Numbers/RoomCount"), "Rooms: 1");
  EXPECT_EQ(TextOf("UIDungeon/FloorLine/Numbers/Deepest"), "Deepest: 1");
  EXPECT_FALSE(IsShown("UIDungeon/Grid"));
  EXPECT_TRUE(IsShown("UIDungeon/MoveButtons/SearchBtn"));
  EXPECT_TRUE(IsShown("UIDungeon/MoveButtons/SneakBtn"));
  EXPECT_FALSE(IsShown("UIDungeon/MoveButtons/DownStairBtn"));
  EXPECT_FALSE(IsShown("UIDungeon/MoveButtons/RopeBtn"));
  EXPECT_FALSE(IsShown("UIDungeon/RoomButtons/ActBtn"));
}

TEST_F(UIDungeonTest, TakingTheKeyShowsTheWayDown) {
  // The move enters the 45th room, where the battle and treasure odds have sunk to zero, and
  // without a key in the bag such a room holds the key.
  dungeon().roomCount = 44;
  Draws({0.9f, 0.9f, 0.9f, 0.0f});  // no battle, no treasure, any event, then the floor's key
  ASSERT_TRUE(Press("UIDungeon/MoveButtons/SneakBtn"));
  ASSERT_EQ(dungeon().state, DungeonUIState::DungeonGetKey);
  EXPECT_EQ(TextOf("UIDungeon/Tip"), "You found a key. It opens the way to the next floor.");
  UIItem* key = Cell();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->id, "dungeonKey");
  key->OnTap();
  EXPECT_EQ(BagCount("dungeonKey"), 1);
  ASSERT_TRUE(IsShown("UIDungeon/MoveButtons/DownStairBtn"));
  // The two hours spent on the move have to run out before the next button can be pressed.
  WaitAll();
  ASSERT_TRUE(Press("UIDungeon/MoveButtons/DownStairBtn"));
  EXPECT_EQ(TextOf("UIDungeon/FloorLine/Numbers/Layer"), "Floor 2");
  EXPECT_EQ(TextOf("UIDungeon/FloorLine/Numbers/Deepest"), "Deepest: 2");
  // Going down used up the key, so floor 2 needs one of its own.
  EXPECT_FALSE(IsShown("UIDungeon/MoveButtons/DownStairBtn"));
}

TEST_F(UIDungeonTest, TreasureMovesToTheBagAndBagStacksCanBeLeftBehind) {
  // This early on the floor, searching has odds of just under 0.6 for a battle and 0.4 for
  // treasure, so 0.9 misses the first and 0.0 hits the second.
  Draws({0.9f, 0.0f, 0.0f, 0.0f});  // no battle, treasure: 2 wood
  ASSERT_TRUE(Press("UIDungeon/MoveButtons/SearchBtn"));
  ASSERT_EQ(dungeon().state, DungeonUIState::DungeonReward);
  EXPECT_EQ(TextOf("UIDungeon/Tip"), "You found some treasure!");
  ASSERT_TRUE(IsShown("UIDungeon/RoomButtons/GetAllBtn"));
  WaitAll();  // the waiting screen is modal
  ASSERT_TRUE(Press("UIDungeon/RoomButtons/GetAllBtn"));
  EXPECT_EQ(BagCount("wood"), 2);
  EXPECT_TRUE(dungeon().itemDic.empty());
  TapBag("wood");  // the whole stack goes into the room
  EXPECT_EQ(BagCount("wood"), 0);
  EXPECT_EQ(dungeon().itemDic.at("wood"), 2);
}

TEST_F(UIDungeonTest, ASellerTakesAndGivesBackOnePieceATap) {
  Bag("wood", 30);
  // Picks the first seller, the gem dealer. GetRandomSeller updates the screen itself, so no
  // UpdateUI call is needed before the tip is read.
  random_->PushInt(0);
  dungeon().GetRandomSeller();
  EXPECT_EQ(TextOf("UIDungeon/Tip"), "Gem dealer\nWant Gem? Put your goods here to trade.");
  // With nothing offered the deal button cannot be pressed.
  EXPECT_FALSE(probe::Find(top(), "UIRoot/UIDungeon/RoomButtons/DealBtn")
                   ->GetComponent<platform::Button>()
                   ->interactable());
  // Wood counts 10 apiece and is taken at three quarters of its value, so 14 pieces are the fewest
  // that buy a gem: 13 come to 97.5, which falls short. Taking one back below therefore undoes the
  // offer.
  for (int i = 0; i < 14; ++i) TapBag("wood");
  EXPECT_EQ(BagCount("wood"), 16);
  EXPECT_EQ(TextOf("UIDungeon/Tip"), "Gem dealer\nThat gets you 1 Gem.");  // 140 x 0.75 = 105
  UIItem* offered = Cell();
  ASSERT_NE(offered, nullptr);
  // The mark tells an offered piece from treasure: tapping it returns one piece to the bag.
  EXPECT_EQ(offered->itemBelong, ItemBelong::DungeonTrade);
  offered->OnTap();
  EXPECT_EQ(BagCount("wood"), 17);
  EXPECT_EQ(TextOf("UIDungeon/Tip"), "Gem dealer\nThat's not enough. Offer a bit more.");
  TapBag("wood");
  ASSERT_TRUE(Press("UIDungeon/RoomButtons/DealBtn"));
  EXPECT_EQ(TextOf("UIDungeon/Tip"), "Deal done. Gem dealer leaves happy.");
  ASSERT_TRUE(Press("UIDungeon/RoomButtons/GetAllBtn"));
  EXPECT_EQ(BagCount("gem"), 1);
  // Of 30 wood, 14 were offered, one came back and was offered again, and the deal kept all 14.
  EXPECT_EQ(BagCount("wood"), 16);
}

TEST_F(UIDungeonTest, TheRopeSliderChoosesTheFloorAndTheGoButtonClimbsDown) {
  game().SetDungeonDeepset(0, 12);
  Bag("dungeonRope", 1);
  dungeon().roomCount = 1;
  // The record and the rope were set behind the screen's back, so it is redrawn by hand to bring
  // up the rope button.
  UIDungeon::Instance().UpdateUI();
  ASSERT_TRUE(Press("UIDungeon/MoveButtons/RopeBtn"));
  EXPECT_EQ(TextOf("UIDungeon/Tip"), "Climb down the rope to floor 12");
  auto* slider =
      probe::Find(top(), "UIRoot/UIDungeon/RopeArea/RopeSlider")->GetComponent<platform::Slider>();
  // The range runs from the floor below the present one, 1 + 1, to the deepest floor reached, and
  // the slider starts at the deep end.
  EXPECT_EQ(slider->minValue(), 2);
  EXPECT_EQ(slider->maxValue(), 12);
  slider->SetValue(7);
  EXPECT_EQ(TextOf("UIDungeon/Tip"), "Climb down the rope to floor 7");
  ASSERT_TRUE(Press("UIDungeon/RopeArea/RopeGoBtn"));
  // Checked without WaitAll: the new floor and the spent rope show at once, before the hours of
  // the climb have passed.
  EXPECT_EQ(TextOf("UIDungeon/FloorLine/Numbers/Layer"), "Floor 7");
  EXPECT_FALSE(IsShown("UIDungeon/RopeArea"));
  EXPECT_EQ(BagCount("dungeonRope"), 0);
}

// Beside the rope's hours, the states at the bottom: what the climb down leaves.
TEST_F(UIDungeonTest, TheRopeShowsItsHoursAndTheStatesAtTheBottom) {
  game().SetDungeonDeepset(0, 40);
  Bag("dungeonRope", 1);
  SetState("full", 30);
  UIDungeon::Instance().UpdateUI();
  ASSERT_TRUE(Press("UIDungeon/MoveButtons/RopeBtn"));
  // The climb takes one hour for every two floors, rounded down: 39 floors make 19 hours, and the
  // 2 floors down to floor 3 make one.
  EXPECT_EQ(dungeon().RopeHours(), 19);  // floor 1 to 40
  // Run before the climb, from the same states the label was drawn from. The result is used twice,
  // for the label's text and for the states really left at the end.
  const StatePreview::Result preview = StatePreview::Run(19);
  auto* label =
      probe::Find(top(), "UIRoot/UIDungeon/RopeArea/RopePreview")->GetComponent<platform::Text>();
  EXPECT_EQ(label->text(),
            GlobalFunction::Instance().HoursText(19) + "\n" + StatePreview::Text(preview));
  auto* slider =
      probe::Find(top(), "UIRoot/UIDungeon/RopeArea/RopeSlider")->GetComponent<platform::Slider>();
  slider->SetValue(3);  // one hour: no preview, the hours alone
  EXPECT_EQ(label->text(), GlobalFunction::Instance().HoursText(1));
  // Back to floor 40, because the preview holds for the 19-hour climb and not for the one-hour
  // one.
  slider->SetValue(40);
  ASSERT_TRUE(Press("UIDungeon/RopeArea/RopeGoBtn"));
  // The states change as the hours pass, so they can be compared only after the wait is over.
  WaitAll();
  EXPECT_EQ(data().playerStateAmountDic, preview.states);
}

TEST_F(UIDungeonTest, TheTrapAndTheWayHomeAreRoomActions) {
  // A second roll below 0.5 springs the trap, and a damage roll of 1.0 gives floor 1's highest
  // damage, 10, which takes hp from 100 to 90.
  Draws({0.1f, 0.1f, 1.0f});  // gem, it springs, the worst on floor 1
  dungeon().ActTrap();
  EXPECT_EQ(TextOf("UIDungeon/Tip"), "Some Gem lies on the floor... It looks like a trap.");
  EXPECT_EQ(TextOf("UIDungeon/RoomButtons/ActBtn"), "Pick up");
  ASSERT_TRUE(Press("UIDungeon/RoomButtons/ActBtn"));
  EXPECT_EQ(TextOf("UIDungeon/Tip"), "The trap springs! You take 10 damage.");
  EXPECT_EQ(State("hp"), 90);
  // The same button acts on whatever state the room is in. The state is set directly here, so
  // UpdateUI has to show the button for it before the press.
  dungeon().state = DungeonUIState::DungeonHome;
  UIDungeon::Instance().UpdateUI();
  ASSERT_TRUE(Press("UIDungeon/RoomButtons/ActBtn"));
  EXPECT_FALSE(IsShown("UIDungeon"));
  EXPECT_FALSE(dungeon().inDungeon);
  EXPECT_EQ(game().curPlaceId, "home");
}

TEST_F(UIDungeonTest, AReturnScrollLeavesTheDungeonButNotABattle) {
  // Two scrolls, so that the counts tell a refused use (still 2) from a single successful one (1).
  Bag("scroll", 2);
  Fight(Monster("rat"));
  HandleClickItem("scroll", ItemUseSource::Bag, 1);
  EXPECT_TRUE(dungeon().inDungeon);
  EXPECT_EQ(BagCount("scroll"), 2);
  // Ends the fight without running away, which would have drawn a new room; the same click now
  // goes through.
  battle().ReleaseBattle();
  HandleClickItem("scroll", ItemUseSource::Bag, 1);
  EXPECT_FALSE(dungeon().inDungeon);
  EXPECT_FALSE(IsShown("UIDungeon"));
  EXPECT_EQ(game().curPlaceId, "home");
  EXPECT_EQ(BagCount("scroll"), 1);
}

}  // namespace
}  // namespace combat_test
