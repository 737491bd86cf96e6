// GameManager: time passing. Every action's hours go through UseTime -> AddTime; every midnight
// crossed runs HandleDayOver. The order of the steps in both is part of the game's rules.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/core_events.h"
#include "core/game_manager.h"
#include "core/rounding.h"
#include "core/state_step.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "data/value_text.h"
#include "platform/app_context.h"
#include "platform/log.h"

namespace {

constexpr int kSeasonCircle = 15;
constexpr float kNightBegin = 22;
constexpr float kNightEnd = 2;
constexpr float kDelayMul = 0.5f;
constexpr int kPobberDay = 10;
constexpr float kStole = 0.3f;
constexpr int kStoleMaxKinds = 6;  // the robber carries at most this many item kinds
constexpr const char* kSeasons[4] = {"spring", "summer", "autumn", "winter"};

platform::IRandom& Random() {
  return platform::AppContext::Current().random();
}

bool IsFoodType(const std::string& type) {
  return type == "food" || type == "cooked" || type == "met";
}

}  // namespace

template <class Fn>
void GameManager::ForEachCountPiece(std::string_view text, Fn&& fn) {
  core::ForEachCountPiece(text, std::forward<Fn>(fn));
}

// The game's own states as the state steps see them: every change goes through
// PlayerStateChange (its clamps, the death check and the state event).
class GameManager::LiveStates {
 public:
  explicit LiveStates(GameManager& game) : game_(game) {}
  int Amount(std::string_view key) const { return game_.GetPlayerStateAmount(key); }
  void Change(std::string_view key, float value, bool isNegative) {
    game_.PlayerStateChange(key, value, isNegative);
  }
  float* Find(std::string_view key) {
    auto& states = game_.playerData.playerStateAmountDic;
    auto it = states.find(key);
    return it == states.end() ? nullptr : &it->second;
  }
  int Max(std::string_view key) const { return game_.GetMaxState(key); }
  const core::StateDic& states() const { return game_.playerData.playerStateAmountDic; }

 private:
  GameManager& game_;
};

// --- UseTime -----------------------------------------------------------------------------------

double GameManager::GetShowTime(float timeNeed) {
  double t = static_cast<double>(timeNeed) * kDelayMul;
  if (t > 5) t = std::log(t - 5) + 5;
  return t;
}

void GameManager::UseTime(float timeNeed, std::function<void()> callBack, std::string actionDesc) {
  if (!(timeNeed > 0)) {
    if (timeNeed != 0) platform::log::Warn("UseTime with {} hours: no time passes", timeNeed);
    if (callBack) callBack();
    return;
  }
  // A wait that ends after another game was brought up (a reload while it showed) belongs to
  // the game that is gone: neither its hours nor its result reach the new one.
  auto continuation = [this, timeNeed, serial = gameSerial_, callBack = std::move(callBack)] {
    if (serial != gameSerial_) {
      platform::log::Info("an action of {} hours ended after the game was reloaded", timeNeed);
      return;
    }
    AddTime(timeNeed);
    if (callBack && !isDeath) callBack();
  };
  double t = GetShowTime(timeNeed);
  if (t < 1 || !hooks.showWaiting) {
    continuation();
  } else {
    hooks.showWaiting(t, actionDesc, std::move(continuation));
  }
}

// --- AddTime -----------------------------------------------------------------------------------

