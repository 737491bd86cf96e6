/*
 * Shows the cooker's two material slots and finished slot, the recipe they make, and the count to
 * cook, with a formula book that opens inside the same panel. CookerRules supplies the recipe,
 * limits and hours, while this screen keeps the chosen count and its borrowed cells. UpdateUI
 * fills the cells and calls CheckCanCooker, which finds the recipe and goes on to UpdateCooker for
 * the count, time and preview. A change of count starts at UpdateCooker, as the recipe stays the
 * same.
 */
#include "facilities/ui_cooker.h"

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/game_manager.h"
#include "core/state_preview.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "core/ui_services.h"
#include "data/db_manager.h"
#include "facilities/cooker_rules.h"
#include "facilities/facility_util.h"

using namespace platform::ui;

UICooker::UICooker() = default;

NodeSpec UICooker::Layout() const {
  return Panel("UICooker",
               {
                   Label("Title").Style("title"),
                   Label("Tip").Style("caption"),
                   Row("Slots",
                       {
                           Group("Material1"),
                           Label("Plus", "+"),
                           Group("Material2"),
                           Label("Makes", "="),
                           Group("Finished"),
                       }),
                   Column("Recipe",
                          {
                              Label("DishName").Style("subtitle"),
                              Label("DishDesc").Style("small"),
                              Row("CountRow",
                                  {
                                      Btn("Minus10Btn", "-10"),
                                      Btn("Minus1Btn", "-1"),
                                      Label("Count"),
                                      Btn("Plus1Btn", "+1"),
                                      Btn("Plus10Btn", "+10"),
                                  }),
                              Label("Time"),
                              Label("Preview").Style("caption"),
                              Btn("CookBtn").Style("primary"),
                          }),
                   Btn("FormulaBtn"),
                   FacilityUpgrade::Layout("Upgrade"),
                   Btn("BackBtn"),
                   Column("Formula",
                          {
                              Label("FormulaTitle").Style("subtitle"),
                              ScrollList("List"),
                              Btn("CloseBtn"),
                          })
                       .Style("card")
                       .Inactive(),
               })
      // A sheet: the bag above stays in view and its stacks can be tapped into the cooker.
      .Style("panel sheet");
}

void UICooker::BtnEvent() {
  OnClick("BackBtn", [this] { Back(); });
  OnClick("Formula/CloseBtn", [this] { Back(); });
  OnClick("Recipe/CountRow/Plus1Btn", [this] { ChangeCount(1); });
  OnClick("Recipe/CountRow/Minus1Btn", [this] { ChangeCount(-1); });
  OnClick("Recipe/CountRow/Plus10Btn", [this] { ChangeCount(10); });
  OnClick("Recipe/CountRow/Minus10Btn", [this] { ChangeCount(-10); });
  OnClick("Recipe/CookBtn", [this] { Cooker(); });
  OnClick("FormulaBtn", [this] {
    UIServices::PlaySound("pick");
    ShowFormula();
  });
  upgrade.Bind(Find("Upgrade"));
  upgrade.onUpgraded = [this] {
    if (IsShow()) UpdateUI();
  };
  // The three cells are taken here and kept; FillCells only changes what they show.
  material1_ = Cell("Slots/Material1");
  material2_ = Cell("Slots/Material2");
  finished_ = Cell("Slots/Finished");
}

UIItem* UICooker::Cell(const char* slotPath) {
  UIItem* cell = UICtrl::Instance().GetUIItem();
  cell->node()->SetParent(Find(slotPath));
  cell->node()->SetLocalScale({1, 1});
  return cell;
}

// The count goes back to 1 before the screen opens, so drawing done while opening does not use the
// last visit's number. The book is closed as well, so the first press of Back leaves the cooker.
void UICooker::Show() {
  cookerCount = 1;
  Screen::Show();
  HideFormula();
}

void UICooker::UpdateUI() {
  auto& loc = Localization::Instance();
  // Read before the recipe part is drawn, because the time label and the preview both work out
  // their hours from this level.
  level = CookerRules::Level();
  const BuildingData* building = DBManager::Instance().GetBuildingData(CookerRules::kBuilding);
  SetText("Title", building ? building->name : "");
  SetText("Tip", loc.GetString("cooker_tip"));
  SetText("Recipe/CookBtn", loc.GetString("cooker_btn"));
  SetText("FormulaBtn", loc.GetString("formula_btn"));
  SetText("Formula/FormulaTitle", loc.GetString("formula_btn"));
  SetText("Formula/CloseBtn", UIServices::TextOr("back", "Back"));
  SetText("BackBtn", UIServices::TextOr("back", "Back"));
  FillCells();
  upgrade.UpdateUpgrade();
  CheckCanCooker();
}

