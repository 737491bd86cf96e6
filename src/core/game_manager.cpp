// GameManager: levels, lists of opened things, capacities and the bring-up of a game.
#include "core/game_manager.h"

#include <algorithm>

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/core_events.h"
#include "core/rounding.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/value_text.h"
#include "platform/app_context.h"
#include "platform/log.h"

namespace {

// Starting capacities. Research or building levels add to them in the Init...Size methods below,
// so a capacity is recomputed from its base and never accumulated.
constexpr int kBagBaseSize = 12;
constexpr int kBigBoxBaseSize = 16;
constexpr int kWaitMakeBaseSize = 2;
constexpr const char* kDefaultTrades =
    "wood:200,iron:200,part:200,wood_ads:200,water_ads:200,wheat_ads:200";

// Accepts exactly these four spellings. Any other text, such as "yes" or "1 ", counts as off.
bool IsOn(const std::string& v) {
  return v == "1" || v == "true" || v == "TRUE" || v == "True";
}

// Appends every key:number piece of a weight list text ("wolf:3,bear:1.5") to `out`.
void AppendWeightList(std::string_view text, BrelkWeightList& out) {
  for (std::string_view piece : valuetext::Split(text, ',')) {
    std::string_view key, number;
    // A piece that does not split into key and number is skipped silently. One whose number does
    // not parse is skipped with a warning, so a bad piece never costs the rest of the list.
    if (!valuetext::SplitPiece(piece, key, number)) continue;
    float value = 0;
    if (!valuetext::ParseFloat(number, value)) {
      platform::log::Warn("bad number in list piece '{}'", piece);
      continue;
    }
    out.emplace_back(std::string(key), value);
  }
}

}  // namespace

GameManager::GameManager() {
  // The application's debug switch decides whether the character can die.
  auto& context = platform::AppContext::Current();
  // Either key is enough to switch debug on. The config is read once, in the constructor; with
  // both keys off, `mode` keeps its "RELEASE" default.
  if (IsOn(context.Config("isDebug")) || IsOn(context.Config("debug"))) mode = "DEBUG";
}

void GameManager::PushEvent(std::string_view name) {
  BrelkEvent::EventManager::Instance().PushEvent(name, this);
}

// --- bring-up ----------------------------------------------------------------------------------

void GameManager::Start() {
  ++gameSerial_;
  playerData = PlayerData{};
  journal.Clear();
  isDeath = false;
  // Every save is made at home, so every game comes up there: the place of the last character
  // (a camp where it died) must not carry its name, temperature or night rules into this one.
  curPlaceId = "home";
  if (hooks.startGame) {
    hooks.startGame();
  } else {
    platform::log::Warn("no save slots are wired: the game waits for a slot to be brought up");
  }
}

void GameManager::BringUpGame(const std::function<void(PlayerData&)>& readSections) {
  // Raised before the old data goes, so that hours spent by an action of the previous game can be
  // told from those of this one.
  ++gameSerial_;
  playerData = PlayerData{};
  journal.Clear();
  isDeath = false;
  // Every save is made at home, so every game comes up there: the place of the last character
  // (a camp where it died) must not carry its name, temperature or night rules into this one.
  curPlaceId = "home";
  // The order from here on matters. The reader sets `day`, which the season is derived from, and
  // fills the research and building lists that the capacities count. The quest and screen hooks
  // run after that, so they see finished values.
  if (readSections) readSections(playerData);
  curSeason = GetSeason(day);
  InitAllSizes();
  if (hooks.updateQuests) hooks.updateQuests();
  if (hooks.showMainScreen) hooks.showMainScreen();
  if (hooks.releaseDungeonAndBattle) hooks.releaseDungeonAndBattle();
}

void GameManager::Note(const std::string& text) {
  if (gameSerial_ == 0) return;
  journal.Add(day, hour, text);
}

void GameManager::InitAllSizes() {
  InitBagSize();
  InitBigBoxSize();
  InitTrapSize();
  InitCropSize();
  InitAlcoSize();
}

// --- levels and lists --------------------------------------------------------------------------

int GameManager::GetSkillLevel(std::string_view id) const {
  // No entry means level 0, so callers need no separate check for a skill never learned.
  auto it = playerData.skillDic.find(id);
  return it == playerData.skillDic.end() ? 0 : it->second;
}

void GameManager::AddSkillLevel(const std::string& id, int addLevel) {
  // A skill not yet in the dictionary is created at 0 by operator[] and then raised, so the first
  // call with 1 gives level 1.
  playerData.skillDic[id] += addLevel;
  if (hooks.showSkillRedPoint) hooks.showSkillRedPoint(true);
}

