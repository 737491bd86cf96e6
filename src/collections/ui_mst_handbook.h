#pragma once
// The monster handbook: every monster met in battle, in the order met, counted against the
// monster table. Monsters met since the book was last drawn carry a "new" mark once; tapping an
// entry opens its info panel.
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "collections/handbook_list.h"
#include "data/records.h"

class UIMstHandbook : public Singleton<UIMstHandbook>, public Screen {
 public:
  void Show() override;
  void UpdateUI() override;
  void AddNewMstId(const std::string& id);
  void BackBtnPress();
  void ClearNew() { newMstList.clear(); }
  void PressEntry(size_t index);

  const std::vector<std::string>& ShownIds() const { return list_.ShownIds(); }
  bool IsHighlighted(size_t index) const { return list_.IsHighlighted(index); }

  std::vector<const MstData*> allMonsterData;
  std::vector<std::string> newMstList;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  HandbookList list_;
};
