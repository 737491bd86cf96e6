#include <gtest/gtest.h>

#include "app/node_helpers.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A screen that binds or writes a node its layout does not have is a fault in the tests, not a
  // warning to scroll past.
  NodeHelpers::SetMissingNodeHandler(
      [](const std::string& problem) { ADD_FAILURE() << "missing node: " << problem; });
  return RUN_ALL_TESTS();
}
