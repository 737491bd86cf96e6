#pragma once
// A fresh game context for every test: manual clock, seeded random, in-memory stores.
#include <gtest/gtest.h>

#include "platform/app_context.h"

class ContextTest : public ::testing::Test {
 protected:
  platform::AppContext context_;
  platform::Scene& scene() { return context_.scene(); }
  platform::FrameLoop& loop() { return context_.loop(); }
};
