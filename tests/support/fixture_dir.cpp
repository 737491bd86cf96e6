/*
 * Returns the path in SEASONS_TEST_FIXTURES_DIR, which must expand to a string.
 */
#include "support/fixture_dir.h"

const char* TestFixturesDir() {
  return SEASONS_TEST_FIXTURES_DIR;
}
