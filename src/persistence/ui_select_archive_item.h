#pragma once
// One entry of the archive select screen: a save slot shown by its title. Touching it starts or
// continues that slot's game (an empty slot is created first, so it stays taken even if the
// player never saves). A slot that cannot be read asks first whether to start it afresh.
//
// Under the entry, a slot with earlier saves shows a button that lists them to put one back.
#include <functional>
#include <string>

#include "platform/scene/layout_builder.h"

class UISelectArchiveItem {
 public:
  // `node` is the entry's button node, built from Layout(); `onTouch` runs for a touch.
  // `earlier` (from EarlierLayout(), may be null) is its earlier-saves button, which runs
  // `onEarlier`.
  UISelectArchiveItem(platform::Node& node, std::function<void(UISelectArchiveItem&)> onTouch,
                      platform::Node* earlier = nullptr,
                      std::function<void(UISelectArchiveItem&)> onEarlier = nullptr);

  static platform::ui::NodeSpec Layout();
  static platform::ui::NodeSpec EarlierLayout();

  // Reads the slot's state and title from the archive manager.
  void Init(int slotId);

  int id = 0;
  bool isEmpty = true;
  bool isDamaged = false;
  size_t earlierCount = 0;

  platform::Node& node() { return node_; }
  // Shows or hides the entry with its earlier-saves button.
  void SetActive(bool on);

 private:
  platform::Node& node_;
  platform::Node* earlier_ = nullptr;
};
