/*
 * Lists the talents of the skill table in a scrolling grid and reuses the entries from one showing
 * to the next. Show clears the old state, and UpdateUI then takes one entry per talent through
 * GetItem and records how many are in use.
 */
#include "core/ui_generation.h"

#include "core/ui_services.h"
#include "data/db_manager.h"

using namespace platform::ui;

NodeSpec UIGeneration::Layout() const {
  return Panel("UIGeneration", {
                                   Label("TitleText").Style("title"),
                                   ScrollList("ItemGrid"),
                                   Btn("BackBtn"),
                               });
}

void UIGeneration::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
}

void UIGeneration::Show() {
  // Called for its effect: the node tree is built on first use.
  root();
  // Entries from the last showing are switched off first, so that none of them is visible before
  // it is filled again.
  for (auto& item : itemList) item->node()->SetActive(false);
  shownCount_ = 0;
  Screen::Show();
}

// Grows the list up to `index`. Entries are held by pointer because their button handlers capture
// the entry's address, which must not move when the vector grows.
UIGenerationItem* UIGeneration::GetItem(size_t index) {
  while (itemList.size() <= index) {
    platform::Node* node = BuildUnder(*Need("ItemGrid"), UIGenerationItem::Layout());
    node->SetLocalScale({1, 1});
    itemList.push_back(std::make_unique<UIGenerationItem>(node));
  }
  return itemList[index].get();
}

void UIGeneration::UpdateUI() {
  SetText("TitleText", UIServices::Text("generation_title"));
  SetText("BackBtn", UIServices::Text("back"));
  size_t index = 0;
  // Taken by reference because Init keeps the record's address; a copy local to the loop would
  // leave the entry with a dangling pointer.
  for (const SkillData& sd : DBManager::Instance().GetSkillDataArray()) {
    if (!sd.istalent) continue;
    UIGenerationItem* item = GetItem(index++);
    item->node()->SetActive(true);
    item->Init(sd);
  }
  shownCount_ = index;
  // With 5 entries built and 3 talents found, entries 0 to 2 are filled and 3 and 4 are hidden but
  // kept for later.
  for (size_t i = index; i < itemList.size(); ++i) itemList[i]->node()->SetActive(false);
}

std::vector<UIGenerationItem*> UIGeneration::ShownItems() const {
  std::vector<UIGenerationItem*> out;
  for (size_t i = 0; i < shownCount_ && i < itemList.size(); ++i) out.push_back(itemList[i].get());
  return out;
}
