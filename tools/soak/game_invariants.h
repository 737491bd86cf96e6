#pragma once
// What must hold for the running game after any input, any load and any import: the checks the
// soak player runs after every input, and the archive-text fuzz target and the robustness tests
// run after every read. Each returns one line per broken rule ("" lines never), so a failing run
// can print all of them at once.
//
//   std::vector<std::string> broken = gamecheck::CheckState(GameManager::Instance(), {});
//   std::vector<std::string> lost = gamecheck::CheckArchiveRoundTrip();
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_hooks.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "persistence/archive_manager.h"

namespace gamecheck {

struct Options {
  // The bag may hold more stacks than its size only when a text put them there (an import).
  bool bagWithinSize = true;
  // Only play keeps every count above 0 and every id known: most section readers take a text as
  // it is (the bag and the big box are the exceptions, and are always checked).
  bool fromPlay = true;
};

namespace detail {

inline void Add(std::vector<std::string>& out, std::string line) {
  out.push_back(std::move(line));
}

inline bool Finite(float v) {
  return std::isfinite(v);
}

template <class List>
void CheckStacks(const List& list, const char* where, std::vector<std::string>& out) {
  const DBManager& db = DBManager::Instance();
  for (const auto& entry : list) {
    if (entry.bValue <= 0) {
      Add(out,
          std::string(where) + ": " + entry.bKey + " has count " + std::to_string(entry.bValue));
    }
    if (!db.GetItemData(entry.bKey)) Add(out, std::string(where) + ": unknown item " + entry.bKey);
  }
}

inline void CheckWeights(const BrelkWeightList& list, const std::string& where,
                         std::vector<std::string>& out) {
  for (const auto& entry : list) {
    if (!Finite(entry.bValue)) Add(out, where + ": " + entry.bKey + " is not finite");
  }
}

}  // namespace detail

// The rules every state of a game in play keeps.
inline std::vector<std::string> CheckState(const GameManager& gm, const Options& options) {
  using detail::Add;
  std::vector<std::string> out;
  const PlayerData& data = gm.playerData;
  const DBManager& db = DBManager::Instance();

  if (options.bagWithinSize && static_cast<int>(data.bagItemCountList.size()) > gm.bagSize) {
    Add(out, "bag holds " + std::to_string(data.bagItemCountList.size()) + " stacks, size " +
                 std::to_string(gm.bagSize));
  }
  if (options.bagWithinSize && static_cast<int>(data.bigBoxItemCountList.size()) > gm.bigBoxSize) {
    Add(out, "big box holds " + std::to_string(data.bigBoxItemCountList.size()) + " stacks, size " +
                 std::to_string(gm.bigBoxSize));
  }
  detail::CheckStacks(data.bagItemCountList, "bag", out);
  detail::CheckStacks(data.bigBoxItemCountList, "big box", out);

  if (options.fromPlay) {
    for (const auto& [id, amount] : data.robberData.stoledDic) {
      if (amount <= 0) Add(out, "stolen " + id + " has count " + std::to_string(amount));
      if (!db.GetItemData(id)) Add(out, "stolen: unknown item " + id);
    }
    for (const auto& [slot, item] : data.equipDic) {
      if (item.bValue <= 0)
        Add(out, "equipped " + item.bKey + " has count " + std::to_string(item.bValue));
      if (!db.GetItemData(item.bKey)) Add(out, "equipped: unknown item " + item.bKey);
    }
    for (const auto* kv :
         {&data.cookerData.material1KV, &data.cookerData.material2KV, &data.cookerData.finishKV}) {
      if (kv->bKey == "0") continue;
      if (kv->bValue <= 0)
        Add(out, "cooker " + kv->bKey + " has count " + std::to_string(kv->bValue));
      if (!db.GetItemData(kv->bKey)) Add(out, "cooker: unknown item " + kv->bKey);
    }
  }

  for (const auto& [id, amount] : data.playerStateAmountDic) {
    if (!detail::Finite(amount)) Add(out, "state " + id + " is not finite");
  }
  for (const auto& [id, hours] : data.coolDownDic) {
    if (!detail::Finite(hours)) Add(out, "cooldown " + id + " is not finite");
  }
  if (!detail::Finite(gm.hour) || (options.fromPlay && (gm.hour < 0 || gm.hour >= 24))) {
    Add(out, "hour " + std::to_string(gm.hour) + " is outside 0..24");
  }
  for (const auto& [place, contents] : data.placeDataDic) {
    detail::CheckWeights(contents.resList, "place " + place + " resources", out);
    detail::CheckWeights(contents.mstList, "place " + place + " monsters", out);
    detail::CheckWeights(contents.thingsList, "place " + place + " things", out);
  }

  if (!options.fromPlay) return out;
  for (const std::string& id : data.placeList) {
    if (!db.GetPlaceData(id)) Add(out, "open place " + id + " is not in the tables");
  }
  for (const auto& [id, level] : data.buildingUpdateDic) {
    if (!db.GetBuildingData(id)) Add(out, "building " + id + " is not in the tables");
  }
  for (const std::string& id : data.scienceList) {
    if (!db.GetScienceTableData(id)) Add(out, "research " + id + " is not in the tables");
  }
  for (const auto& [id, level] : data.skillDic) {
    if (!db.GetSkillData(id)) Add(out, "skill " + id + " is not in the tables");
  }
  for (const auto& [id, hours] : data.tradeDic) {
    if (!db.GetTradeData(id)) Add(out, "trade " + id + " is not in the tables");
  }
  for (const auto& [id, wear] : data.durableDic) {
    if (!db.GetItemData(id)) Add(out, "wear of unknown item " + id);
  }
  for (const auto& slot : data.trapDataList) {
    if (!db.GetTrapData(slot.bKey)) Add(out, "trap " + slot.bKey + " is not in the tables");
  }
  for (const auto& slot : data.cropDataList) {
    if (!db.GetCropData(slot.bKey)) Add(out, "crop " + slot.bKey + " is not in the tables");
  }
  for (const auto& slot : data.alcoDataList) {
    if (!db.GetAlcoData(slot.bKey)) Add(out, "brew " + slot.bKey + " is not in the tables");
  }
  for (const std::string& id : data.itemHandbookIdList) {
    if (!db.GetItemData(id)) Add(out, "item handbook: unknown item " + id);
  }
  for (const std::string& id : data.mstHandbookIdList) {
    if (!db.GetMstData(id)) Add(out, "monster handbook: unknown monster " + id);
  }
  for (const std::string* weapon : {&data.weapon1, &data.weapon2}) {
    if (*weapon != PlayerData::kNoWeapon && !db.GetItemData(*weapon)) {
      Add(out, "default weapon " + *weapon + " is not in the tables");
    }
  }
  return out;
}

namespace detail {

// Reals go through the text rounded (states to 1 decimal, monsters and things to 2).
inline bool Near(float a, float b, float step) {
  if (a == b) return true;
  return std::fabs(a - b) <= step * 0.5f + std::fabs(a) * 1e-6f + 1e-6f;
}

inline void CompareWeights(const BrelkWeightList& a, const BrelkWeightList& b, float step,
                           const std::string& where, std::vector<std::string>& out) {
  if (a.size() != b.size()) {
    Add(out,
        where + ": " + std::to_string(a.size()) + " entries became " + std::to_string(b.size()));
    return;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].bKey != b[i].bKey || !Near(a[i].bValue, b[i].bValue, step)) {
      Add(out, where + ": entry " + std::to_string(i) + " " + a[i].bKey + ":" +
                   std::to_string(a[i].bValue) + " became " + b[i].bKey + ":" +
                   std::to_string(b[i].bValue));
    }
  }
}

