#pragma once
// The soak player: a new game played with random but legal inputs, every rule checked after each
// input (see game_invariants.h). seasons_soak drives it from the command line; the robustness
// tests play short runs with it.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/localization.h"
#include "app/sound_manager.h"
#include "app/ui_manager.h"
#include "bootstrap/game_bootstrap.h"
#include "bootstrap/headless_game.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "game_invariants.h"
#include "persistence/archive_manager.h"
#include "persistence/archive_sections.h"
#include "platform/app_context.h"
#include "platform/clock.h"
#include "platform/save_store.h"
#include "platform/scene/components.h"

namespace soak {

struct Control {
  platform::Node* node;
  enum Kind { kButton, kToggle, kSlider, kDropdown } kind;
};

// Every control the player could touch now, in scene order.
inline void Collect(platform::Node& node, std::vector<Control>& out) {
  if (!node.activeInHierarchy()) return;
  if (auto* b = node.GetComponent<platform::Button>(); b && b->interactable()) {
    out.push_back({&node, Control::kButton});
  } else if (auto* t = node.GetComponent<platform::Toggle>(); t && t->interactable()) {
    out.push_back({&node, Control::kToggle});
  } else if (auto* s = node.GetComponent<platform::Slider>(); s && s->interactable()) {
    out.push_back({&node, Control::kSlider});
  } else if (auto* d = node.GetComponent<platform::Dropdown>();
             d && d->interactable() && !d->options().empty()) {
    out.push_back({&node, Control::kDropdown});
  }
  for (size_t i = 0; i < node.childCount(); ++i) Collect(*node.GetChild(i), out);
}

struct Figures {
  uint64_t inputs = 0, taps = 0, toggles = 0, sliders = 0, dropdowns = 0, idle = 0;
  uint64_t roundTrips = 0, deaths = 0, days = 0, restarts = 0;
};

class Soak {
 public:
  Soak(uint64_t seed, bool verbose) : seed_(seed), pick_(seed ^ 0x5eA5025ull), verbose_(verbose) {}

  // False with the reason when the game could not be brought up.
  bool Start(std::string* problem) {
    // The calendar is fixed: the seven-day gift and the like read the date, and a replay must
    // not depend on the day it runs.
    context_ = GameBootstrap::StartHeadlessGame(seed_, problem);
    if (!context_) return false;
    Settle(1.0);
    return true;
  }

  // One input; false when a rule broke (the report is printed).
  bool Step(uint64_t index) {
    std::vector<Control> controls;
    Collect(context_->scene().uiRoot(), controls);
    std::string what;
    try {
      if (controls.empty()) {
        ++figures_.idle;
        what = "wait (nothing to touch)";
        Settle(3.0);
      } else {
        const Control& c = controls[Uniform(controls.size())];
        what = Apply(c);
        // Mostly a frame or two, now and then long enough for a waiting screen to end.
        Settle(Chance(0.15) ? 7.0 : 0.1);
      }
    } catch (const std::exception& e) {
      return Broken(index, what, {std::string("an input threw: ") + e.what()});
    }
    figures_.inputs = index + 1;
    Remember(index, what);

    GameManager& gm = GameManager::Instance();
    if (gm.isDeath) {
      if (deadInputs_++ == 0) ++figures_.deaths;
    } else {
      deadInputs_ = 0;
    }
    // Days played: a reload or a new game goes back to an earlier day and counts on from there.
    if (gm.day > lastDay_) figures_.days += gm.day - lastDay_;
    lastDay_ = gm.day;
    std::vector<std::string> broken = gamecheck::CheckState(gm, {});
    if (broken.empty()) {
      std::vector<std::string> lost = gamecheck::CheckArchiveRoundTrip();
      ++figures_.roundTrips;
      broken.insert(broken.end(), lost.begin(), lost.end());
    }
    if (!broken.empty()) return Broken(index, what, broken);
    // A dead character the random taps have not brought back for a long while: start the slot
    // over, as the game-over screen's replay does, so the run goes on playing.
    if (deadInputs_ > kDeadInputsBeforeRestart) Restart();
    return true;
  }

