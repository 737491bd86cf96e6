#pragma once
#include <functional>

#include "app/screen.h"
#include "app/singleton.h"

// The timed logo screen: shown first; after `logoDurTime` seconds it hides and hands over to the
// next scene (the game).
class LogoPanel : public Singleton<LogoPanel>, public Screen {
 public:
  float logoDurTime = 1.5f;
  std::function<void()> nextScene;
  void Show() override;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void OnShow() override;
};
