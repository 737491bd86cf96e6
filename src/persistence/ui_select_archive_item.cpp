/*
 * Fills one save slot's entry from the slot's summary and passes its touches on to the owner's
 * callbacks. The constructor hooks up the clicks; Init then copies the slot's state into the
 * public fields and refreshes the title, the damage mark and the second button. Both Init and
 * SetActive show that button only while the entry is active and the slot has earlier saves, so
 * they may run in either order.
 */
#include "persistence/ui_select_archive_item.h"

#include "app/localization.h"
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

NodeSpec UISelectArchiveItem::EarlierLayout() {
  return Btn("UISelectArchiveEarlier").Style("small");
}

UISelectArchiveItem::UISelectArchiveItem(platform::Node& node,
                                         std::function<void(UISelectArchiveItem&)> onTouch,
                                         platform::Node* earlier,
                                         std::function<void(UISelectArchiveItem&)> onEarlier)
    : node_(node), earlier_(earlier) {
  if (auto* button = node_.GetComponent<platform::Button>()) {
    // The listener keeps a raw `this`, so the item must stay alive and at the same address while
    // the button can be clicked.
    button->onClick().AddListener([this, onTouch] {
      if (onTouch) onTouch(*this);
    });
  }
  if (platform::Button* button = earlier_ ? earlier_->GetComponent<platform::Button>() : nullptr) {
    button->onClick().AddListener([this, onEarlier] {
      if (onEarlier) onEarlier(*this);
    });
  }
}

void UISelectArchiveItem::SetActive(bool on) {
  node_.SetActive(on);
  // Until Init has run, earlierCount is 0 and the button stays hidden even for SetActive(true).
  if (earlier_) earlier_->SetActive(on && earlierCount > 0);
}

void UISelectArchiveItem::Init(int slotId) {
  id = slotId;
  // Read once and kept by the manager until a slot is written or the language changes.
  const ArchiveManager::SlotSummary& slot = ArchiveManager::Instance().GetSlotSummary(id);
  isEmpty = slot.empty;
  isDamaged = slot.damaged;
  earlierCount = slot.earlier.size();
  if (auto* label = node_.Find("Text")) {
    if (auto* text = label->GetComponent<platform::Text>()) text->SetText(slot.title);
  }
  if (earlier_) {
    earlier_->SetActive(node_.activeSelf() && earlierCount > 0);
    if (platform::Node* label = earlier_->Find("Text")) {
      if (auto* text = label->GetComponent<platform::Text>()) {
        text->SetText(Localization::Instance().Format("archive_earlier_btn", earlierCount));
      }
    }
  }
  if (platform::Node* mark = node_.Find("Damaged")) {
    // Set both ways, because a later Init may find the slot readable again and must then hide the
    // mark.
    mark->SetActive(isDamaged);
    if (auto* text = mark->GetComponent<platform::Text>()) {
      text->SetText(isDamaged ? "!" : "");
    }
  }
}
