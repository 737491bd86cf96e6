/*
 * Assembles the main screen and serves as the meeting point between the game and its screens.
 * Panels hang under the controller's root, while other screens are reached through functions
 * registered by name, so the controller can ask for one that nobody has registered and carry on.
 * It also keeps a pool of widgets cloned from templates, handed out by name and returned through
 * Recycle. The install functions at the end connect the game's hooks to all this.
 */
#include "core/ui_ctrl.h"

#include "app/localization.h"
#include "app/main_app.h"
#include "core/bag.h"
#include "core/detial.h"
#include "core/game_manager.h"
#include "core/player_state.h"
#include "core/season.h"
#include "core/ui_game_over.h"
#include "core/ui_item.h"
#include "core/ui_time.h"
#include "data/u_const.h"
#include "platform/log.h"

using namespace platform::ui;

// --- panels of the main screen
// ---------------------------------------------------------------------

platform::Node& MainPanel::Parent() const {
  return *UICtrl::Instance().uiRoot();
}

void MainPanel::Show() {
  // Unlike a screen opening over the others, a panel keeps its place in the main screen.
  root()->SetActive(true);
  // Panels subscribe to their events in OnShow, ahead of the UpdateUI call.
  OnShow();
  UpdateUI();
}

// --- the controller
// -------------------------------------------------------------------------------

NodeSpec UICtrl::Layout() const {
  return Column("UIMain").Style("home");
}

void UICtrl::BtnEvent() {
  // The panels in the order the main screen shows them; the building list comes last (InitUI).
  PlayerState::Instance().root();
  Season::Instance().root();
  Detial::Instance().root();
  Bag::Instance().root();
}

void UICtrl::ShowUI() {
  // Built before the panels ask for it, so they take their places in order.
  platform::Node* r = root();
  // The panels are filled while r is still to be activated, and r then goes behind its siblings so
  // that other screens stay on top.
  InitUI();
  r->SetActive(true);
  r->SetAsFirstSibling();
}

void UICtrl::InitUI() {
  SetCanvasScaler();
  PlayerState::Instance().Init();
  Season::Instance().Init();
  Bag::Instance().Init();
  // The building list opens between the bag and the details panel. If no opener is registered,
  // Open only logs it and the sequence goes on.
  Open("buildingList");
  Detial::Instance().Init();
  Open("buildingListToFront");
  ShowGuide();
}

void UICtrl::SetCanvasScaler() {
  float w = Main::HasInstance() ? Main::Instance().screenWidth : ScreenFit::kScreenSmall;
  float h = Main::HasInstance() ? Main::Instance().screenHeight : ScreenFit::kScreenBig;
  // When no match value comes back, the previous matchWidthOrHeight stays.
  if (auto match = ScreenFit::CanvasMatch(w, h, ScreenMiddleRate)) matchWidthOrHeight = *match;
}

float UICtrl::CanvasWidth() const {
  float w = Main::HasInstance() ? Main::Instance().screenWidth : ScreenFit::kScreenSmall;
  float h = Main::HasInstance() ? Main::Instance().screenHeight : ScreenFit::kScreenBig;
  return ScreenFit::CanvasSize(w, h, ScreenMiddleRate).width;
}

float UICtrl::CanvasHeight() const {
  float w = Main::HasInstance() ? Main::Instance().screenWidth : ScreenFit::kScreenSmall;
  float h = Main::HasInstance() ? Main::Instance().screenHeight : ScreenFit::kScreenBig;
  return ScreenFit::CanvasSize(w, h, ScreenMiddleRate).height;
}

void UICtrl::ShowGuide() {
  // Opens the guide quest each time the main screen is set up, until the game has recorded the
  // "guide" event.
  if (!GameManager::Instance().HasEvent("guide")) Open("quest", "guide");
}

// --- openers
// --------------------------------------------------------------------------------------

void UICtrl::SetOpener(const std::string& name, Opener opener) {
  openers_[name] = std::move(opener);
}

bool UICtrl::HasOpener(const std::string& name) const {
  auto it = openers_.find(name);
  // An opener registered as an empty function counts as absent, the same test that Open makes.
  return it != openers_.end() && it->second;
}

bool UICtrl::Open(const std::string& name, const std::string& arg) {
  auto it = openers_.find(name);
  if (it == openers_.end() || !it->second) {
    platform::log::Info("nothing opens '{}' yet ({})", name, arg);
    return false;
  }
  // A copy: the opener may register openers itself.
  Opener fn = it->second;
  fn(arg);
  return true;
}

void UICtrl::SetBuildingOpener(const std::string& buildingId, std::function<void()> opener) {
  buildingOpeners_[buildingId] = std::move(opener);
}

const std::vector<std::string>& UICtrl::BuildingOrder() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<std::string> order = {
      UConst::BuildingType_Build,        UConst::BuildingType_SleepPlace,
      UConst::BuildingType_BigBox,       UConst::BuildingType_MakeTable,
      UConst::BuildingType_AlchemyTable, UConst::BuildingType_MagicTable,
      UConst::BuildingType_ScienceTable, UConst::BuildingType_Trap,
      UConst::BuildingType_Farm,         UConst::BuildingType_Alco,
      UConst::BuildingType_Cooker,       UConst::BuildingType_Well,
      UConst::BuildingType_Toilet,
  };
  return order;
}

