#pragma once
// What the two handbooks show: the item classes with their totals, where an item comes from, and
// a monster's strength, haunts and drops. Screens draw these texts; the lists of what the player
// has met live in PlayerData (itemHandbookIdList, mstHandbookIdList).
#include <string>
#include <vector>

#include "data/records.h"

enum class HandBookType : int {
  None = 0,
  All = 1,
  Weapon = 2,
  Equip = 3,
  Met = 4,
  Cooked = 5,
  Food = 6,
  Other = 7,
};

class HandbookRules {
 public:
  // The classes a player can pick, in button order (All first).
  static const std::vector<HandBookType>& Classes();
  // The class an item type falls into (None for types outside every class but All).
  static HandBookType ClassOf(const std::string& itemType);
  static bool InClass(const ItemData& item, HandBookType type);
  // How many item rows of the table fall into a class.
  static int ClassCount(HandBookType type);
  // The class button's label.
  static std::string ClassName(HandBookType type);

  // The recorded items that exist in the table, in the order they were met.
  static std::vector<const ItemData*> RecordedItems();
  static std::vector<const MstData*> RecordedMonsters();

  // The item info panel: the name line and the content (description, then the sources).
  static std::string ItemInfoName(const ItemData& item);
  static std::string ItemInfoContent(const ItemData& item);
  // Where an item comes from, one source a line: the workshop tables, the toilet, the farm, the
  // brewery, the market, the cooker, then the places and last the monsters that drop it.
  static std::string ItemSources(const std::string& itemId);
  // The monster info panel's content: strength, haunts, drops and chance drops.
  static std::string MstInfoContent(const MstData& mst);

  // Whether a value list names `id` as one of its keys ("wood:3,stone:1" names "wood", not "woo").
  static bool ListNames(const std::string& list, const std::string& id);
};