template <class T>
void Same(const T& a, const T& b, const char* what, std::vector<std::string>& out) {
  if (!(a == b)) Add(out, std::string(what) + " differs after reading the save text back");
}

}  // namespace detail

// Field by field: what the archive text carries of `a` came back in `b`. The seven-day gift is
// not part of the archive text, and the wear of the place contents is rounded as written.
inline std::vector<std::string> CompareArchived(const PlayerData& a, const PlayerData& b) {
  using detail::Same;
  std::vector<std::string> out;
  Same(a.generation, b.generation, "generation", out);
  Same(a.dungeonDeepsetList, b.dungeonDeepsetList, "deepest floors", out);
  Same(a.camp, b.camp, "camp", out);
  Same(a.buildingUpdateDic, b.buildingUpdateDic, "buildings", out);
  Same(a.scienceList, b.scienceList, "research", out);
  Same(a.eventList, b.eventList, "events", out);
  Same(a.placeList, b.placeList, "open places", out);
  Same(a.bagItemCountList, b.bagItemCountList, "bag", out);
  Same(a.bigBoxItemCountList, b.bigBoxItemCountList, "big box", out);
  Same(a.skillDic, b.skillDic, "skills", out);
  Same(a.trapDataList, b.trapDataList, "traps", out);
  Same(a.cropDataList, b.cropDataList, "crops", out);
  Same(a.alcoDataList, b.alcoDataList, "brews", out);
  Same(a.durableDic, b.durableDic, "wear", out);
  Same(a.equipDic, b.equipDic, "equipment", out);
  Same(a.wellWaterAmount, b.wellWaterAmount, "well", out);
  Same(a.toiletShitAmount, b.toiletShitAmount, "toilet", out);
  Same(a.cookerData, b.cookerData, "cooker", out);
  Same(a.robberData, b.robberData, "robber", out);
  Same(a.weapon1, b.weapon1, "weapon 1", out);
  Same(a.weapon2, b.weapon2, "weapon 2", out);
  Same(a.thiefBoolList, b.thiefBoolList, "thief flags", out);
  Same(a.itemHandbookIdList, b.itemHandbookIdList, "item handbook", out);
  Same(a.mstHandbookIdList, b.mstHandbookIdList, "monster handbook", out);
  if (std::find(a.eventList.begin(), a.eventList.end(), "tramp") == a.eventList.end()) {
    Same(a.trampValue, b.trampValue, "tramp value", out);
  }
  auto toilet = a.buildingUpdateDic.find("toilet");
  if (toilet != a.buildingUpdateDic.end() && toilet->second > 1)
    Same(a.marshGasTank, b.marshGasTank, "marsh-gas tank", out);

  // Offers at 0 hours are over and are not written.
  OrderedDic<std::string, int> openTrades;
  for (const auto& [id, hours] : a.tradeDic) {
    if (hours > 0) openTrades[id] = hours;
  }
  Same(openTrades, b.tradeDic, "market offers", out);

  if (a.playerStateAmountDic.size() != b.playerStateAmountDic.size()) {
    detail::Add(out, "player states: entry count changed");
  } else {
    auto ib = b.playerStateAmountDic.begin();
    for (const auto& [id, amount] : a.playerStateAmountDic) {
      if (id != ib->first || !detail::Near(amount, ib->second, 0.1f)) {
        detail::Add(out, "state " + id + " " + std::to_string(amount) + " became " + ib->first +
                             " " + std::to_string(ib->second));
      }
      ++ib;
    }
  }
  if (a.coolDownDic.size() != b.coolDownDic.size() && !a.coolDownDic.empty()) {
    detail::Add(out, "cooldowns: entry count changed");
  }
  for (const std::string& place : a.placeList) {
    const PlayerPlaceData* pa =
        a.placeDataDic.find(place) != a.placeDataDic.end() ? &a.placeDataDic.at(place) : nullptr;
    const PlayerPlaceData* pb =
        b.placeDataDic.find(place) != b.placeDataDic.end() ? &b.placeDataDic.at(place) : nullptr;
    if (!pa || !pb) {
      if (pa != pb) detail::Add(out, "place " + place + " contents appeared or went");
      continue;
    }
    if (pa->isNew != pb->isNew && !pa->isNew.empty())
      detail::Add(out, "place " + place + " flag changed");
    detail::CompareWeights(pa->resList, pb->resList, 0.f, "place " + place + " resources", out);
    detail::CompareWeights(pa->mstList, pb->mstList, 0.01f, "place " + place + " monsters", out);
    detail::CompareWeights(pa->thingsList, pb->thingsList, 0.01f, "place " + place + " things",
                           out);
  }
  return out;
}

