#pragma once
// Wrappers of outside services this build does not talk to. They keep what they are given and
// report it, so the ads facade can be switched to them, but they reach nothing outside the
// process: the second and third ad networks never show an ad (a rewarded request through them
// never completes), the channel service only holds its ids, and analytics writes one local log
// line when started and sends nothing anywhere.
#include <functional>
#include <string>

namespace platform {

// A wrapper's on/off state: switched on when its service is started.
class ServiceObject {
 public:
  bool active() const { return active_; }
  void SetActive(bool active) { active_ = active; }

 private:
  bool active_ = false;
};

class SecondAdNetwork : public ServiceObject {
 public:
  void Start(bool testMode);
  bool started() const { return started_; }
  bool testMode() const { return testMode_; }
  bool HasRewardedReady() const { return false; }
  // Counts load requests; nothing is fetched.
  void LoadRewarded() { ++loadRequests_; }
  int loadRequests() const { return loadRequests_; }
  // Drops the callback: this network shows nothing.
  void ShowRewarded(std::function<void()> onReward);

 private:
  bool started_ = false;
  bool testMode_ = false;
  int loadRequests_ = 0;
};

struct ThirdAdNetworkIds {
  int mediaId = 0;
  std::string mediaKey;
  int rewardedSlotId = 0;
  int splashSlotId = 0;
  int interstitialSlotId = 0;
};

class ThirdAdNetwork : public ServiceObject {
 public:
  void ReadIds(const ThirdAdNetworkIds& ids) { ids_ = ids; }
  const ThirdAdNetworkIds& ids() const { return ids_; }
  void LoadRewarded() { ++loadRequests_; }
  int loadRequests() const { return loadRequests_; }
  // Keeps the callback; it is never called, since no ad is ever shown.
  void ShowRewarded(std::function<void()> onReward) { stored_ = std::move(onReward); }
  bool hasStoredCallback() const { return static_cast<bool>(stored_); }

 private:
  ThirdAdNetworkIds ids_;
  int loadRequests_ = 0;
  std::function<void()> stored_;
};

// The distribution channel's service: only its ids are read.
class ChannelIdService : public ServiceObject {
 public:
  void ReadIds(std::string gameId, int orientation) {
    gameId_ = std::move(gameId);
    orientation_ = orientation;
  }
  const std::string& gameId() const { return gameId_; }
  int orientation() const { return orientation_; }

 private:
  std::string gameId_;
  int orientation_ = 0;
};

class Analytics : public ServiceObject {
 public:
  // Logs one line naming the channel (never the key) and remembers that it started.
  void Start(const std::string& appKey, const std::string& channel);
  bool started() const { return started_; }
  // The line Start logs.
  static std::string StartLine(const std::string& channel);

 private:
  bool started_ = false;
};

}  // namespace platform