void GameManager::AddTime(float timeNeed) {
  // 1. Record the step.
  platform::log::Debug("添加时间： {} 当前时间：{}", timeNeed, hour);
  ++timeStepDepth_;
  const int manage = GetSkillLevel("manage");

  // 2. Night hours, judged by the starting hour only.
  const float start = hour;
  const float night = GetTimeInNight(start, start + timeNeed);

  // 3. The clock; every midnight crossed ends a day.
  hour = start + timeNeed;
  while (hour >= 24) {
    hour -= 24;
    HandleDayOver(day);
    day += 1;
  }

  // 4.-11. The player states: equipment, temperature, frost, exhaustion, heat, hunger and
  // thirst, nights away, sanity. A copy of the equipment list: state changes publish events
  // whose handlers may rebuild the equipment cache.
  equipScratch_ = playerData.GetEquipList();
  core::StateStepInput step;
  step.hours = timeNeed;
  step.night = night;
  step.weather = WeatherAt(day, curPlaceId, curSeason);
  step.atHome = curPlaceId == "home";
  step.equip = &equipScratch_;
  LiveStates live(*this);
  core::RunStateStep(live, step);

  // 12. Cooldowns.
  for (auto& [id, left] : playerData.coolDownDic) {
    left -= timeNeed;
    if (left <= 0) left = 0;
    if (id == "shit" && hooks.showBuildingRedPoint) hooks.showBuildingRedPoint("toilet", left == 0);
  }

  // 13. Trade offers close.
  const int tradeHours = core::RoundHalfEven(timeNeed);
  bool tradeClosed = false;
  auto& trades = playerData.tradeDic;
  for (auto it = trades.begin(); it != trades.end();) {
    it->second -= tradeHours;
    if (it->second < 1) {
      it = trades.erase(it);
      tradeClosed = true;
    } else {
      ++it;
    }
  }
  if (tradeClosed && hooks.showTradeRedPoint) hooks.showTradeRedPoint();

  // 14. Crops and brews grow, except in winter.
  if (curSeason != "winter") {
    auto& db = DBManager::Instance();
    const float seasonMul = curSeason == "spring" ? 2.0f : 1.0f;
    const int cropGrowth =
        core::RoundHalfEven(timeNeed * seasonMul * static_cast<float>(manage + 1));
    for (auto& slot : playerData.cropDataList) {
      slot.bValue += cropGrowth;
      const CropData* crop = db.GetCropData(slot.bKey);
      if (crop && slot.bValue >= crop->timemax && hooks.showBuildingRedPoint) {
        hooks.showBuildingRedPoint("farm", true);
      }
    }
    const int alcoGrowth = core::RoundHalfEven(timeNeed * static_cast<float>(manage + 1));
    for (auto& slot : playerData.alcoDataList) {
      slot.bValue += alcoGrowth;
      const AlcoData* alco = db.GetAlcoData(slot.bKey);
      if (alco && slot.bValue >= alco->timemax && hooks.showBuildingRedPoint) {
        hooks.showBuildingRedPoint("alco", true);
      }
    }
  }

  // 15. Death check, then tell the screens the states and the clock changed.
  isDeath = CheckDeath();
  --timeStepDepth_;
  PushEvent(core::events::StateChange());
  PushEvent(core::events::TimeChange());
}

void GameManager::SanityDrift() {
  LiveStates live(*this);
  core::RunSanityDrift(live);
}

// --- HandleDayOver -----------------------------------------------------------------------------

void GameManager::HandleDayOver(int endingDay) {
  const int manage = GetSkillLevel("manage");
  // 1. Places regrow their resources.
  RegrowPlaces();
  // 2. The marsh-gas tank rots its contents into fertilizer.
  GrowMarshGasTank(manage);
  // 3. The well fills.
  if (HasBuilding("well")) {
    playerData.wellWaterAmount += WellDailyFill();
    if (hooks.refreshWellTitle) hooks.refreshWellTitle();
  }
  // 4. The traps catch.
  if (HasBuilding("trap")) DrawTrapCatches();
  // 5. New trade offers: every other day, or daily with the beacon.
  if (endingDay % 2 == 0 || HasScience("beacon")) DrawNewTrades(endingDay);
  // 6. The season of the day that ends (so the change shows one day after the boundary).
  curSeason = GetSeason(endingDay);
  // 7. A robber may come.
  CheckRobbery(endingDay);
  // 8. Season announcement.
  if (endingDay >= 15 && endingDay <= 127 && endingDay % kSeasonCircle == 0) {
    auto& loc = Localization::Instance();
    UIServices::ShowMessageOneBtn(loc.GetString(curSeason + "_tip"), loc.GetString("btn_ok"));
  }
  // 9. The first winter is survived.
  if (endingDay >= 16 && endingDay <= 60 && endingDay % kSeasonCircle == 0 &&
      curSeason == "spring") {
    AddEvent("developer2");
    platform::log::Info("熬过了第一个冬季，哦吼");
  }
  // 10. A game past day 60 counts the first winter as survived even if the day was missed.
  if (endingDay > 60 && !HasEvent("developer2")) AddEvent("developer2");
}

int GameManager::WellDailyFill() const {
  return (GetBuindingLevel("well") + 3) * (GetSkillLevel("manage") + 1);
}