// Writes the running game as its archive text, reads the text back as the settings screen's
// import would, and checks that nothing was lost; then puts the game back exactly as it was (the
// import starts a fresh record and would otherwise reset screens, dungeons and the draws).
// The screens' hooks are silenced while the copy is read.
inline std::vector<std::string> CheckArchiveRoundTrip() {
  GameManager& gm = GameManager::Instance();
  ArchiveManager& archive = ArchiveManager::Instance();

  const std::string text = archive.GetGameArchiveString();
  // What a read overwrites, kept to be put back.
  PlayerData keptData = gm.playerData;
  const int day = gm.day, seasonOffset = gm.seasonOffset, seasonNumber = gm.seasonNumber;
  const float hour = gm.hour;
  const std::string curSeason = gm.curSeason, nextSeason = gm.nextSeason;
  const int sizes[] = {gm.bagSize, gm.bigBoxSize, gm.trapSize, gm.cropSize, gm.alcoSize};
  const bool isDeath = gm.isDeath;
  GameHooks hooks = std::move(gm.hooks);
  gm.hooks = GameHooks{};

  archive.ReadGameArchive(text);
  std::vector<std::string> out = CompareArchived(keptData, gm.playerData);
  if (gm.day != day || gm.hour != hour || gm.seasonOffset != seasonOffset) {
    out.push_back("time " + std::to_string(day) + "," + std::to_string(hour) + "," +
                  std::to_string(seasonOffset) + " became " + std::to_string(gm.day) + "," +
                  std::to_string(gm.hour) + "," + std::to_string(gm.seasonOffset));
  }
  const std::string again = archive.GetGameArchiveString();
  if (again != text)
    out.push_back("the save text changed on reading it back:\n  " + text + "\n  " + again);
  for (const std::string& problem : archive.lastLoadProblems()) {
    out.push_back("reading the game's own save text reported: " + problem);
  }

  gm.playerData = std::move(keptData);
  gm.day = day;
  gm.hour = hour;
  gm.seasonOffset = seasonOffset;
  gm.seasonNumber = seasonNumber;
  gm.curSeason = curSeason;
  gm.nextSeason = nextSeason;
  gm.bagSize = sizes[0];
  gm.bigBoxSize = sizes[1];
  gm.trapSize = sizes[2];
  gm.cropSize = sizes[3];
  gm.alcoSize = sizes[4];
  gm.isDeath = isDeath;
  gm.hooks = std::move(hooks);
  return out;
}

}  // namespace gamecheck
