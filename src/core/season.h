#pragma once
// The season and clock panel of the main screen: the season's name and colour, how much of the
// season is left, the day and the time of day (with the generation once the character has been
// reborn), a tint for the hour, and the current place.
#include <string>

#include "app/singleton.h"
#include "core/ui_ctrl.h"

class Season : public Singleton<Season>, public MainPanel {
 public:
  static constexpr int kDaysPerSeason = 15;

  void Init();
  void UpdateSeason();
  void UpdatePlace();

  // How much of the season is left on `day` (1 on its first day).
  static float SeasonLeft(int day);

 protected:
  platform::ui::NodeSpec Layout() const override;
  void OnShow() override;
  void OnHide() override;
};
