#pragma once
// The home fixture with the production tables of tests/fixtures/production (cooker, farm,
// brewery, traps, well, toilet), their texts, the home hooks installed and a scripted random
// source.
#include <memory>
#include <string>
#include <vector>

#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "facilities/home_hooks.h"
#include "home_fixture.h"
#include "platform/random.h"

namespace home_test {

class ProductionTest : public HomeTest {
 protected:
  const char* Tables() const override { return "production"; }

  void SetUp() override {
    HomeTest::SetUp();
    auto random = std::make_unique<platform::ScriptedRandom>(7);
    random_ = random.get();
    context_.SetRandom(std::move(random));
    auto& loc = Localization::Instance();
    for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
             {"cooker_tip", "Put in two ingredients."},
             {"cooker_btn", "Cook"},
             {"formula_btn", "Recipes"},
             {"harvest", "Collect"},
             {"handle", "Start"},
             {"type", "Kind"},
             {"farm_tip", "Plant seeds."},
             {"farm_tip_spring", " Twice as fast in spring."},
             {"farm_tip_winter", " Nothing grows in winter."},
             {"alco_tip", "Brewing takes time."},
             {"alco_tip_winter", "Too cold to brew."},
             {"timeDesc_farm", "Grow time"},
             {"timeDesc_alco", "Brew time"},
             {"trap_tip", "Set traps."},
             {"trap", "Trap"},
             {"trap_bait", "Trap"},
             {"trap_rate", "Catch rate"},
             {"trap_set", "Set trap"},
             {"or", " / "},
             {"well_level", "Well level: {0}"},
             {"well_day_prodection", "Water per day: {0}"},
             {"well_winter_tip", "The well is frozen."},
             {"shit_btn", "Relieve"},
             {"shower_btn", "Shower"},
             {"toilet_winter_tip", "A hot shower burns wood."},
         }) {
      loc.SetText(key, text);
    }
    InstallHomeHooks();
  }

  // Taps a bag stack the way the bag grid's cell would.
  void TapBagStack(const std::string& id) {
    UIItem* cell = UICtrl::Instance().GetUIItem();
    cell->Init(id, game().GetItemCount(id, true), ItemBelong::Bag, false);
    cell->OnTap();  // a pooled cell is not on screen, so tap it directly
    UICtrl::Instance().Recycle(cell->node());
  }
  // Taps the item cell under `path` (a slot group holding one cell).
  ::testing::AssertionResult TapCell(const std::string& path) { return Press(path + "/UIItem"); }

  // Fills the bag with one stack of a different filler kind per free cell.
  void FillBag() {
    for (int i = 0; game().GetBagEmptyCount() > 0; ++i) Bag("filler" + std::to_string(i), 1);
  }
  void Season(const std::string& season) { game().curSeason = season; }
  void Learn(const std::string& science) { data().scienceList.push_back(science); }
  void Skill(const std::string& id, int level) { data().skillDic[id] = level; }

  platform::ScriptedRandom* random_ = nullptr;
};

}  // namespace home_test