// A slot is empty when its key is "0" or its amount is not above 0, so a leftover key with amount
// 0 also draws as empty. Empty cells are tagged Other; filled ones carry their own slot's tag,
// which tells the two materials and the finished dish apart.
void UICooker::FillCells() {
  const auto& cooker = GameManager::Instance().playerData.cookerData;
  auto fill = [](UIItem* cell, const BrelkValue<std::string, int>& slot, ItemBelong belong) {
    if (!cell) return;
    if (slot.bKey == "0" || slot.bValue <= 0) {
      cell->Init("", 0, ItemBelong::Other, true);
    } else {
      cell->Init(slot.bKey, slot.bValue, belong, false);
    }
  };
  fill(material1_, cooker.material1KV, ItemBelong::Cooker_Material1);
  fill(material2_, cooker.material2KV, ItemBelong::Cooker_Material2);
  fill(finished_, cooker.finishKV, ItemBelong::Cooker_Finished);
}

// Looks the recipe up again on each call, and hides the whole recipe area when the slots make
// nothing. The later steps depend on curCookData being set here.
void UICooker::CheckCanCooker() {
  curCookData = CookerRules::CurrentRecipe();
  platform::Node* area = Find("Recipe");
  if (!curCookData) {
    area->SetActive(false);
    return;
  }
  area->SetActive(true);
  UpdateCooker();
}

// The limit is asked for again each time, as the materials may have changed, and the count is
// clamped before any label or hour figure uses it.
void UICooker::UpdateCooker() {
  if (!curCookData) return;
  maxCookerCount = CookerRules::MaxCount();
  cookerCount = CookerRules::ClampCount(cookerCount, maxCookerCount);
  const ItemData* dish = DBManager::Instance().GetItemData(curCookData->itemid);
  // Falls back to the item id when the dish has no record.
  SetText("Recipe/DishName", dish ? dish->name : curCookData->itemid);
  SetText("Recipe/DishDesc", dish ? dish->desc : "");
  SetText("Recipe/CountRow/Count", std::to_string(cookerCount));
  SetText("Recipe/Time", Localization::Instance().GetString("requiretime") + ":" +
                             std::to_string(CookerRules::LabelHours(cookerCount, level)));
  UpdatePreview();
}

// The hours come from CookHours, not from the LabelHours figure shown in the time label. The line
// is hidden when there is nothing to tell.
void UICooker::UpdatePreview() {
  if (!curCookData) return;
  const std::string after = StatePreview::Line(CookerRules::CookHours(cookerCount, level));
  SetText("Recipe/Preview", after);
  Find("Recipe/Preview")->SetActive(!after.empty());
}

void UICooker::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto handler = BrelkEvent::EventHandler::Of(this, &UICooker::OnStateChange);
  // Removing the handler first keeps a single subscription if OnShow runs twice without a hide
  // between.
  bus.UnRegister(GameEvents::kStateChange, handler);
  bus.Register(GameEvents::kStateChange, handler);
}

void UICooker::OnHide() {
  BrelkEvent::EventManager::Instance().UnRegister(
      GameEvents::kStateChange, BrelkEvent::EventHandler::Of(this, &UICooker::OnStateChange));
}

// The step is added without a check, since UpdateCooker clamps the result before showing it: a
// count of 1 with a step of -10 becomes -9 for a moment and is then passed to ClampCount.
void UICooker::ChangeCount(int step) {
  UIServices::PlaySound("pick");
  cookerCount += step;
  UpdateCooker();
}

void UICooker::Cooker() {
  UIServices::PlaySound("pick");
  // Brings the count within the present limit before it is handed to Cook.
  UpdateCooker();
  RuleOutcome done = CookerRules::Cook(cookerCount);
  if (!done) {
    UIServices::ShowTip(done.tip, done.tipSeconds);
    return;
  }
  // Cooking changes the slots, so cells, recipe and count are all redrawn, provided the screen is
  // still open when Cook returns.
  if (IsShow()) UpdateUI();
}

// Reuses the text entries of earlier openings. With 5 entries made and 3 recipes to show, the
// first 3 are filled and the other 2 stay hidden. The index moves on only for recipes that have a
// text, so a skipped one leaves no gap.
void UICooker::ShowFormula() {
  platform::Node* list = Find("Formula/List");
  for (platform::Node* entry : formulaItems_) entry->SetActive(false);
  size_t used = 0;
  for (const CookData* recipe : CookerRules::FormulaBook()) {
    std::string text = CookerRules::FormulaText(*recipe);
    if (text.empty()) continue;  // the dish item is missing (logged)
    if (used == formulaItems_.size()) {
      formulaItems_.push_back(BuildUnder(*list, Label("UICookerFormulaItem").Style("entry")));
    }
    platform::Node* entry = formulaItems_[used++];
    entry->SetActive(true);
    if (auto* t = entry->GetComponent<platform::Text>()) t->SetText(text);
  }
  Find("Formula")->SetActive(true);
}

void UICooker::HideFormula() {
  if (platform::Node* book = Find("Formula")) book->SetActive(false);
}

bool UICooker::IsFormulaShown() {
  platform::Node* book = Find("Formula");
  return book && book->activeSelf();
}

// Serves both the screen's back button and the book's close button: an open book is closed first,
// and only with the book closed does it leave the cooker.
void UICooker::Back() {
  UIServices::PlaySound("pick");
  if (IsFormulaShown()) {
    HideFormula();
    return;
  }
  Hide();
}
