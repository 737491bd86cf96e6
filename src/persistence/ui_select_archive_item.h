#pragma once
// One entry of the archive select screen: a save slot shown by its title. Touching it starts or
// continues that slot's game (an empty slot is created first, so it stays taken even if the
// player never saves). A slot that cannot be read asks first whether to start it afresh.
#include <functional>
#include <string>

#include "platform/scene/layout_builder.h"

class UISelectArchiveItem {
 public:
  // `node` is the entry's button node, built from Layout(); `onTouch` runs for a touch.
  UISelectArchiveItem(platform::Node& node, std::function<void(UISelectArchiveItem&)> onTouch);

  static platform::ui::NodeSpec Layout();

  // Reads the slot's state and title from the archive manager.
  void Init(int slotId);

  int id = 0;
  bool isEmpty = true;
  bool isDamaged = false;

  platform::Node& node() { return node_; }

 private:
  platform::Node& node_;
};
