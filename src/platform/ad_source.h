#pragma once
// What the game's ads facade needs from an ad source (the mediation service on a phone, the
// house ad on this platform): settings, a start with an init listener, rewarded ads that load by
// themselves per placement, and interstitials.
//
// Events are delivered on the UI thread. A rewarded ad reports, in this order: `onRewardEarned`
// (the player earned the reward: the ad ran to the end), `onRewardedClosed` (the ad is gone, the
// reward or not), then `onRewardedLoaded` once the next one is ready. Closing before the end
// gives `onRewardedClosed` alone.
#include <functional>
#include <map>
#include <string>

namespace platform {

struct AdEvents {
  std::function<void(const std::string& placementId)> onRewardEarned;
  std::function<void(const std::string& placementId)> onRewardedClosed;
  std::function<void(const std::string& placementId)> onRewardedLoaded;
  std::function<void(const std::string& placementId, const std::string& error)>
      onRewardedLoadFailed;
  // Everything the game only logs: video start and end, play failures, clicks, interstitial
  // events. `what` names the event, `placementId` the placement.
  std::function<void(const std::string& what, const std::string& placementId)> onOther;
};

struct AdSourceSettings {
  std::string channel;     // the distribution channel's name
  std::string subChannel;  // a fixed tag of this build
  std::map<std::string, std::string> customMap;
  bool debugLog = false;
};

class AdSource {
 public:
  virtual ~AdSource() = default;

  // Channel, sub-channel, custom map and debug logging; nothing is returned.
  virtual void Configure(const AdSourceSettings& settings) = 0;
  // Data-consent level, EU traffic and user location (the game only logs them).
  virtual int ConsentLevel() const = 0;
  virtual bool IsEuTraffic() const = 0;
  virtual std::string UserLocation() const = 0;
  // Starts the source; `listener(ok, message)` reports the outcome.
  virtual void Init(const std::string& appId, const std::string& appKey,
                    std::function<void(bool ok, const std::string& message)> listener) = 0;

  // --- rewarded ads, loaded automatically per registered placement ---
  virtual void AddAutoLoadRewarded(const std::string& placementId) = 0;
  virtual bool IsRewardedReady(const std::string& placementId) const = 0;
  virtual void ShowRewarded(const std::string& placementId) = 0;

  // --- interstitials ---
  virtual void SetInterstitialPlacement(const std::string& placementId,
                                        const std::string& scenarioId) = 0;
  virtual bool IsInterstitialReady(const std::string& placementId) const = 0;
  virtual void LoadInterstitial(const std::string& placementId,
                                const std::map<std::string, std::string>& options) = 0;
  virtual void ShowInterstitial(const std::string& placementId) = 0;

  void SetEvents(AdEvents events) { events_ = std::move(events); }

 protected:
  const AdEvents& events() const { return events_; }

 private:
  AdEvents events_;
};

}  // namespace platform
