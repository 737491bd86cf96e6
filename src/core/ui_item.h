#pragma once
// The item cell every screen draws items with, the one tap handler that moves items between the
// bag and whatever screen is open, and the pattern of the screens that collect items from the bag
// (a map of pending items drawn as cells plus one empty cell).
//
// A cell knows which grid it belongs to (`ItemBelong`); the tap handler decides the move from
// that and from which screens are open. Screens of other subsystems take part through
// `ItemGridHooks`: the gathering screen, for instance, says when it is open and how items enter
// and leave its grid:
//
//   auto& grid = ItemGridHooks::Instance().For(ItemBelong::PlaceResource);
//   grid.isOpen = [] { return UIPlaceResource::Instance().IsShow(); };
//   grid.add = [](const std::string& id, int n) { UIPlaceResource::Instance().AddItem(id, n); };
//   grid.remove = [](const std::string& id, int n) { UIPlaceResource::Instance().RemoveItem(id, n);
//   };
//
// A grid nobody registered counts as closed. Screens with several grids register once: the
// cooker under Cooker_Material1 (its three slots redraw through that hook), the gas tank under
// Toilet_MarshGas, the dungeon under Dungeon (its trading cells, DungeonTrade, leave through the
// Dungeon hook's `remove`).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/singleton.h"
#include "core/ordered_dic.h"
#include "platform/scene/components.h"
#include "platform/scene/layout_builder.h"

enum class ItemBelong : int {
  Bag = 1,
  Box = 2,
  Well = 3,
  Toilet_Shit = 4,
  Toilet_MarshGas = 5,
  Cooker_Material1 = 6,
  Cooker_Material2 = 7,
  Cooker_Finished = 8,
  Tramp = 9,
  PlaceResource = 10,
  Quest = 11,
  Trade = 12,
  Equip = 13,
  Dungeon = 14,
  DungeonTrade = 15,
  TownEvent = 16,
  Robber = 17,
  Pastor = 18,
  Blacksmith = 19,
  Stone = 20,
  SealHeart = 21,
  GiftCode = 22,
  Other = 100,
};

// What a screen holding an item grid tells the tap handler. Every member may stay empty.
struct ItemGridHook {
  // The screen is open and its grid takes items from the bag (for the trade screen: not the
  // advertising variant without a deal; for the pastor: choosing a weapon).
  std::function<bool()> isOpen;
  // How many units one tap moves, given the cell's amount (empty: all of them). The tramp moves
  // one; a trade that is not a deal at most its action count; the dungeon's trading state one.
  std::function<int(int amount)> tapCount;
  // Items enter the grid (they already left the bag, or stay there for the pastor, blacksmith,
  // stone and seal heart).
  std::function<void(const std::string& id, int amount)> add;
  // Items leave the grid (they already entered the bag); the weapon-slot screens clear the slot.
  std::function<void(const std::string& id, int amount)> remove;
  // Redraws the grid after the rules changed what it shows (big box, well, toilet, gas tank,
  // cooker, equipment).
  std::function<void()> refresh;

  bool Open() const { return isOpen && isOpen(); }
  int Count(int amount) const { return tapCount ? tapCount(amount) : amount; }
};

class ItemGridHooks : public Singleton<ItemGridHooks> {
 public:
  ItemGridHook& For(ItemBelong belong) { return hooks_[belong]; }
  const ItemGridHook* Find(ItemBelong belong) const;
  bool IsOpen(ItemBelong belong) const;
  void Refresh(ItemBelong belong) const;

 private:
  std::map<ItemBelong, ItemGridHook> hooks_;
};

// The item cell. It is a component of the cell's top node (a button), so pooled copies made by
// `Node::Clone` carry it and bind their own tap.
class UIItem : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "UIItem";

  // The cell's node tree: the tap area with the visible content (name, count, wear bar).
  static platform::ui::NodeSpec Layout();

  std::string_view kind() const override { return "item"; }
  std::unique_ptr<platform::Component> Clone() const override;
  void OnAttached() override;

  // Shows `count` of item `id` as a cell of grid `blong`, or an empty cell, and moves the cell
  // to the end of its grid.
  void Init(const std::string& id, int count, ItemBelong blong, bool isEmpty);

  // The tap handler.
  void OnTap();

  // Writes the cell's item name again (the language changed); count, wear and place stay.
  void RewriteName();
  // Every item cell under `root`, shown or not, writes its name again. The start-up runs it on
  // each change of language, so every grid follows the language whoever owns it.
  static void RewriteNames(platform::Node& root);

  // Refreshes the big box and tells every screen that the bag changed.
  static void RefreshBagAndBox();

  // --- fields ---------------------------------------------------------------------------------
  std::string id;  // empty for an empty cell
  int amount = 0;
  ItemBelong itemBelong = ItemBelong::Other;

  platform::Node* rootObj();
  platform::Text* nameText();
  platform::Node* barObj();
  platform::ProgressBar* barImage();
  platform::Text* amountText();
  platform::Button* itemBtn();

 private:
  void TapBagCell();
  void TapOtherCell();
  // Into the bag; false (with the bag-full tip) when it does not fit.
  static bool IntoBag(const std::string& id, int n);
  static void ShowDetial(const char* kind, const std::string& id, int amount);
};

// The pattern of every screen that collects items from the bag: pending items by id in the order
// they came, drawn as cells plus one empty cell at the end, cells taken from the widget pool.
class PendingItemGrid {
 public:
  // `refresh` is the screen's own refresh (which ends by calling UpdateItem).
  PendingItemGrid(ItemBelong belong, std::function<void()> refresh = {});
  ~PendingItemGrid();
  PendingItemGrid(const PendingItemGrid&) = delete;
  PendingItemGrid& operator=(const PendingItemGrid&) = delete;

  // The container the cells go into (the screen sets it when it is built).
  void SetGrid(platform::Node* grid) { itemGridTsf = grid; }

  void AddItem(const std::string& id, int amount);
  void RemoveItem(const std::string& id, int amount);
  void UpdateItem();
  // Everything pending into the bag; what does not fit stays pending.
  void GetAll();
  // Gives every cell back to the pool (the screen hides).
  void ReleaseItems();

  OrderedDic<std::string, int> itemDic;
  std::vector<UIItem*> itemList;
  int curItemIndex = 0;
  platform::Node* itemGridTsf = nullptr;

 private:
  UIItem* GetUIItem();
  void Refresh();

  ItemBelong belong_;
  std::function<void()> refresh_;
};
