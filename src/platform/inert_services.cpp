/*
 * Gives the stand-alone service wrappers their start and show calls, which set local flags and
 * write log lines and do nothing more.
 */
#include "platform/inert_services.h"

#include "platform/log.h"

namespace platform {

// Leaves the inherited active flag alone, so started() and active() can differ.
void SecondAdNetwork::Start(bool testMode) {
  started_ = true;
  testMode_ = testMode;
  log::Info("second ad network started (test mode {}); it shows no ads in this build", testMode);
}

void SecondAdNetwork::ShowRewarded(std::function<void()> onReward) {
  (void)onReward;
  log::Info("second ad network: no ad to show");
}

std::string Analytics::StartLine(const std::string& channel) {
  return "analytics: app started (channel " + channel + "); nothing is sent";
}

void Analytics::Start(const std::string& appKey, const std::string& channel) {
  // The key is an outside identifier; it stays out of the log.
  (void)appKey;
  started_ = true;
  log::Info("{}", StartLine(channel));
}

}  // namespace platform
