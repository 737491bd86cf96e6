#pragma once
// A test context with the small fixture tables of tests/fixtures/tables loaded.
#include <gtest/gtest.h>

#include "support/fixture_dir.h"

#include "data/db_manager.h"
#include "support/test_context.h"

class FixtureDbTest : public ContextTest {
 protected:
  void SetUp() override {
    LoadResult result = DBManager::Instance().InitDateBase(FixtureTables());
    ASSERT_TRUE(result.ok()) << result.Summary();
  }
  static std::filesystem::path FixtureTables() {
    return std::filesystem::path(SEASONS_TEST_FIXTURES) / "tables";
  }
  DBManager& db() { return DBManager::Instance(); }
};