  // The texts this game writes, as seeds for the section and archive-text fuzz targets.
  void WriteCorpus(const std::filesystem::path& dir, const std::string& tag) {
    GameManager& gm = GameManager::Instance();
    ArchiveSections s(gm);
    auto put = [&](const char* target, const std::string& name, const std::string& bytes) {
      std::filesystem::create_directories(dir / target);
      std::ofstream(dir / target / name, std::ios::binary) << bytes;
    };
    put("fuzz_archive_text", "soak-" + tag, ArchiveManager::Instance().GetGameArchiveString());
    const std::string texts[] = {s.GetItemHandbookDataArchiveString(),
                                 s.GetMstHandbookDataArchiveString(),
                                 s.GetGenerationStr(),
                                 s.GetCampArchiveString(),
                                 s.GetCurTimeArchiveString(),
                                 s.GetPlayerStateAmountArchiveString(),
                                 s.GetBuildingDataArchiveString(),
                                 s.GetBagDataArchiveString(),
                                 s.GetBigBoxArchiveString(),
                                 s.GetTrapDataArchiveString(),
                                 s.GetCropArchiveString(),
                                 s.GetAlcoDataArchiveString(),
                                 s.GetScienceArchiveString(),
                                 s.GetEventArchiveString(),
                                 s.GetPlaceOpenDataArchiveString(),
                                 s.GetDurableArchiveString(),
                                 s.GetSkillArchiveString(),
                                 s.GetTradeArchiveString(),
                                 s.GetEquipArchiveString(),
                                 s.GetCoolDownArchiveString(),
                                 s.GetToiletArchiveString(),
                                 s.GetCookerDataArchiveString(),
                                 s.GetDefaultWeaponArchiveString(),
                                 s.GetDungeonDeepsetArchiveString(),
                                 s.GetThiefBoolListArchiveString(),
                                 s.GetRobberArchiveString(),
                                 s.GetTrampValueArchiveString(),
                                 s.GetMarshGasTankArchiveString(),
                                 s.GetSevenDayGiftArchiveString(),
                                 s.GetWellWaterAmountArchiveString()};
    for (size_t i = 0; i < std::size(texts); ++i) {
      if (texts[i].empty()) continue;
      put("fuzz_section_readers", "soak-" + tag + "-" + std::to_string(i),
          std::string(1, static_cast<char>(i)) + texts[i]);
    }
    for (const std::string& place : gm.playerData.placeList) {
      put("fuzz_section_readers", "soak-" + tag + "-place-" + place,
          std::string(1, static_cast<char>(std::size(texts))) + place + "|" +
              s.GetPlaceDataArchiveString(place));
    }
  }

  const Figures& figures() const { return figures_; }
  // Every input from now on is also appended to `trace` (the replay test compares two runs).
  void KeepTrace(std::vector<std::string>* trace) { trace_ = trace; }

 private:
  size_t Uniform(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(pick_); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(pick_) < p; }

  std::string Apply(const Control& c) {
    const std::string path = c.node->Path();
    switch (c.kind) {
      case Control::kButton:
        ++figures_.taps;
        c.node->GetComponent<platform::Button>()->Press();
        return "tap " + path;
      case Control::kToggle: {
        ++figures_.toggles;
        auto* t = c.node->GetComponent<platform::Toggle>();
        bool on = !t->isOn();
        t->SetIsOn(on);
        return "toggle " + path + (on ? " on" : " off");
      }
      case Control::kSlider: {
        ++figures_.sliders;
        auto* s = c.node->GetComponent<platform::Slider>();
        float v = std::uniform_real_distribution<float>(s->minValue(), s->maxValue())(pick_);
        if (Chance(0.3)) v = Chance(0.5) ? s->minValue() : s->maxValue();
        if (s->wholeNumbers()) v = std::round(v);
        s->SetValue(v);
        return "slider " + path + " " + std::to_string(v);
      }
      case Control::kDropdown: {
        ++figures_.dropdowns;
        auto* d = c.node->GetComponent<platform::Dropdown>();
        int i = static_cast<int>(Uniform(d->options().size()));
        d->SetValue(i);
        return "dropdown " + path + " " + std::to_string(i);
      }
    }
    return "?";
  }

  static constexpr uint64_t kDeadInputsBeforeRestart = 400;

  void Restart() {
    GameManager& gm = GameManager::Instance();
    if (gm.hooks.hideAllScreens) gm.hooks.hideAllScreens();
    ArchiveManager& archive = ArchiveManager::Instance();
    archive.ClearArchiveItem();
    archive.RestoeGameDataV2();
    Settle(1.0);
    ++figures_.restarts;
    deadInputs_ = 0;
    lastDay_ = gm.day;
    Remember(figures_.inputs, "(start the slot over)");
  }

  // Lets `seconds` of frames pass, and drops the effects nobody draws.
  void Settle(double seconds) {
    context_->loop().Advance(seconds);
    (void)context_->effects().Drain();
  }

  void Remember(uint64_t index, const std::string& what) {
    if (verbose_) std::cout << index << ": " << what << "\n";
    if (trace_) trace_->push_back(what);
    last_.push_back(std::to_string(index) + ": " + what);
    if (last_.size() > 12) last_.pop_front();
  }

  bool Broken(uint64_t index, const std::string& what, const std::vector<std::string>& broken) {
    if (last_.empty() || last_.back().rfind(std::to_string(index) + ":", 0) != 0)
      Remember(index, what);
    std::cerr << "seasons_soak: a rule broke at input " << index << " (seed " << seed_ << ")\n"
              << "last inputs:\n";
    for (const std::string& line : last_) std::cerr << "  " << line << "\n";
    std::cerr << "broken:\n";
    for (const std::string& line : broken) std::cerr << "  " << line << "\n";
    std::cerr << "replay: seasons_soak --seed " << seed_ << " --inputs " << index + 1 << " -v\n";
    return false;
  }

  uint64_t seed_;
  std::mt19937_64 pick_;  // the soak's own choices; the game draws from the context's source
  bool verbose_;
  std::vector<std::string>* trace_ = nullptr;
  std::unique_ptr<platform::AppContext> context_;
  Figures figures_;
  std::deque<std::string> last_;
  int lastDay_ = 1;
  uint64_t deadInputs_ = 0;
};

}  // namespace soak
