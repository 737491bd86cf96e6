#pragma once
// The journal screen: the slot's latest tips and event results, newest first, each with the
// game day and hour it happened at. Opened from the home screen; its back button closes it.
#include <string>

#include "app/screen.h"
#include "app/singleton.h"

class UIJournal : public Singleton<UIJournal>, public Screen {
 public:
  void UpdateUI() override;
  void BackBtnPress();

  // "Day 3, 14:30" in the player's language.
  static std::string WhenText(int day, float hour);

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
};

// Keeps every fly tip in the journal and registers the "journal" opener.
void InstallJournal();
