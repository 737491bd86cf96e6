/*
 * Works out the player states after an action by running the game's shared state step on a copy,
 * then turns the result into one line of text. Run applies the gains, moves a local clock forward,
 * runs the step and checks for death; Text formats the outcome, and Line joins the two for actions
 * long enough to deserve it. The game object is only read.
 */
#include "core/state_preview.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"

namespace {

// A copy of the states: the same clamps as PlayerStateChange, no events, no death handling.
class CopiedStates {
 public:
  // The states come in by value, so changes stay in this copy; the game is kept only for the
  // maxima.
  CopiedStates(const GameManager& game, core::StateDic states)
      : game_(game), states_(std::move(states)) {}
  int Amount(std::string_view key) const { return core::StateAmount(states_, key); }
  void Change(std::string_view key, float value, bool isNegative) {
    core::ClampedStateChange(states_, key, value, isNegative,
                             static_cast<float>(game_.GetMaxState(key)));
  }
  // Writing through this pointer bypasses the clamps of Change. It is null for a state the
  // character lacks.
  float* Find(std::string_view key) {
    auto it = states_.find(key);
    return it == states_.end() ? nullptr : &it->second;
  }
  int Max(std::string_view key) const { return game_.GetMaxState(key); }
  const core::StateDic& states() const { return states_; }
  core::StateDic& mutableStates() { return states_; }

 private:
  const GameManager& game_;
  core::StateDic states_;
};

constexpr const char* kBarOrder[] = {"full", "moist", "hp", "ps", "san", "temp"};

}  // namespace

namespace StatePreview {

Result Run(float hours, const BrelkCountList& gains, const std::string& placeId) {
  auto& game = GameManager::Instance();
  CopiedStates sheet(game, game.playerData.playerStateAmountDic);
  // Gains are capped before the hours pass. With a maximum of 100, "full" at 95 plus 20 becomes
  // 100, and 8 hours of hunger then leave 92, not 107.
  for (const auto& gain : gains) sheet.Change(gain.bKey, static_cast<float>(gain.bValue), false);

  // UseTime spends nothing for a step that is not positive.
  if (hours > 0) {
    // The clock as the step moves it: every midnight crossed ends a day, and the day-over leaves
    // the season of the day that ended.
    const float start = game.hour;
    float hour = start + hours;
    int day = game.day;
    std::string season = game.curSeason;
    // From 22:00, 30 hours make 52, then 28, then 4: two days later, with the season of the second
    // day that ended. The season is read before day moves on, and exactly 24 counts as the next
    // day's 0.
    while (hour >= 24) {
      hour -= 24;
      season = game.SeasonOfDay(day);
      day += 1;
    }
    const std::vector<const ItemData*> equip = game.playerData.GetEquipList();
    core::StateStepInput step;
    step.hours = hours;
    // Takes the unwrapped end, which may pass 24, not the wrapped hour from the loop.
    step.night = GameManager::GetTimeInNight(start, start + hours);
    const std::string& place = placeId.empty() ? game.curPlaceId : placeId;
    step.weather = game.WeatherAt(day, place, season);
    step.atHome = place == "home";
    // Points at the local list, which must outlive the step.
    step.equip = &equip;
    core::RunStateStep(sheet, step);
  }

  Result result;
  result.states = std::move(sheet.mutableStates());
  if (game.mode != "DEBUG") {
    if (const char* reason = core::DeathReasonOf(result.states)) {
      result.dies = true;
      result.reason = reason;
    }
  }
  return result;
}

bool Wanted(float hours) {
  return hours > 1;
}

std::string Text(const Result& result) {
  auto& loc = Localization::Instance();
  auto& fn = GlobalFunction::Instance();
  std::string states;
  for (const char* key : kBarOrder) {
    // A state the character lacks is left out, since Amount would show it as 0.
    if (!result.states.contains(key)) continue;
    if (!states.empty()) states += UConst::ListSeparator;
    states +=
        Localization::FormatText(loc.GetString("preview_state"),
                                 {fn.GetPlayerStateName(key), std::to_string(result.Amount(key))});
  }
  std::string line = loc.Format("preview_after", states);
  if (result.dies) {
    line += UConst::ListSeparator +
            Localization::FormatText(UConst::NotConform_Str, {loc.GetString("preview_dies")});
  }
  return line;
}

std::string Line(float hours, const BrelkCountList& gains, const std::string& placeId) {
  if (!Wanted(hours)) return {};
  return Text(Run(hours, gains, placeId));
}

}  // namespace StatePreview
