#pragma once
// The game-over screen, opened by the death check with the reason's description. It stays on
// top until the player chooses: start the slot over ("replay"), or, after a rewarded
// advertisement, go back to the slot as last saved ("continue"). Both ask first in the shared
// two-button box. The slot operations and the advertisement are reached through
// `GameManager::hooks` (replaySlot, reloadSlot, showRewardedAd, hideAllScreens).
#include <functional>
#include <string>

#include "app/screen.h"
#include "app/singleton.h"

class UIGameOver : public Singleton<UIGameOver>, public Screen {
 public:
  // Shows the screen with the localized "because" format filled with `reason`.
  void Show(const std::string& reason);
  using Screen::Show;

  void ReplayBtnPress();
  void ContinueBtnPress();
  // Back to the slot as last saved: hide this and every screen, load the slot again.
  void Replay();

  // When set, a press runs this instead of asking and reloading (kept for embedders and tools).
  std::function<void()> onReplay;
  std::function<void()> onContinue;

  const std::string& reasonText() const { return reasonText_; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void UpdateUI() override;

 private:
  // The slot starts over from a new game.
  void RestartSlot();
  void WatchAdThenReplay();

  std::string reasonText_;
};
