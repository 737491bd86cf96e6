#pragma once
// A game without a browser, for the tools that play it on their own (the soak, the player bot):
//
//   std::string problem;
//   auto context = GameBootstrap::StartHeadlessGame(seed, &problem);
//   if (!context) { report problem; stop; }
//   // a new game runs in the first slot; advance context->loop() and press its screens
//
// The context runs on a manual clock with the seed's random source and a fixed calendar (a run
// must not depend on the day it is played), in English, with its saves in memory; the shipped
// tables are loaded and every subsystem is wired as at start-up.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/app_context.h"

namespace GameBootstrap {

// The context of a new game in slot 0, or nothing with `problem` when the tables do not load.
std::unique_ptr<platform::AppContext> StartHeadlessGame(uint64_t seed, std::string* problem);

}  // namespace GameBootstrap
