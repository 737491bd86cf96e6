#pragma once
// What a facility rule answers: it went ahead, or why not. `tip` is the text the player is shown
// (empty when the refusal is silent, as when every slot is busy) for `tipSeconds`.
#include <string>

struct RuleOutcome {
  bool ok = true;
  std::string tip;
  float tipSeconds = 1;

  static RuleOutcome Done() { return {}; }
  static RuleOutcome No(std::string why = "", float seconds = 1) {
    return RuleOutcome{false, std::move(why), seconds};
  }
  explicit operator bool() const { return ok; }
};