int GameManager::GetBuindingLevel(std::string_view id) const {
  auto it = playerData.buildingUpdateDic.find(id);
  return it == playerData.buildingUpdateDic.end() ? 0 : it->second;
}

// Tests for the entry, not the level: a building stored with level 0 is present here although
// GetBuindingLevel also returns 0 for one that is absent.
bool GameManager::HasBuilding(std::string_view id) const {
  return playerData.buildingUpdateDic.contains(id);
}

void GameManager::AddBuildingLevel(const std::string& id) {
  auto it = playerData.buildingUpdateDic.find(id);
  if (it == playerData.buildingUpdateDic.end()) {
    playerData.buildingUpdateDic.emplace(id, 1);
  } else {
    it->second += 1;
  }
}

// Walks the science table rather than the player's list, so an id listed twice still counts once
// and an id without a table row does not count. With two researched rows of the type the level is
// 2.
int GameManager::GetScienceLevel(std::string_view type) const {
  const auto& list = playerData.scienceList;
  if (list.empty()) return 0;
  int n = 0;
  for (const auto& row : DBManager::Instance().GetScienceTableDataArray()) {
    if (row.type != type) continue;
    if (std::find(list.begin(), list.end(), row.id) != list.end()) ++n;
  }
  return n;
}

bool GameManager::HasScience(std::string_view scienceId) const {
  const auto& list = playerData.scienceList;
  return std::find(list.begin(), list.end(), scienceId) != list.end();
}

void GameManager::AddScience(const std::string& scienceId) {
  playerData.scienceList.push_back(scienceId);
  const ScienceTableData* row = DBManager::Instance().GetScienceTableData(scienceId);
  // The id must already be in `scienceList` here, because InitBagSize counts the researched rows
  // again. An id without a table row stays listed but changes no size.
  if (row && row->type == "bagSizeBonus") InitBagSize();
}

bool GameManager::HasEvent(std::string_view eventId) const {
  const auto& list = playerData.eventList;
  return std::find(list.begin(), list.end(), eventId) != list.end();
}

void GameManager::AddEvent(const std::string& eventId) {
  // Keeps each event id at most once, so repeating a call is harmless.
  if (!HasEvent(eventId)) playerData.eventList.push_back(eventId);
}

void GameManager::AddNewPlace(const std::string& placeId) {
  // A place opened again (a quest read twice, the tramp's way) gets fresh contents but keeps its
  // one entry: a second entry would list the place twice and save it twice.
  auto& list = playerData.placeList;
  if (std::find(list.begin(), list.end(), placeId) == list.end()) list.push_back(placeId);
  auto& db = DBManager::Instance();
  PlayerPlaceData data;
  data.isNew = "new";
  for (const PlaceResourceData* res : db.GetPlaceResourceDataList(placeId)) {
    data.resList.emplace_back(res->id, static_cast<float>(res->initamount));
  }
  // A place without a record is still stored below, with whatever resources were found and empty
  // monster and thing lists.
  if (const PlaceData* place = db.GetPlaceData(placeId)) {
    AppendWeightList(place->mst, data.mstList);
    AppendWeightList(place->things, data.thingsList);
  } else {
    platform::log::Warn("new place {} has no place record", placeId);
  }
  // Replaces the whole entry, so the amounts left over from an earlier opening are dropped.
  playerData.placeDataDic[placeId] = std::move(data);
}

void GameManager::PlaceChange(const std::string& id) {
  // Set before the event goes out, so that listeners asking for the current place get the new one.
  curPlaceId = id;
  PushEvent(core::events::PlaceChange());
  bool home = id == "home";
  UIServices::PlaySound(home ? "door_closed" : "door");
  // The robber screen opens only on arriving home, and only while something stolen is still
  // recorded.
  if (home && !playerData.robberData.stoledDic.empty() && hooks.openRobber) hooks.openRobber();
}

const PlaceData* GameManager::GetCurPlaceData() const {
  return DBManager::Instance().GetPlaceData(curPlaceId);
}

// An index outside the list reads as depth 1, and the setter ignores the same indexes instead of
// growing the list. The list must therefore already have an entry for a dungeon type before its
// depth can be kept.
int GameManager::GetDungeonDeepset(int dType) const {
  const auto& list = playerData.dungeonDeepsetList;
  if (dType < 0 || static_cast<size_t>(dType) >= list.size()) return 1;
  return list[dType];
}

void GameManager::SetDungeonDeepset(int dType, int deepset) {
  auto& list = playerData.dungeonDeepsetList;
  if (dType < 0 || static_cast<size_t>(dType) >= list.size()) return;
  list[dType] = deepset;
}

int GameManager::GetDurable(std::string_view id) const {
  auto it = playerData.durableDic.find(id);
  return it == playerData.durableDic.end() ? 0 : it->second;
}

