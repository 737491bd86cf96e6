// Long runs through the combat screens with seeded draws: press any shown button of the dungeon,
// battle and loot screens (and now and then a bag stack or a grid cell) and check after every
// press that the run keeps its rules.
#include <functional>

#include "combat/ui_battle.h"
#include "combat/ui_dungeon.h"
#include "combat_fixture.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "world/ui_place_resource.h"

namespace combat_test {
namespace {

// Plays three seeded games of 1500 steps each, where a step is one random press followed by a
// check of the dungeon's rules. A step taps a filled cell, offers wood to a seller, or presses a
// button. Buttons and cells are gathered afresh from the scene each time, because the last press
// may have changed what is shown. A game that ends by death or by leaving the dungeon is replaced
// by a new one, so the steps go on.
class DungeonRunTest : public CombatTest {
 protected:
  // Every shown, pressable button under the combat screens and the loot screen.
  std::vector<platform::Button*> Buttons() {
    std::vector<platform::Button*> out;
    std::function<void(platform::Node&)> walk = [&](platform::Node& n) {
      if (!n.activeSelf()) return;
      // Nodes that carry a UIItem are left out even when they are buttons, since item cells are
      // picked through Cells instead.
      if (auto* b = n.GetComponent<platform::Button>();
          b && b->interactable() && !n.GetComponent<UIItem>())
        out.push_back(b);
      for (const auto& c : n.children()) walk(*c);
    };
    // The message box is walked too, so a box that has opened can be answered.
    for (const char* screen : {"UIDungeon", "UIBattle", "UIPlaceResource", "MessageBoxUI"}) {
      if (platform::Node* n = probe::Find(top(), std::string("UIRoot/") + screen)) walk(*n);
    }
    return out;
  }
  std::vector<UIItem*> Cells() {
    std::vector<UIItem*> out;
    std::function<void(platform::Node&)> walk = [&](platform::Node& n) {
      if (!n.activeSelf()) return;
      // An empty id marks a cell with nothing in it, which is not worth a tap.
      if (auto* item = n.GetComponent<UIItem>(); item && !item->id.empty()) out.push_back(item);
      for (const auto& c : n.children()) walk(*c);
    };
    for (const char* screen : {"UIDungeon", "UIPlaceResource"}) {
      if (platform::Node* n = probe::Find(top(), std::string("UIRoot/") + screen)) walk(*n);
    }
    return out;
  }
  void Gear() {
    Bag("sword", 3);
    Bag("gun", 1);
    Bag("bullet", 20);
    Bag("wand", 1);
    Bag("dungeonRope", 5);
    Bag("wood", 40);
    data().weapon1 = "sword";
    data().weapon2 = "gun";
  }
};

TEST_F(DungeonRunTest, SeededRunsKeepTheirRules) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    context_.SetRandom(std::make_unique<platform::SeededRandom>(seed));
    StartGame();
    Gear();
    dungeon().ComeDungeon(static_cast<int>(seed % 2));
    // The picks have their own generator, apart from the game's draws. Both start from the seed,
    // so a failure can be replayed from the seed and step it prints.
    platform::SeededRandom pick(seed * 77);
    int deepest = game().GetDungeonDeepset(dungeon().dungeonType);
    int battles = 0;
    for (int step = 0; step < 1500; ++step) {
      if (game().IsDeath() || !dungeon().inDungeon) {
        StartGame();
        Gear();
        dungeon().ComeDungeon(static_cast<int>(seed % 2));
        // The record is read again here because a new game need not reach the depth of the last
        // one, and the check below would then fail wrongly.
        deepest = game().GetDungeonDeepset(dungeon().dungeonType);
      }
      // Keep the character alive long enough to go deep.
      for (const char* s : {"full", "moist", "hp", "ps", "san"}) SetState(s, 100);
      // This counts steps that begin in a battle, so one long fight adds many.
      if (battle().inBattle) ++battles;
      auto cells = Cells();
      // The upper bound is exclusive, as the index draw on the next line needs, so this comes true
      // for one draw in four.
      if (!cells.empty() && pick.Range(0, 4) == 0) {
        cells[static_cast<size_t>(pick.Range(0, static_cast<int>(cells.size())))]->OnTap();
      } else if (dungeon().IsSeller() && pick.Range(0, 2) == 0) {
        UIItem* cell = UICtrl::Instance().GetUIItem();
        cell->Init("wood", BagCount("wood"), ItemBelong::Bag, false);
        if (BagCount("wood") > 0) cell->OnTap();
      } else {
        auto buttons = Buttons();
        ASSERT_FALSE(buttons.empty())
            << "seed " << seed << " step " << step << ": nothing to press";
        buttons[static_cast<size_t>(pick.Range(0, static_cast<int>(buttons.size())))]->Press();
      }
      loop().Advance(3);

      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      // A press may have led out of the dungeon. The rules below hold only inside it, and the next
      // step starts a new run.
      if (!dungeon().inDungeon) continue;
      const int layer = dungeon().GetDungeonLayer();
      EXPECT_GE(dungeon().stairCount, 1) << where;
      EXPECT_LE(dungeon().stairCount, layer) << where;
      EXPECT_GE(dungeon().roomCount, 0) << where;
      const int now = game().GetDungeonDeepset(dungeon().dungeonType);
      EXPECT_GE(now, deepest) << where;
      EXPECT_GE(now, dungeon().stairCount) << where;
      deepest = now;
      for (const auto& [id, n] : dungeon().itemDic) EXPECT_GT(n, 0) << where << " " << id;
      for (const auto& e : data().bagItemCountList)
        EXPECT_GT(e.bValue, 0) << where << " " << e.bKey;
      // One screen at a time: the dungeon is hidden through a battle and its loot.
      const bool fighting = UIBattle::Instance().IsShow();
      const bool looting = UIPlaceResource::Instance().IsShow();
      EXPECT_EQ(fighting, battle().inBattle) << where;
      EXPECT_EQ(UIDungeon::Instance().IsShow(), !fighting && !looting) << where;
      // Expectations do not stop a test, so the first broken step ends it here before later steps
      // repeat the same failure.
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(battles, 0) << "seed " << seed << " never fought";
  }
}

}  // namespace
}  // namespace combat_test
