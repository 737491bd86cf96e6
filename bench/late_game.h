#pragma once
// A game as a player has it after a long play, on the shipped tables and texts, with the start-up
// wiring in place: the main screen shown with a full bag, every building built, research done, a
// big box of 24 stacks, every place open and the character alive and hungry enough that the hourly
// step has work to do. The benchmarks of what players feel run on it.
#include <functional>
#include <string>

#include "bootstrap/game_bootstrap.h"
#include "core/bag.h"
#include "core/game_manager.h"
#include "core/state_step.h"
#include "core/ui_item.h"
#include "data/db_manager.h"
#include "data/u_const.h"
#include "facilities/studio.h"
#include "facilities/ui_big_box.h"
#include "platform/app_context.h"
#include "platform/log.h"

namespace bench {

class LateGame {
 public:
  // `bagStacks` above the bag's 16 cells is an over-full bag (a save from a larger bag): the
  // largest canvas the main screen draws. `more` adds to the game before it comes up (a bigger
  // box, the stories under way, for a fuller save).
  explicit LateGame(bool manualClock = true, int bagStacks = 40,
                    const std::function<void(PlayerData&)>& more = {})
      : context_(platform::AppContext::Options{manualClock, 1, true}) {
    platform::log::Init(false);
    std::string problem;
    ok_ = GameBootstrap::Prepare(&problem);
    if (!ok_) return;
    auto& gm = GameManager::Instance();
    auto& db = DBManager::Instance();
    gm.BringUpGame([&](PlayerData& d) {
      d.generation = 4;
      d.camp = "1";
      d.playerStateAmountDic = LivingStates();
      d.dungeonDeepsetList = {9, 6, 3, 12, 2, 5};
      for (const auto& b : db.GetBuildingDataArray()) d.buildingUpdateDic[b.id] = 2;
      for (const auto& s : db.GetScienceTableDataArray()) d.scienceList.push_back(s.id);
      int n = 0;
      for (const auto& [key, item] : db.ItemDataDic()) {
        const std::string id(key);
        if (n < bagStacks)
          d.bagItemCountList.emplace_back(id, 1 + n % 9);
        else if (n >= 40 && n < 64)
          d.bigBoxItemCountList.emplace_back(id, 5 + n % 30);
        if (n < 150) d.itemHandbookIdList.push_back(id);
        ++n;
      }
      for (const auto& t : db.GetTrapDataArray())
        d.trapDataList.emplace_back(std::to_string(t.id), 2);
      for (const auto& c : db.GetCropDataArray())
        d.cropDataList.emplace_back(std::to_string(c.id), 40);
      for (const auto& a : db.GetAlcoDataArray())
        d.alcoDataList.emplace_back(std::to_string(a.id), 12);
      for (const auto& s : db.GetSkillDataArray()) d.skillDic[s.id] = 3;
      d.coolDownDic = {{"shit", 3.5f}, {"shower", 11.f}};
      gm.day = 214;
      gm.hour = 9;
      gm.seasonOffset = 2;
      if (more) more(d);
    });
    for (const auto& place : db.GetPlaceDataArray()) gm.AddNewPlace(place.id);
    gm.InitDefaultTradeData();
  }
  bool ok() const { return ok_; }
  platform::AppContext& context() { return context_; }
  platform::Scene& scene() { return context_.scene(); }

  void ShowWorkshop() { Studio::Instance().Show(UConst::StudioType_Make); }
  void ShowBigBox() { UIBigBox::Instance().Show(); }

  // The path of the k-th bag cell.
  static std::string BagCell(size_t k) {
    return "UIRoot/UIMain/Bag/Grid/UIItem#" + std::to_string(k);
  }
  // The late game's states: alive, neither starving nor frozen, so an hour never meets death.
  static core::StateDic LivingStates() {
    return {{"temp", -2.5f}, {"full", 61.5f}, {"moist", 44.f},
            {"hp", 88.f},    {"ps", 73.1f},   {"san", 59.f}};
  }
  // The same living character at 9 in the morning: an hour step meets neither death nor midnight.
  static void ResetLivingHour() {
    auto& gm = GameManager::Instance();
    gm.hour = 9;
    gm.playerData.playerStateAmountDic = LivingStates();
  }

  size_t bagStacks() const { return GameManager::Instance().playerData.bagItemCountList.size(); }

 private:
  platform::AppContext context_;
  bool ok_ = false;
};

}  // namespace bench
