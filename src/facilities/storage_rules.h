#pragma once
// The big box ("bigBox"), the home's second item store: sorting it and putting the bag into it.
// Single stacks move between bag and box through the item cells' tap handler (core/ui_item.h).
#include <string>

namespace StorageRules {

inline constexpr const char* kBuilding = "bigBox";

// Rank of an item kind in the sort order: "weapon" 1 ... "quest" 11, anything else 100.
int SortRank(const std::string& itemType);

// Orders the box by item kind (unknown items last), larger stacks first within a kind; stacks
// that tie keep their order.
void SortBigBox();

// Walks the bag from its last stack to its first: a stack the box already holds joins that pair,
// otherwise it becomes a new pair when the box has a free cell, otherwise it stays in the bag.
// Publishes the bag-change event (the bag and the box redraw on it). Returns the number of stacks
// moved.
int AllIn();

}  // namespace StorageRules
