#pragma once
// The game-over screen, opened by the death check with the reason's description. It stays on
// top until the player chooses: start the slot over ("replay") or go back to the last save
// ("continue", after a rewarded advertisement).
//
// The two choices belong to the save slots and the ads service; whoever owns them plugs their
// handler into `onReplay` / `onContinue` (see UIGameOver::Instance()). Without a handler the
// buttons only play their sound and the screen stays.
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

  std::function<void()> onReplay;
  std::function<void()> onContinue;

  const std::string& reasonText() const { return reasonText_; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void UpdateUI() override;

 private:
  std::string reasonText_;
};
