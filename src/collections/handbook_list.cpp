/*
 * Keeps a grid of entries in step with the rows it is given. Bind comes first, because Draw shows
 * nothing without a grid; Draw then takes one entry per row and records the row's id at the same
 * index. A tap only reports that index to the callback, and the badge goes off when Press is
 * called with it.
 */
#include "collections/handbook_list.h"

#include "app/node_helpers.h"
#include "core/ui_services.h"

using namespace platform::ui;

void HandbookList::Bind(platform::Node* grid, std::string entryName,
                        std::function<void(size_t)> onPress) {
  grid_ = grid;
  entryName_ = std::move(entryName);
  onPress_ = std::move(onPress);
  if (!grid_) NodeHelpers::ReportMissingNode("no handbook grid for " + entryName_);
}

platform::Node* HandbookList::Entry(size_t index) {
  // Entries are only ever appended, so the index captured by a button stays right for the life of
  // its entry. The handler also captures this object, which must therefore outlive the buttons and
  // stay at its address.
  while (entries_.size() <= index) {
    platform::Node* node = BuildUnder(*grid_, platform::ui::Row(entryName_,
                                                                {
                                                                    Btn("NameBtn"),
                                                                    Label("NewMark").Style("badge"),
                                                                })
                                                  .Style("entry"));
    const size_t at = entries_.size();
    NodeView::OnClickAt(node, "NameBtn", [this, at] {
      if (onPress_) onPress_(at);
    });
    entries_.push_back(node);
  }
  return entries_[index];
}

void HandbookList::Draw(const std::vector<Row>& rows) {
  // Cleared before the grid check, so a list without a grid has no shown ids and Press refuses
  // every index.
  shownIds_.clear();
  if (!grid_) return;
  for (const Row& row : rows) {
    // The number of ids pushed so far is the index of the current row.
    platform::Node* entry = Entry(shownIds_.size());
    NodeView::SetTextAt(entry, "NameBtn", row.text);
    NodeView::SetTextAt(entry, "NewMark", row.isNew ? UIServices::Text("place_new") : "");
    if (platform::Node* mark = entry->Find("NewMark")) mark->SetActive(row.isNew);
    entry->SetActive(true);
    shownIds_.push_back(row.id);
  }
  for (size_t i = shownIds_.size(); i < entries_.size(); ++i) entries_[i]->SetActive(false);
}

bool HandbookList::Press(size_t index) {
  // Hidden entries stay in the vector: after drawing five rows and then three, index 4 still has a
  // node but is refused here.
  if (index >= shownIds_.size() || index >= entries_.size()) return false;
  if (platform::Node* mark = entries_[index]->Find("NewMark")) mark->SetActive(false);
  return true;
}

bool HandbookList::IsHighlighted(size_t index) const {
  if (index >= shownIds_.size() || index >= entries_.size()) return false;
  platform::Node* mark = entries_[index]->Find("NewMark");
  return mark && mark->activeSelf();
}