float GameManager::TrapDailyChance(const TrapData& trap) const {
  return trap.chance * (static_cast<float>(GetScienceLevel("trapChance")) * 0.5f + 1.0f);
}

void GameManager::RegrowPlaces() {
  auto& db = DBManager::Instance();
  for (auto& [placeId, data] : playerData.placeDataDic) {
    for (auto& res : data.resList) {
      const PlaceResourceData* record = db.GetPlaceResourceData(res.bKey);
      if (!record) continue;
      res.bValue +=
          GetResCircle(res.bValue, static_cast<float>(record->initamount), record->circle);
    }
    for (auto& mst : data.mstList) {
      float balanced = static_cast<float>(db.GetPlaceMstBalancedAmount(placeId, mst.bKey));
      mst.bValue += GetMstCircle(mst.bValue, balanced, 1);
    }
  }
}

void GameManager::GrowMarshGasTank(int manage) {
  auto& tank = playerData.marshGasTank;
  for (size_t i = tank.thingsList.size(); i-- > 0;) {
    tank.thingsList[i].bValue -= 1;
    tank.fertilizerCount += manage + 1;
    if (tank.thingsList[i].bValue < 1) tank.thingsList.erase(tank.thingsList.begin() + i);
  }
}

void GameManager::DrawTrapCatches() {
  auto& db = DBManager::Instance();
  auto& random = Random();
  for (auto& slot : playerData.trapDataList) {
    if (slot.bValue != 2) continue;
    const TrapData* trap = db.GetTrapData(slot.bKey);
    if (!trap) continue;
    if (!(random.Value() < TrapDailyChance(*trap))) continue;
    int kinds = 0;
    ForEachCountPiece(trap->itemget, [&](std::string_view, int) { ++kinds; });
    if (kinds == 2) {
      slot.bValue = random.Value() > 0.5f ? 0 : 1;
    } else if (kinds == 1) {
      slot.bValue = 0;
    }
    if (slot.bValue != 2 && hooks.showBuildingRedPoint) hooks.showBuildingRedPoint("trap", true);
  }
}

void GameManager::DrawNewTrades(int endingDay) {
  const auto& rows = DBManager::Instance().GetTradeDataArray();
  auto eligible = [&](const TradeData& row) {
    return row.type != "upgrade" && (row.season == "0" || row.season == curSeason);
  };
  // The draw repeats until it meets an offer of the season; without any there is nothing to draw.
  if (std::none_of(rows.begin(), rows.end(), eligible)) {
    platform::log::Warn("no trade offer for season {}", curSeason);
    return;
  }
  auto& random = Random();
  const int attempts = HasScience("beacon_2") ? 3 : 2;
  for (int i = 0; i < attempts; ++i) {
    const TradeData* row = nullptr;
    do {
      int index = random.Range(0, static_cast<int>(rows.size()));
      row = (index >= 0 && static_cast<size_t>(index) < rows.size()) ? &rows[index] : nullptr;
    } while (!row || !eligible(*row));
    if ((row->day != 0 && row->day < endingDay) || playerData.tradeDic.contains(row->id)) continue;
    playerData.tradeDic[row->id] = row->time;
    if (hooks.showTradeRedPoint) hooks.showTradeRedPoint();
    platform::log::Debug("添加贸易，哈哈哈 {}", row->name);
  }
}

