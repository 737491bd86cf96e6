#pragma once
// The developer capture key: pressing `kc` (S) or calling `Capture` saves a picture of the screen.
// The browser draws the screen, so the game asks the front-end for the capture with a
// "screenshot" effect carrying the file name; the front-end saves it.
//
// File name: prefix, channel name, "_{width}X{height}_", "{hour}_{minute}_{second}" of the local
// clock, ".png" — e.g. "Seasons_None_1080X1920_14_5_9.png".
#include <string>

#include "app/singleton.h"

class ScreenShot : public Singleton<ScreenShot> {
 public:
  // A key the front-end saw pressed (a key name such as "S"); captures when it is `kc`.
  bool OnKeyDown(const std::string& key);
  // Captures under the standard name; returns the file name.
  std::string Capture();
  // Captures under `name` + ".png" (path separators and control characters become "_").
  std::string Capture(const std::string& name);
  // The standard name for the current moment.
  std::string CaptureName() const;
  // The screen size the front-end reports (its viewport), used in the name.
  void SetScreenSize(int width, int height);

  std::string prefix = "Seasons_";
  std::string channelType = "None";  // the channel's enumeration name
  std::string kc = "S";
  int i = 0;  // captures so far
  int screenWidth = 1080;
  int screenHeight = 1920;
};
