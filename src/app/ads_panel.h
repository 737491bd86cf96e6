#pragma once
// The cross-promotion panel (`AdsPanel`): one picture at a time from a list of the studio's other
// titles, left and right buttons to step through them, and a main button that opens the entry
// (a web page, a store page by app id, or a community group) and then closes the panel for good.
//
// The entries come from assets/config/cross_promo.json:
//   {"entries": [{"kind": "link" | "appId" | "group", "link": "https://...",
//                 "appId": "com.example.title", "image": "title.png",
//                 "title": "Its name", "intro": "One line about it"}, ...]}
// ("title" and "intro" may be left out; the house ad shows them.)
// A broken entry is reported and left out; the others are kept.
#include <string>
#include <vector>

#include "app/base_panel_ui.h"

struct CrossPromoEntry {
  enum class Kind { Link, AppId, Group };
  Kind kind = Kind::Link;
  std::string link;
  std::string appId;
  std::string image;  // file name under "UI/Art/AdsImage/"
  std::string title;  // the title's name ("" when not given)
  std::string intro;
  std::string Picture() const { return "UI/Art/AdsImage/" + image; }
};

struct CrossPromoConfig {
  std::vector<CrossPromoEntry> entries;
  std::vector<std::string> problems;
};

// Reads the configuration text; every problem names the entry it is about.
CrossPromoConfig ParseCrossPromoConfig(const std::string& json);
// Reads assets/config/cross_promo.json (a missing file is a problem, not an error).
CrossPromoConfig LoadCrossPromoConfig();

class AdsPanel : public BasePanelUI {
 public:
  using BasePanelUI::Show;

  void SetEntries(std::vector<CrossPromoEntry> entries) { entries_ = std::move(entries); }
  const std::vector<CrossPromoEntry>& entries() const { return entries_; }

  // Shows the panel on a randomly picked entry; without entries nothing opens.
  void Open();
  void OnLeftBtnPress();
  void OnRightBtnPress();
  // Opens the current entry, then closes (and releases) the panel.
  void OnMainBtnPress();

  int curIndex() const { return curIndex_; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  void ShowEntry();

  std::vector<CrossPromoEntry> entries_;
  int curIndex_ = 0;
};