void GameManager::CheckRobbery(int endingDay) {
  auto& random = Random();
  auto& robber = playerData.robberData;
  const float r = static_cast<float>(GetScienceLevel("lockUpdate"));
  const float f = std::pow(0.9f, static_cast<float>(GetScienceLevel("securityBox")));
  const float u1 = random.Value();
  const float u2 = random.Value();
  if (!(static_cast<float>(kPobberDay) + r + 3 * u1 - 3 * u2 <
        static_cast<float>(endingDay - robber.lastData))) {
    return;
  }
  robber.lastData = endingDay;
  if (curPlaceId == "home") return;

  // Guard traps spring on the robber.
  auto& db = DBManager::Instance();
  bool sprang = false;
  for (auto& slot : playerData.trapDataList) {
    if (slot.bValue != 2) continue;
    const TrapData* trap = db.GetTrapData(slot.bKey);
    if (!trap || valuetext::IsNone(trap->science)) continue;
    slot.bValue = 0;
    sprang = true;
    if (hooks.showBuildingRedPoint) hooks.showBuildingRedPoint("trap", true);
  }
  if (sprang) {
    Note(Localization::Instance().GetString("journal_robber_trapped"));
    return;
  }

  // The robber takes a little of every kind of food in the big box.
  const BrelkCountList box = playerData.bigBoxItemCountList;
  const auto& items = db.ItemDataDic();
  BrelkCountList taken;
  for (const auto& entry : box) {
    auto item = items.find(entry.bKey);
    if (item == items.end() || !item->second || !IsFoodType(item->second->type)) continue;
    const float u = random.Value();
    const int n =
        core::RoundHalfEven((u + 0.5f) * f * kStole * std::sqrt(static_cast<float>(entry.bValue)));
    if (n >= 1 && static_cast<int>(robber.stoledDic.size()) < kStoleMaxKinds) {
      robber.stoledDic[entry.bKey] += n;
      UseItem(entry.bKey, n, ItemUseSource::Box);
      taken.emplace_back(entry.bKey, n);
    }
  }
  if (!taken.empty())
    Note(Localization::Instance().Format("journal_robbed", Journal::ItemsText(taken)));
}

// --- seasons and weather -----------------------------------------------------------------------

int GameManager::SeasonIndex(std::string_view season) {
  for (int i = 0; i < 4; ++i) {
    if (season == kSeasons[i]) return i;
  }
  return -1;
}

std::string GameManager::GetSeason(int forDay) {
  int n = (seasonOffset + forDay / kSeasonCircle) % 4;
  if (n < 0) n += 4;
  seasonNumber = n;
  nextSeason = GetNextSeason(n);
  return kSeasons[n];
}

std::string GameManager::GetNextSeason(int number) {
  if (number < 0 || number > 3) return "";
  return kSeasons[(number + 1) % 4];
}

int GameManager::GetEnviromentTempp(int forDay) const {
  return EnviromentTemppIn(forDay, curSeason);
}

int GameManager::WeatherAt(int forDay, const std::string& placeId, std::string_view season) const {
  const PlaceData* place = DBManager::Instance().GetPlaceData(placeId);
  return EnviromentTemppIn(forDay, season) + (place ? place->temp : 0);
}

const char* GameManager::SeasonOfDay(int forDay) const {
  int n = (seasonOffset + forDay / kSeasonCircle) % 4;
  if (n < 0) n += 4;
  return kSeasons[n];
}

int GameManager::EnviromentTemppIn(int forDay, std::string_view season) const {
  if (season == "winter" && hooks.isBedShown && hooks.isBedShown()) return 10;
  const float pi = 3.1415927f;
  const float b = std::sin(
      (static_cast<float>(seasonOffset * kSeasonCircle) - 7.5f + static_cast<float>(forDay)) * pi /
      30.0f);
  const float b4 = b * b * b * b;
  const int temp = static_cast<int>(b > 0 ? b4 * 50.0f : b4 * -50.0f);
  platform::log::Debug("temp :{}", temp);
  return temp;
}

int GameManager::GetMaxTimeCanUse() const {
  return std::min(GetPlayerStateAmount("full"), GetPlayerStateAmount("moist")) - 1;
}

bool GameManager::IsInNight(float time) {
  return time > kNightBegin || time < kNightEnd;
}

float GameManager::GetTimeInNight(float from, float to) {
  if (!IsInNight(std::fmod(from, 24.0f))) return 0;
  float night = 0.1f;
  for (float h = from; h <= to; h += 0.1f) night += 0.1f;
  return night;
}

float GameManager::GetResCircle(float amount, float balancedAmount, float speed) const {
  float a = GetMstCircle(amount, balancedAmount, speed);
  if (curSeason == "spring") return a * 5.0f;
  if (curSeason == "autumn") return a * 0.5f;
  if (curSeason == "winter") return 0;
  return a;
}

float GameManager::GetMstCircle(float amount, float balancedAmount, float speed) {
  if (speed == 0) speed = 1;
  // A population without a balance does not grow (and must not divide by zero).
  if (!(balancedAmount > 0)) return 0;
  if (balancedAmount < amount) return 0;
  if (amount > balancedAmount / 2) return (balancedAmount - amount) * speed / balancedAmount;
  return speed * amount / balancedAmount + 0.1f;
}
