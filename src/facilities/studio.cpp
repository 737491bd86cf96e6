/*
 * Runs the workshop screen, one list of recipes serving the make, magic, alchemy and science
 * tables. studioType says which table is open, while curStudioType is the tab chosen within the
 * make table. UpdateUI sets the texts and tabs and then calls the Show function of the open table,
 * which hides the old entries, filters the rows by what is unlocked and fills entries through
 * NextItem. Entries are pooled in items_, with used_ counting those on show. A chosen recipe opens
 * in the StudioHandle dialog, which is closed along with the screen.
 */
#include "facilities/studio.h"
#include "core/ui_services.h"

#include <algorithm>

#include "app/localization.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/value_text.h"
#include "facilities/facility_util.h"
#include "facilities/studio_handle.h"
#include "facilities/studio_item.h"

using namespace platform::ui;

namespace {

// A template because the make, magic and alchemy rows are separate types that share these fields.
// The name and description come from the item with the recipe's id; if that item is missing, the
// id serves as the name. A null row leaves `out` untouched.
template <class Row>
bool FromItemRecipe(const Row* row, StudioRecipe& out) {
  if (!row) return false;
  out.id = row->id;
  out.timeneed = row->timeneed;
  out.require = row->require;
  const ItemData* item = DBManager::Instance().GetItemData(row->id);
  out.name = item ? item->name : row->id;
  out.desc = item ? item->desc : "";
  return true;
}

struct TabInfo {
  StudioType tab;
  const char* node;
  const char* key;
  const char* fallback;
};
// Binding, captions and switch states all loop over this table, so a tab needs its entry here as
// well as its toggle in Layout.
constexpr TabInfo kTabs[] = {
    {StudioType::Tool, "Tabs/ToolTab", "make_studio_tool", "Tools"},
    {StudioType::Weapon, "Tabs/WeaponTab", "make_studio_weapon", "Weapons"},
    {StudioType::Equip, "Tabs/EquipTab", "make_studio_equip", "Gear"},
};

}  // namespace

const char* StudioRecipe::BuildingOf(int mode) {
  switch (mode) {
    case UConst::StudioType_Make:
      return "makeTable";
    case UConst::StudioType_Magic:
      return "magicTable";
    case UConst::StudioType_Alchemy:
      return "alchemyTable";
    case UConst::StudioType_Science:
      return "scienceTable";
    default:
      return "";
  }
}

bool StudioRecipe::Find(int mode, const std::string& id, StudioRecipe& out) {
  auto& db = DBManager::Instance();
  switch (mode) {
    case UConst::StudioType_Make:
      return FromItemRecipe(db.GetMakeTableData(id), out);
    case UConst::StudioType_Magic:
      return FromItemRecipe(db.GetMagicTableData(id), out);
    case UConst::StudioType_Alchemy:
      return FromItemRecipe(db.GetAlchemyTableData(id), out);
    // A science makes no item, so its name and description are read from its own row.
    case UConst::StudioType_Science: {
      const ScienceTableData* row = db.GetScienceTableData(id);
      if (!row) return false;
      out.id = row->id;
      out.timeneed = row->timeneed;
      out.require = row->require;
      out.name = row->name;
      out.desc = row->desc;
      return true;
    }
    default:
      return false;
  }
}

Studio::Studio() = default;
// Defined here, where StudioItem is a complete type, because destroying the unique_ptr entries of
// items_ requires it.
Studio::~Studio() = default;

NodeSpec Studio::Layout() const {
  return Panel("Studio", {
                             Label("Title").Style("title"),
                             Row("Tabs",
                                 {
                                     ToggleBox("ToolTab", "", true),
                                     ToggleBox("WeaponTab"),
                                     ToggleBox("EquipTab"),
                                 })
                                 .Style("tabs"),
                             ScrollList("List"),
                             Btn("BackBtn"),
                         });
}

void Studio::BtnEvent() {
  OnClick("BackBtn", [this] { Back(); });
  for (const auto& info : kTabs) {
    if (auto* toggle = Get<platform::Toggle>(info.node)) {
      StudioType tab = info.tab;
      toggle->onValueChanged().AddListener([this, tab](bool on) { OnTab(tab, on); });
    }
  }
}

void Studio::Show(int mode) {
  // A dialog left open for another table's recipe would make the wrong thing.
  if (mode != studioType && StudioHandle::HasInstance()) StudioHandle::Instance().Hide();
  // Set before the base Show, so that drawing from there on uses the new table.
  studioType = mode;
  Screen::Show();
}

void Studio::Hide() {
  if (StudioHandle::HasInstance()) StudioHandle::Instance().Hide();
  if (IsShow()) HideItems();
  Screen::Hide();
}

// Steps back one level at a time: an open dialog closes first and the list behind it is redrawn;
// only without a dialog does the screen itself close.
void Studio::Back() {
  UIServices::PlaySound("pick");
  if (StudioHandle::HasInstance() && StudioHandle::Instance().IsShow()) {
    StudioHandle::Instance().Hide();
    UpdateUI();
    return;
  }
  Hide();
}

