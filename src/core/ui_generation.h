#pragma once
// The generation altar, opened from the place's "reincarnation" entry: every talent of the skill
// table with its price; a press raises that talent and starts the next generation.
#include <memory>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "core/ui_generation_item.h"

class UIGeneration : public Singleton<UIGeneration>, public Screen {
 public:
  // Hides every entry, shows the screen in front, then fills it.
  void Show() override;
  // One entry per talent, in table order; entries are reused in order.
  void UpdateUI() override;

  // The entries in use, in order (for tests).
  std::vector<UIGenerationItem*> ShownItems() const;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  UIGenerationItem* GetItem(size_t index);

  std::vector<std::unique_ptr<UIGenerationItem>> itemList;
  size_t shownCount_ = 0;
};