// Records only that the day was claimed, with today's local date; no item is handed out here. A
// second claim logs an error and leaves the first date in place.
void GameManager::GetSevenDayGift(int giftDay) {
  if (playerData.sevenDayGiftDic.contains(giftDay)) {
    platform::log::Error("已经领了这一天的奖励：{}", giftDay);
    return;
  }
  platform::LocalDateTime today = platform::AppContext::Current().clock().Local();
  playerData.sevenDayGiftDic.emplace(giftDay, BrelkDate(today.day, today.month, today.year));
}

void GameManager::InitDefaultTradeData() {
  for (std::string_view piece : valuetext::Split(kDefaultTrades, ',')) {
    std::string_view key, number;
    int hours = 0;
    if (valuetext::SplitPiece(piece, key, number) && valuetext::ParseInt(number, hours)) {
      // Overwrites the entries named in the default text and leaves other trades in the dictionary
      // alone.
      playerData.tradeDic[std::string(key)] = hours;
    }
  }
}

int GameManager::GetTradeMaxAmount(const TradeData& tradeData) const {
  // Each researched "beaconMax" row adds half of the base, and each seller level adds one whole
  // multiple. With max 10, one row and seller level 2 this is 1.5 x 10 x 3 = 45.
  float mul = static_cast<float>(GetScienceLevel("beaconMax")) * 0.5f + 1.0f;
  float amount =
      mul * static_cast<float>(tradeData.max) * static_cast<float>(GetSkillLevel("seller") + 1);
  return core::RoundHalfEven(amount);
}

bool GameManager::AddItemToMarshGas(const std::string& id, int amount) {
  auto& things = playerData.marshGasTank.thingsList;
  for (auto& entry : things) {
    if (entry.bKey == id) {
      entry.bValue += amount;
      return true;
    }
  }
  // The limit is on different things, not on amounts: a full tank still takes more of an id it
  // already holds. False means that nothing was added.
  if (static_cast<int>(things.size()) >= MarshGasTank::kMaxThings) return false;
  things.emplace_back(id, amount);
  return true;
}

std::string GameManager::GetCurArchiveTitle() const {
  auto& loc = Localization::Instance();
  auto& gf = GlobalFunction::Instance();
  std::string title = "[" + gf.GetSeasonName(curSeason) + "]" +
                      loc.Format("season_day", day, gf.GetTimeDiplay(hour));
  // The generation prefix appears only from generation 1 on; a first life shows just season, day
  // and time.
  if (playerData.generation > 0) title = loc.Format("generation", playerData.generation) + title;
  return title;
}

bool GameManager::CheckRedPoint(std::string_view buildingId) const {
  auto& db = DBManager::Instance();
  // Farm and alco slots are ripe once their value reaches the record's `timemax`: with 48, a slot
  // at 48 raises the mark and one at 47 does not. Slots whose id has no record are skipped.
  if (buildingId == "farm") {
    for (const auto& slot : playerData.cropDataList) {
      const CropData* crop = db.GetCropData(slot.bKey);
      if (crop && slot.bValue >= crop->timemax) return true;
    }
    return false;
  }
  if (buildingId == "alco") {
    for (const auto& slot : playerData.alcoDataList) {
      const AlcoData* alco = db.GetAlcoData(slot.bKey);
      if (alco && slot.bValue >= alco->timemax) return true;
    }
    return false;
  }
  if (buildingId == "trap") {
    for (const auto& slot : playerData.trapDataList) {
      // For traps, any slot value other than 2 raises the mark; no table record is consulted.
      if (slot.bValue != 2) return true;
    }
    return false;
  }
  return false;
}

// --- capacities --------------------------------------------------------------------------------

void GameManager::InitBagSize() {
  // One slot per researched row: 12 + 3 rows = 15.
  bagSize = kBagBaseSize + GetScienceLevel("bagSizeBonus");
}

void GameManager::InitBigBoxSize() {
  // Four slots per building level, so level 2 gives 16 + 8 = 24. A missing building counts as
  // level 0 and leaves 16.
  bigBoxSize = kBigBoxBaseSize + 4 * GetBuindingLevel("bigBox");
}

void GameManager::InitTrapSize() {
  // Traps, crops and alco share the base of 2 and gain one slot per researched row of their own
  // type.
  trapSize = kWaitMakeBaseSize + GetScienceLevel("trapSizeBonus");
}

void GameManager::InitCropSize() {
  cropSize = kWaitMakeBaseSize + GetScienceLevel("farmSizeBonus");
}

void GameManager::InitAlcoSize() {
  alcoSize = kWaitMakeBaseSize + GetScienceLevel("alcoSizeBonus");
}