void Studio::ShowStudioHandle(int mode, const std::string& recipeId) {
  UIServices::PlaySound("open");
  StudioHandle::Instance().Open(mode, recipeId);
}

void Studio::UpdateUI() {
  const BuildingData* building =
      DBManager::Instance().GetBuildingData(StudioRecipe::BuildingOf(studioType));
  SetText("Title", building ? building->name : "");
  SetText("BackBtn", UIServices::TextOr("back", "Back"));
  // Only the make table is divided into tabs; the others list all their unlocked rows together.
  Find("Tabs")->SetActive(studioType == UConst::StudioType_Make);
  for (const auto& info : kTabs) {
    SetText(info.node, UIServices::TextOr(info.key, info.fallback));
  }
  SyncTabs();
  switch (studioType) {
    case UConst::StudioType_Make:
      ShowMake();
      break;
    case UConst::StudioType_Magic:
      ShowMagic();
      break;
    case UConst::StudioType_Alchemy:
      ShowAlchemy();
      break;
    case UConst::StudioType_Science:
      ShowScience();
      break;
    default:
      HideItems();
      break;
  }
}

void Studio::SyncTabs() {
  for (const auto& info : kTabs) {
    if (auto* toggle = Get<platform::Toggle>(info.node)) {
      // Set without notifying, otherwise each correction would come back through OnTab, with
      // another sound and another redraw.
      toggle->SetIsOnWithoutNotify(info.tab == curStudioType);
    }
  }
}

void Studio::OnTab(StudioType tab, bool on) {
  UIServices::PlaySound("pick");
  if (!on) {
    // The tabs form a group: the shown tab cannot be switched off by itself.
    if (tab == curStudioType) SyncTabs();
    return;
  }
  curStudioType = tab;
  SyncTabs();
  if (studioType == UConst::StudioType_Make) ShowMake();
}

// Both conditions must hold, and one that is "none" counts as met. A row with no science but a
// required event therefore waits for the event alone.
bool Studio::Unlocked(const std::string& science, const std::string& requireevent) const {
  auto& game = GameManager::Instance();
  if (!valuetext::IsNone(science) && !game.HasScience(science)) return false;
  if (!valuetext::IsNone(requireevent) && !game.HasEvent(requireevent)) return false;
  return true;
}

// Entries are hidden, not destroyed, and resetting used_ makes NextItem hand them out again from
// the first.
void Studio::HideItems() {
  for (auto& item : items_) item->node()->SetActive(false);
  used_ = 0;
}

// Builds a new entry only when those in the pool are used up. After a list of 5, a list of 3
// reuses the first three and leaves the other two hidden. The returned reference survives growth
// of items_, since the vector holds pointers to the entries.
StudioItem& Studio::NextItem() {
  if (used_ == items_.size()) {
    platform::Node* node = BuildUnder(*Find("List"), StudioItem::Template());
    items_.push_back(std::make_unique<StudioItem>(node));
  }
  StudioItem& item = *items_[used_++];
  // Entries keep their place in the list, so the k-th entry shown is always "...#k".
  item.node()->SetActive(true);
  return item;
}

void Studio::ShowMake() {
  HideItems();
  for (const auto& row : DBManager::Instance().GetMakeTableDataArray()) {
    // The tab's enum value is compared with the number in the row, so the two must stay in step.
    if (row.studiotype != static_cast<int>(curStudioType)) continue;
    if (!Unlocked(row.science, row.requireevent)) continue;
    NextItem().Init(row.id, UConst::StudioType_Make);
  }
}

void Studio::ShowMagic() {
  HideItems();
  for (const auto& row : DBManager::Instance().GetMagicTableDataArray()) {
    if (!Unlocked(row.science, row.requireevent)) continue;
    NextItem().Init(row.id, UConst::StudioType_Magic);
  }
}

void Studio::ShowAlchemy() {
  HideItems();
  for (const auto& row : DBManager::Instance().GetAlchemyTableDataArray()) {
    if (!Unlocked(row.science, row.requireevent)) continue;
    NextItem().Init(row.id, UConst::StudioType_Alchemy);
  }
}

void Studio::ShowScience() {
  HideItems();
  auto& game = GameManager::Instance();
  for (const auto& row : DBManager::Instance().GetScienceTableDataArray()) {
    if (!Unlocked(row.science, row.requireevent)) continue;
    // Sciences may also need a building to stand, a condition the other tables do not check.
    if (!valuetext::IsNone(row.building) && !game.HasBuilding(row.building)) continue;
    if (game.HasScience(row.id)) continue;  // a learned science leaves the list
    NextItem().Init(row.id, UConst::StudioType_Science);
  }
}

// The pointers remain owned by items_, and the next redraw may refill or hide the same entries, so
// they describe the list only as it is now.
std::vector<StudioItem*> Studio::ShownItems() const {
  std::vector<StudioItem*> out;
  for (size_t i = 0; i < used_ && i < items_.size(); ++i) out.push_back(items_[i].get());
  return out;
}
