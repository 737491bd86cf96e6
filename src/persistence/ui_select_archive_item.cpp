/*
 * Shows one save slot as a button with a title and a damage mark, and passes touches to the
 * callback given by its owner.
 */
#include "persistence/ui_select_archive_item.h"

#include "persistence/archive_manager.h"
#include "platform/scene/components.h"

using namespace platform::ui;

NodeSpec UISelectArchiveItem::Layout() {
  return Btn("UISelectArchiveItem")
      .Style("archive-slot")
      .Children({
          Label("Damaged").Style("warning").Inactive(),
      });
}

UISelectArchiveItem::UISelectArchiveItem(platform::Node& node,
                                         std::function<void(UISelectArchiveItem&)> onTouch)
    : node_(node) {
  if (auto* button = node_.GetComponent<platform::Button>()) {
    // The listener captures `this`, so the entry must not move or be destroyed while the button
    // can still be clicked.
    button->onClick().AddListener([this, onTouch] {
      if (onTouch) onTouch(*this);
    });
  }
}

void UISelectArchiveItem::Init(int slotId) {
  id = slotId;
  auto& archive = ArchiveManager::Instance();
  isEmpty = archive.IsArchiveIsEmpty(id);
  // An empty slot is never marked damaged, so at most one flag is set and the touch handler can
  // test them separately.
  isDamaged = !isEmpty && archive.IsArchiveDamaged(id);
  if (auto* label = node_.Find("Text")) {
    if (auto* text = label->GetComponent<platform::Text>())
      text->SetText(archive.GetArchiveItemShownTitle(id));
  }
  if (platform::Node* mark = node_.Find("Damaged")) {
    mark->SetActive(isDamaged);
    if (auto* text = mark->GetComponent<platform::Text>()) {
      text->SetText(isDamaged ? "!" : "");
    }
  }
}
