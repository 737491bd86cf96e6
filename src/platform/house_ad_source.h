#pragma once
// The ad source of the desktop build: instead of a network's video, a full-screen panel that
// shows one of the studio's other titles with a countdown. The panel is modal; its close button
// is always there. The reward is earned when the countdown has run out (on the frame loop, so a
// manual clock drives it); closing before that earns nothing. After closing, the next ad is
// ready at once. An interstitial is the same panel without a countdown or a reward.
//
//   platform::HouseAdSource ad(context.scene(), context.loop(), context.random());
//   ad.SetTitles({{"Other title", "A line about it", "other.png"}});
//   ad.SetCountdownSeconds(5);
//   ad.SetLabels([] { return platform::HouseAdLabels{...}; });
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/ad_source.h"
#include "platform/frame_loop.h"
#include "platform/random.h"
#include "platform/scene/scene.h"

namespace platform {

struct HouseAdTitle {
  std::string name;
  std::string intro;
  std::string picture;  // sprite path for the renderer ("" for none)
};

// The panel's texts in the player's language, asked for each time the panel opens.
struct HouseAdLabels {
  std::string badge = "Ad";
  std::string countdown = "Reward in {0} s";  // {0}: whole seconds left, rounded up
  std::string earned = "Reward earned";
  std::string noReward = "";  // shown on an interstitial
  std::string close = "Close";
};

class HouseAdSource : public AdSource {
 public:
  static constexpr double kDefaultCountdownSeconds = 5;

  HouseAdSource(Scene& scene, FrameLoop& loop, IRandom& random);
  ~HouseAdSource() override;

  void SetTitles(std::vector<HouseAdTitle> titles) { titles_ = std::move(titles); }
  const std::vector<HouseAdTitle>& titles() const { return titles_; }
  // Lengths below zero count as zero; NaN keeps the length as it was.
  void SetCountdownSeconds(double seconds);
  double countdownSeconds() const { return countdownSeconds_; }
  void SetLabels(std::function<HouseAdLabels()> labels) { labels_ = std::move(labels); }

  void Configure(const AdSourceSettings& settings) override { settings_ = settings; }
  const AdSourceSettings& settings() const { return settings_; }
  int ConsentLevel() const override { return 0; }
  bool IsEuTraffic() const override { return false; }
  std::string UserLocation() const override { return "local"; }
  // Succeeds with a non-empty app id and key and at least one title to show.
  void Init(const std::string& appId, const std::string& appKey,
            std::function<void(bool ok, const std::string& message)> listener) override;
  bool initialized() const { return initialized_; }

  void AddAutoLoadRewarded(const std::string& placementId) override;
  bool IsRewardedReady(const std::string& placementId) const override;
  // Opens the panel; asked while it is open, a fresh ad (a new countdown) replaces the one shown.
  void ShowRewarded(const std::string& placementId) override;

  void SetInterstitialPlacement(const std::string& placementId,
                                const std::string& scenarioId) override;
  bool IsInterstitialReady(const std::string& placementId) const override;
  void LoadInterstitial(const std::string& placementId,
                        const std::map<std::string, std::string>& options) override;
  void ShowInterstitial(const std::string& placementId) override;

  // --- what is on screen ---
  bool showing() const { return showing_; }
  bool rewardedShowing() const { return showing_ && rewarded_; }
  double secondsLeft() const { return secondsLeft_; }
  // The panel (built on first show), "UIRoot/HouseAd".
  Node* panel() const { return panel_; }
  // The close button's press (what a player's tap on it does).
  void Close();

 private:
  void Open(const std::string& placementId, bool rewarded);
  void BuildPanel();
  void Tick(double deltaSeconds);
  void WriteCountdown();
  void SetText(const char* path, const std::string& text);

  Scene& scene_;
  FrameLoop& loop_;
  IRandom& random_;
  std::vector<HouseAdTitle> titles_;
  double countdownSeconds_ = kDefaultCountdownSeconds;
  std::function<HouseAdLabels()> labels_;
  HouseAdLabels shownLabels_;
  AdSourceSettings settings_;
  bool initialized_ = false;
  std::set<std::string> rewardedPlacements_;
  std::string interstitialPlacement_;
  std::string interstitialScenario_;

  Node* panel_ = nullptr;
  bool showing_ = false;
  bool rewarded_ = false;
  bool earned_ = false;
  double secondsLeft_ = 0;
  std::string placement_;
  FrameLoop::TaskId routine_ = 0;
};

}  // namespace platform
