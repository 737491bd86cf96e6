/*
 * Shows ads from its own list of titles in one modal panel, built on first use and reused. Init
 * and the placement calls decide what is ready; a show call checks that and goes to Open, which
 * picks a title and fills the panel. For a rewarded ad a per-frame routine then counts down and
 * reports the reward, while Close hides the panel and reports the end. An interstitial has no
 * countdown and no reward. Progress goes out through optional callbacks, each tested before it is
 * called.
 */
#include "platform/house_ad_source.h"

#include <cmath>

#include "platform/log.h"
#include "platform/scene/components.h"
#include "platform/scene/layout_builder.h"

namespace platform {

namespace {
// Replaces the first {0} only; a format without one is returned unchanged.
std::string FillSeconds(const std::string& format, int seconds) {
  std::string out = format;
  auto at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, std::to_string(seconds));
  return out;
}
}  // namespace

HouseAdSource::HouseAdSource(Scene& scene, FrameLoop& loop, IRandom& random)
    : scene_(scene), loop_(loop), random_(random) {}

HouseAdSource::~HouseAdSource() {
  // The per-frame routine captures this, so it has to be gone before the object is.
  loop_.CancelOwner(this);
  // The panel belongs to the canvas; take it away with the source so no button points here.
  if (panel_) panel_->Destroy();
}

void HouseAdSource::SetCountdownSeconds(double seconds) {
  // std::max(0.0, NaN) yields 0, which would grant the reward at once; NaN leaves the old value
  // instead.
  if (std::isnan(seconds)) return;
  countdownSeconds_ = std::max(0.0, seconds);
}

void HouseAdSource::Init(const std::string& appId, const std::string& appKey,
                         std::function<void(bool ok, const std::string& message)> listener) {
  std::string problem;
  if (appId.empty() || appKey.empty()) {
    problem = "the app id or app key is empty";
  } else if (titles_.empty()) {
    problem = "there is no title to show";
  }
  initialized_ = problem.empty();
  if (listener) listener(initialized_, problem);
}

void HouseAdSource::AddAutoLoadRewarded(const std::string& placementId) {
  rewardedPlacements_.insert(placementId);
  if (IsRewardedReady(placementId) && events().onRewardedLoaded) {
    events().onRewardedLoaded(placementId);
  }
}

bool HouseAdSource::IsRewardedReady(const std::string& placementId) const {
  return initialized_ && !titles_.empty() && rewardedPlacements_.contains(placementId);
}

void HouseAdSource::ShowRewarded(const std::string& placementId) {
  if (!IsRewardedReady(placementId)) {
    if (events().onOther) events().onOther("play failed: not ready", placementId);
    return;
  }
  Open(placementId, true);
}

void HouseAdSource::SetInterstitialPlacement(const std::string& placementId,
                                             const std::string& scenarioId) {
  interstitialPlacement_ = placementId;
  interstitialScenario_ = scenarioId;
}

bool HouseAdSource::IsInterstitialReady(const std::string& placementId) const {
  return initialized_ && !titles_.empty() && placementId == interstitialPlacement_;
}

void HouseAdSource::LoadInterstitial(const std::string& placementId,
                                     const std::map<std::string, std::string>& /*options*/) {
  // Nothing to fetch: the titles are on hand.
  if (events().onOther) events().onOther("interstitial loaded", placementId);
}

void HouseAdSource::ShowInterstitial(const std::string& placementId) {
  if (!IsInterstitialReady(placementId)) {
    if (events().onOther) events().onOther("interstitial show failed: not ready", placementId);
    return;
  }
  // An interstitial never replaces a rewarded ad the player is watching.
  if (rewardedShowing()) return;
  Open(placementId, false);
}

void HouseAdSource::BuildPanel() {
  using namespace ui;
  auto spec = Panel("HouseAd",
                    {
                        Label("Badge").Style("tip"),
                        Img("Picture").Style("background-fit"),
                        Label("TitleText").Style("title"),
                        Label("IntroText"),
                        Label("CountdownText"),
                        Btn("CloseBtn"),
                    })
                  .Style("overlay house-ad")
                  .Modal()
                  .Inactive();
  panel_ = BuildUnder(scene_.uiRoot(), spec);
  if (auto* b = panel_->Find("CloseBtn")->GetComponent<Button>()) {
    b->onClick().AddListener([this] { Close(); });
  }
}

