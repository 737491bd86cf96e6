#pragma once
// The workshop: one screen for the make, magic, alchemy and science tables. It lists the recipes
// the player has unlocked; picking an affordable one opens the production dialog (StudioHandle).
#include <memory>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "data/records.h"
#include "data/u_const.h"

class StudioItem;

// What the workshop needs of one recipe row, whatever its table.
struct StudioRecipe {
  std::string id;
  float timeneed = 0;
  std::string require;
  std::string name;  // the product's name (the item's, or the science row's own)
  std::string desc;

  // The row `id` of the table of `mode`; false when there is none (or no such product item).
  static bool Find(int mode, const std::string& id, StudioRecipe& out);
  // The building that holds the table of `mode` ("makeTable" ...; "" for no such mode).
  static const char* BuildingOf(int mode);
};

class Studio : public Singleton<Studio>, public Screen {
 public:
  Studio();
  ~Studio();

  // Opens the workshop in a mode (UConst::StudioType_Make ... UConst::StudioType_Science).
  void Show(int mode);
  void Show() override { Show(studioType); }
  // Closes the dialog and the screen.
  void Hide() override;
  // The back button: closes the production dialog when it is open, else the screen.
  void Back();
  void UpdateUI() override;

  void ShowStudioHandle(int mode, const std::string& id);

  int studioType = UConst::StudioType_Make;
  // The make tab shown; kept while the program runs.
  StudioType curStudioType = StudioType::Tool;

  // The entries shown, in order (for tests and the handle).
  std::vector<StudioItem*> ShownItems() const;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  void ShowMake();
  void ShowMagic();
  void ShowAlchemy();
  void ShowScience();
  void HideItems();
  StudioItem& NextItem();
  void OnTab(StudioType tab, bool on);
  void SyncTabs();
  bool Unlocked(const std::string& science, const std::string& requireevent) const;

  std::vector<std::unique_ptr<StudioItem>> items_;
  size_t used_ = 0;
};
