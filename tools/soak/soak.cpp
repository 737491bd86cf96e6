// seasons_soak: plays a new game with random but legal inputs and checks, after every input,
// that the game still keeps its rules. What is legal is what the scene shows: a shown,
// interactable button, switch, slider or choice. Between inputs the manual clock moves on, so
// waiting screens, fly tips and delayed starts finish as they would for a player.
//
//   seasons_soak --inputs 100000              # prints the seed it picked
//   seasons_soak --inputs 2480 --seed 77 -v   # replays a run exactly, printing every input
//
// A run that breaks a rule stops at once and prints the seed, the input number, the last inputs
// and every broken rule; the same seed and count replay it exactly.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "platform/log.h"
#include "soak_player.h"

using soak::Figures;
using soak::Soak;

int main(int argc, char** argv) {
  CLI::App app{"Plays Seasons with random legal inputs and checks the game's rules after each.",
               "seasons_soak"};
  uint64_t inputs = 10000;
  uint64_t seed = 0;
  bool verbose = false;
  std::string corpus;
  app.add_option("--inputs,-n", inputs, "How many inputs to play");
  auto* seedOption = app.add_option("--seed", seed, "Seed of the run (default: from the time)");
  app.add_flag("--verbose,-v", verbose, "Print every input");
  app.add_option("--write-corpus", corpus,
                 "Also write the game's save texts at a few points as fuzz seeds into this folder");
  CLI11_PARSE(app, argc, argv);
  if (!seedOption->count()) {
    seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) %
           1000000007ull;
  }
  platform::log::Init(false);
  std::cout << "seasons_soak: seed " << seed << ", " << inputs << " inputs" << std::endl;

  Soak soak(seed, verbose);
  std::string problem;
  if (!soak.Start(&problem)) {
    std::cerr << "seasons_soak: " << problem << "\n";
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  for (uint64_t i = 0; i < inputs; ++i) {
    if (!soak.Step(i)) return 1;
    if (!corpus.empty() && (i + 1) % std::max<uint64_t>(1, inputs / 4) == 0) {
      soak.WriteCorpus(corpus, std::to_string(seed) + "-" + std::to_string(i + 1));
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const Figures& f = soak.figures();
  std::printf(
      "seasons_soak: seed %llu: %llu inputs (%llu taps, %llu switches, %llu sliders, %llu "
      "choices, %llu waits), %llu save round trips, %llu game days, %llu deaths, %llu restarts, "
      "%.1f s; every rule held\n",
      static_cast<unsigned long long>(seed), static_cast<unsigned long long>(f.inputs),
      static_cast<unsigned long long>(f.taps), static_cast<unsigned long long>(f.toggles),
      static_cast<unsigned long long>(f.sliders), static_cast<unsigned long long>(f.dropdowns),
      static_cast<unsigned long long>(f.idle), static_cast<unsigned long long>(f.roundTrips),
      static_cast<unsigned long long>(f.days), static_cast<unsigned long long>(f.deaths),
      static_cast<unsigned long long>(f.restarts), seconds);
  return 0;
}
