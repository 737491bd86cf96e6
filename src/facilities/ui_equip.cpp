/*
 * Shows what is worn in the slots that EquipRules lists and what it does. Layout and UpdateUI walk
 * the same slot list and build the same "Slot_" names, which is how a redraw finds its rows. Item
 * cells are borrowed from UICtrl during a redraw and handed back in Hide, so cells_ is filled just
 * between the two. The hooks set by RegisterItemGrid let other code ask whether the screen is open
 * and have it redrawn.
 */
#include "facilities/ui_equip.h"

#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "core/ui_services.h"
#include "facilities/equip_rules.h"

using namespace platform::ui;

NodeSpec UIEquip::Layout() const {
  std::vector<NodeSpec> rows;
  rows.push_back(Label("Title").Style("title"));
  for (const std::string& slot : EquipRules::Slots()) {
    rows.push_back(Row("Slot_" + slot,
                       {
                           Label("Title").Style("subtitle"),
                           Grid("Cell", 1),
                           Label("Effects").Style("caption"),
                       })
                       .Style("entry"));
  }
  rows.push_back(Btn("BackBtn"));
  // The bag stays in view: equipment is put on by tapping it there.
  return Panel("UIEquip", std::move(rows)).Style("panel sheet");
}

void UIEquip::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
}

void UIEquip::UpdateUI() {
  SetText("Title", UIServices::Text("equip"));
  SetText("BackBtn", UIServices::Text("back"));
  const auto& worn = GameManager::Instance().playerData.equipDic;
  const int generation = GameManager::Instance().playerData.generation;
  for (const std::string& slot : EquipRules::Slots()) {
    const std::string row = "Slot_" + slot;
    SetText(row + "/Title", UIServices::Text(EquipRules::SlotTitleKey(slot)));
    UIItem*& cell = cells_[slot];
    if (!cell) {
      cell = UICtrl::Instance().GetUIItem();
      cell->node()->SetParent(Find(row + "/Cell"));
      cell->node()->SetLocalScale({1, 1});
    }
    cell->node()->SetActive(true);
    const ItemData* item = EquipRules::Worn(slot);
    std::string effects;
    if (item) {
      // This relies on Worn giving an item just for a slot that has an entry in equipDic, since
      // the amount is read from that entry.
      cell->Init(item->id, worn.find(slot)->second.bValue, ItemBelong::Equip, false);
      for (const std::string& line : EquipRules::EffectLines(*item, generation)) {
        if (!effects.empty()) effects += "\n";
        effects += line;
      }
    } else {
      cell->Init("", 0, ItemBelong::Equip, true);
    }
    SetText(row + "/Effects", effects);
    if (platform::Node* n = Find(row + "/Effects")) n->SetActive(!effects.empty());
  }
}

void UIEquip::Hide() {
  Screen::Hide();
  if (UICtrl::HasInstance()) {
    for (auto& [slot, cell] : cells_) {
      if (cell) UICtrl::Instance().Recycle(cell->node());
    }
  }
  // The cells now belong to UICtrl again; forgetting them makes the next UpdateUI borrow new ones
  // instead of drawing into cells that may be in use elsewhere.
  cells_.clear();
}

void UIEquip::RegisterItemGrid() {
  auto& grid = ItemGridHooks::Instance().For(ItemBelong::Equip);
  grid.isOpen = [] { return UIEquip::HasInstance() && UIEquip::Instance().IsShow(); };
  grid.refresh = [] {
    if (UIEquip::HasInstance() && UIEquip::Instance().IsShow()) UIEquip::Instance().UpdateUI();
  };
}
