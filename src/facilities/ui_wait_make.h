#pragma once
// The farm and the brewery share this screen, opened with the building id: the production slots
// on top (`UIWaitMakeTopItem`) and below them every kind that can be started (`UIWaitMakeItem`).
// While it is open it redraws whenever time passes, so growing batches show their progress.
#include <memory>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"

class UIWaitMakeTopItem;
class UIWaitMakeItem;

class UIWaitMake : public Singleton<UIWaitMake>, public Screen {
 public:
  UIWaitMake();
  ~UIWaitMake();

  // Opens the screen for "farm" or "alco".
  void Show(const std::string& id);
  void Show() override { Show(buildingId); }
  void Hide() override;
  void UpdateUI() override;

  std::string buildingId = "farm";
  // Free slots at the last refresh, and whether a batch was ready then.
  int EmptyCount = 0;
  bool anyReady = false;

  std::vector<UIWaitMakeTopItem*> ShownSlots() const;
  std::vector<UIWaitMakeItem*> ShownItems() const;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void SetTopItem();
  void SetItem();
  void OnTimeChange();
  std::vector<std::unique_ptr<UIWaitMakeTopItem>> slots_;
  std::vector<std::unique_ptr<UIWaitMakeItem>> items_;
  size_t slotsUsed_ = 0;
  size_t itemsUsed_ = 0;
};
