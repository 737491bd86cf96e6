#pragma once
// The part of a time step that moves the player states: worn equipment, body temperature, frost,
// exhaustion, heat, hunger and thirst, nights away from home and the sanity drift (steps 4 to 11
// of GameManager::AddTime). The game runs it on its own states; the state preview runs the very
// same code on a copy, so what a screen announces is what the hours will do.
//
// A sheet is what the steps work on:
//   int Amount(key) const                     the state rounded up, 0 when absent
//   void Change(key, float value, bool isNegative)   the general change, with its clamps
//   float* Find(key)                          the raw value for the steps that set it directly
//   int Max(key) const                        the state's maximum
//   const StateDic& states() const            every state, for the sanity drift
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/ordered_dic.h"
#include "core/rounding.h"
#include "data/records.h"
#include "data/value_text.h"
#include "platform/log.h"

namespace core {

using StateDic = OrderedDic<std::string, float>;

// Walks the pieces of a count list text ("ps:2,hp:1") without building a list.
template <class Fn>
void ForEachCountPiece(std::string_view text, Fn&& fn) {
  if (valuetext::IsNone(text)) return;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string_view piece = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    std::string_view key, number;
    int value = 0;
    if (valuetext::SplitPiece(piece, key, number)) {
      if (valuetext::ParseInt(number, value)) {
        fn(key, value);
      } else {
        platform::log::Warn("bad number in list piece '{}'", piece);
      }
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

// The clamps of every state change: a missing key changes nothing (returns false), a value above
// `max` is cut to it, and sanity never stays below 0 whatever key changed.
inline bool ClampedStateChange(StateDic& states, std::string_view key, float value, bool isNegative,
                               float max) {
  auto it = states.find(key);
  if (it == states.end()) return false;
  float next = isNegative ? it->second - value : it->second + value;
  if (next > max) next = max;
  it->second = next;
  auto san = states.find("san");
  if (san != states.end() && san->second < 0) san->second = 0;
  return true;
}

inline int StateAmount(const StateDic& states, std::string_view key) {
  auto it = states.find(key);
  return it == states.end() ? 0 : CeilToInt(it->second);
}

// The temperature word of a body temperature.
inline const char* TempWord(int t) {
  if (t >= 31) return "veryHot";
  if (t >= 21) return "hot";
  if (t >= 11) return "warm";
  if (t >= -9) return "nice";
  if (t >= -19) return "cool";
  if (t >= -29) return "cold";
  return "veryCold";
}

// Why states like these kill ("health", "frozen", "hunger", "thirsty"), or nullptr when they do
// not. Health is looked at first. A state the character does not have cannot run out.
inline const char* DeathReasonOf(const StateDic& states) {
  auto exhausted = [&](std::string_view id) {
    return states.contains(id) && StateAmount(states, id) <= 0;
  };
  if (exhausted("hp")) {
    std::string_view word = TempWord(StateAmount(states, "temp"));
    bool cold = word == "cold" || word == "veryCold";
    return (StateAmount(states, "ps") == 0 && cold) ? "frozen" : "health";
  }
  if (exhausted("full")) return "hunger";
  if (exhausted("moist")) return "thirsty";
  return nullptr;
}

// What the state steps read besides the states.
struct StateStepInput {
  float hours = 0;
  float night = 0;  // night hours of the step, judged by its starting hour
  int weather = 0;  // outdoor temperature of the day the step ends in, plus the place's own
  bool atHome = true;
  const std::vector<const ItemData*>* equip = nullptr;  // the worn items
};

inline constexpr float kStepTempMul = 2;
inline constexpr float kStepSanDescPerHour = 3;

// Sanity follows how well the body is kept: the states against their maxima, once per step.
template <class Sheet>
void RunSanityDrift(Sheet& s) {
  const auto& states = s.states();
  if (!states.contains("san")) return;
  float sum = 0;
  float total = 0;
  const int tempMax = s.Max("temp");
  for (const auto& [key, value] : states) {
    sum += static_cast<float>(s.Max(key));
    int amount = CeilToInt(value);
    total += key == "temp" ? static_cast<float>(tempMax - 2 * std::abs(amount))
                           : static_cast<float>(amount);
  }
  if (sum <= 0) return;
  float change = (total / sum - 0.7f) * static_cast<float>(s.Max("san")) / 100.0f;
  s.Change("san", change, false);
}

template <class Sheet>
void RunStateStep(Sheet& s, const StateStepInput& in) {
  static const std::vector<const ItemData*> kNone;
  const auto& equip = in.equip ? *in.equip : kNone;
  const float timeNeed = in.hours;

  // 4. Worn equipment warms or cools and restores.
  int tempBuff = 0;
  for (const ItemData* item : equip) tempBuff += item->tempbuff;
  for (const ItemData* item : equip) {
    ForEachCountPiece(item->rec, [&](std::string_view state, int amount) {
      s.Change(state, timeNeed * static_cast<float>(amount), false);
    });
  }

  // 5. Body temperature drifts towards the weather of the (new) day at this place.
  const int target = in.weather + tempBuff;
  const int current = s.Amount("temp");
  float delta = target > current ? timeNeed * kStepTempMul : -timeNeed * kStepTempMul;
  if (delta < 0) {
    for (const ItemData* item : equip) {
      if (item->tempdownmul > 0) delta *= item->tempdownmul;
    }
  } else if (delta > 0) {
    for (const ItemData* item : equip) {
      if (item->tempupmul > 0) delta *= item->tempupmul;
    }
  }
  s.Change("temp", delta, false);
  if (delta > 0) {
    float* temp = s.Find("temp");
    if (temp && *temp > static_cast<float>(target)) *temp = static_cast<float>(target);
  }

  // 6. Frost costs stamina.
  int temp = s.Amount("temp");
  if (temp < -20) s.Change("ps", timeNeed * static_cast<float>(-temp - 20) / 10.0f, true);

  // 7. Stamina below zero is paid with health.
  int ps = s.Amount("ps");
  if (ps < 0) {
    s.Change("hp", static_cast<float>(ps), false);
    if (float* stamina = s.Find("ps")) *stamina = 0;
  }

  // 8. Heat costs hydration.
  temp = s.Amount("temp");
  if (temp > 20) s.Change("moist", timeNeed * static_cast<float>(temp - 20) / 10.0f, true);

  // 9. Hunger and thirst.
  s.Change("full", timeNeed, true);
  s.Change("moist", timeNeed, true);

  // 10. Nights away from home wear on the mind.
  if (!in.atHome) s.Change("san", kStepSanDescPerHour * in.night, true);

  // 11. Sanity drift.
  RunSanityDrift(s);
}

}  // namespace core
