#pragma once
// Where the test fixtures of this checkout live. The path is compiled into one file only, so
// the other test objects do not depend on where the checkout sits.
const char* TestFixturesDir();
#define SEASONS_TEST_FIXTURES TestFixturesDir()
