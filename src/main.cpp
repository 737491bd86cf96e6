// Seasons: start-up of the desktop game. (The browser front-end and the game screens are
// being built; for now this starts the platform and says so.)
#include <iostream>

#include "platform/app_context.h"

int main() {
  platform::AppContext context(platform::AppContext::Options{false, 0, false});
  std::cout << "Seasons " << SEASONS_VERSION
            << ": the game is not playable yet; the foundation starts and stops cleanly.\n";
  return 0;
}