void UICtrl::OpenBuilding(const std::string& buildingId) {
  platform::log::Info("打开建筑 ：{}", buildingId);
  auto it = buildingOpeners_.find(buildingId);
  if (it == buildingOpeners_.end() || !it->second) {
    platform::log::Info("the screen of building '{}' is not there yet", buildingId);
    return;
  }
  // Called through a copy, so an opener that replaces its own entry does not destroy the function
  // while it runs.
  auto fn = it->second;
  fn();
}

void UICtrl::AddHideable(const std::string& name, std::function<void()> hide) {
  // A known name has its function replaced in place, which keeps its position in the hiding order
  // and avoids hiding the same screen twice.
  for (auto& [n, fn] : hideables_) {
    if (n == name) {
      fn = std::move(hide);
      return;
    }
  }
  hideables_.emplace_back(name, std::move(hide));
}

void UICtrl::HideAllUI() {
  // Iterates over a copy, because a hide function may call AddHideable and invalidate iterators
  // into the member list.
  auto hideables = hideables_;
  for (auto& [name, hide] : hideables) {
    if (hide) hide();
  }
  Open("releaseBigBoxItems");
  // Checks for an instance first, so that hiding everything does not create a bag just to release
  // its items.
  if (Bag::HasInstance()) Bag::Instance().ReleaseUIItem();
}

void UICtrl::HideUI(platform::Node* uiObject) {
  if (uiObject && uiObject->activeSelf()) uiObject->SetActive(false);
}

// --- the widget pool
// ------------------------------------------------------------------------------

platform::Node* UICtrl::poolRoot() {
  // Both roots are created together on first use, so poolRoot_ being set also means templateRoot_
  // is.
  if (!poolRoot_) {
    auto& hidden = platform::AppContext::Current().scene().hidden();
    poolRoot_ = hidden.CreateChild("UICtrlPool");
    templateRoot_ = hidden.CreateChild("UICtrlTemplates");
    templateRoot_->SetActive(false);
  }
  return poolRoot_;
}

void UICtrl::RegisterTemplate(const std::string& name, const NodeSpec& spec) {
  // Called for its side effect: templateRoot_ is null until the roots exist.
  poolRoot();
  // The first registration of a name wins; later specs are ignored, so GetUIItem can register on
  // every call at little cost.
  if (templates_.contains(name)) return;
  platform::Node* t = BuildUnder(*templateRoot_, spec);
  t->SetName(name);
  templates_[name] = t;
}

platform::Node* UICtrl::GetWidget(const std::string& name) {
  platform::Node* pool = poolRoot();
  // Reuses the widget that has waited longest, and clones the template only when the list is
  // empty. A reused widget keeps whatever its last user left on it, so callers must fill in
  // everything they show. Either way it is returned active and still under the pool root, for the
  // caller to move.
  auto& list = itemsPoolDic[name];
  if (!list.empty()) {
    platform::Node* n = list.front();
    list.erase(list.begin());
    n->SetActive(true);
    return n;
  }
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    platform::log::Error("no widget template named {}", name);
    return nullptr;
  }
  std::unique_ptr<platform::Node> copy = it->second->Clone();
  // The name is the pool key that Recycle reads back.
  copy->SetName(name);
  copy->SetActive(true);
  return pool->AddChild(std::move(copy));
}

UIItem* UICtrl::GetUIItem() {
  // Registered before asking, so GetWidget finds a template and n is not null.
  RegisterTemplate(UIItem::kTemplateName, UIItem::Layout());
  platform::Node* n = GetWidget(UIItem::kTemplateName);
  return n->GetComponent<UIItem>();
}

platform::Node* UICtrl::GetBuildingItem() {
  // Null when the pool is empty and no template of this name has been registered.
  return GetWidget("UIBuildingItem");
}

void UICtrl::Recycle(platform::Node* obj) {
  if (!obj) return;
  obj->SetParent(poolRoot());
  obj->SetActive(false);
  // Files the widget under its current name, so a widget renamed while in use would land in
  // another list and not be found by GetWidget.
  auto& list = itemsPoolDic[obj->name()];
  // A widget recycled twice is listed once; otherwise two later callers would be handed the same
  // node.
  if (std::find(list.begin(), list.end(), obj) == list.end()) list.push_back(obj);
}

size_t UICtrl::PooledCount(const std::string& name) const {
  // Uses find because operator[] would add an empty list and cannot be called on a const map.
  auto it = itemsPoolDic.find(name);
  return it == itemsPoolDic.end() ? 0 : it->second.size();
}

// --- hooks
// ----------------------------------------------------------------------------------------

void InstallMainScreenHooks() {
  auto& hooks = GameManager::Instance().hooks;
  // Each hook asks for the instance when it runs, so installing the hooks does not create the
  // screens.
  hooks.showMainScreen = [] { UICtrl::Instance().ShowUI(); };
  hooks.hideAllScreens = [] { UICtrl::Instance().HideAllUI(); };
  hooks.openScreen = [](const std::string& name) { UICtrl::Instance().Open(name); };
  InstallWaitingAndGameOverHooks();
}

void InstallWaitingAndGameOverHooks() {
  auto& hooks = GameManager::Instance().hooks;
  hooks.showWaiting = [](double seconds, const std::string& actionDesc,
                         std::function<void()> then) {
    // The continuation is moved on to the waiting screen, so this hook keeps no copy of it.
    UITime::Instance().Show(seconds, actionDesc, std::move(then));
  };
  hooks.showGameOver = [](const std::string& deathDesc) { UIGameOver::Instance().Show(deathDesc); };
}