void HouseAdSource::SetText(const char* path, const std::string& text) {
  Node* n = panel_->Find(path);
  if (!n) return;
  auto* t = n->GetComponent<Text>();
  // Looks below the node when it has no Text itself, so a path may name the parent of a caption.
  if (!t) t = n->GetComponentInChildren<Text>(true);
  if (t) t->SetText(text);
}

void HouseAdSource::Open(const std::string& placementId, bool rewarded) {
  if (!panel_) BuildPanel();
  // Stops a countdown still running from an earlier opening; two routines would take the time off
  // twice.
  loop_.CancelOwner(this);
  placement_ = placementId;
  rewarded_ = rewarded;
  earned_ = false;
  secondsLeft_ = rewarded ? countdownSeconds_ : 0;
  // Held while the ad is open, so the countdown and the earned text come from the same set of
  // labels.
  shownLabels_ = labels_ ? labels_() : HouseAdLabels{};

  // titles_ has an entry here: both show calls test readiness first, which needs a title.
  const HouseAdTitle& title = titles_[random_.Range(0, static_cast<int>(titles_.size()))];
  SetText("Badge", shownLabels_.badge);
  SetText("TitleText", title.name);
  SetText("IntroText", title.intro);
  SetText("CloseBtn", shownLabels_.close);
  if (auto* picture = panel_->Find("Picture")->GetComponent<Image>()) {
    picture->SetSprite(title.picture);
  }
  panel_->SetActive(true);
  panel_->SetAsLastSibling();
  showing_ = true;
  if (events().onOther)
    events().onOther(rewarded ? "video start" : "interstitial shown", placement_);

  if (rewarded) {
    WriteCountdown();
    if (secondsLeft_ <= 0) {
      // With a countdown of 0 no routine starts; this call reports the end and the reward before
      // Open returns.
      Tick(0);
    } else {
      routine_ = loop_.EveryFrame([this](double dt) { Tick(dt); }, this);
    }
  } else {
    SetText("CountdownText", shownLabels_.noReward);
  }
}

void HouseAdSource::WriteCountdown() {
  if (earned_) {
    SetText("CountdownText", shownLabels_.earned);
  } else {
    // Rounds up: 4.2 seconds left reads 5. The 1e-9 keeps a sum of frame steps that ends a hair
    // above 4 from reading 5 as well.
    SetText("CountdownText",
            FillSeconds(shownLabels_.countdown, static_cast<int>(std::ceil(secondsLeft_ - 1e-9))));
  }
}

void HouseAdSource::Tick(double deltaSeconds) {
  if (!showing_ || !rewarded_ || earned_) return;
  secondsLeft_ = std::max(0.0, secondsLeft_ - deltaSeconds);
  if (secondsLeft_ <= 0) {
    // Set before the callbacks run and tested on entry, so one opening earns at most one reward.
    earned_ = true;
    // The loop calls a copy of the routine, so it can cancel itself from inside.
    loop_.Cancel(routine_);
    routine_ = 0;
    WriteCountdown();
    if (events().onOther) events().onOther("video end", placement_);
    if (events().onRewardEarned) events().onRewardEarned(placement_);
    return;
  }
  WriteCountdown();
}

void HouseAdSource::Close() {
  if (!showing_) return;
  showing_ = false;
  loop_.CancelOwner(this);
  routine_ = 0;
  panel_->SetActive(false);
  // A copy, because a callback below may open another ad, and Open overwrites placement_.
  std::string placement = placement_;
  if (!rewarded_) {
    if (events().onOther) events().onOther("interstitial closed", placement);
    return;
  }
  // Sent with or without a reward; closing during the countdown brings this event without
  // onRewardEarned.
  if (events().onRewardedClosed) events().onRewardedClosed(placement);
  // The next ad of the placement is ready at once.
  if (IsRewardedReady(placement) && events().onRewardedLoaded) events().onRewardedLoaded(placement);
}

}  // namespace platform
