/*
 * Builds a screen's node tree once on demand, then toggles its visibility. A static list holds
 * each screen from constructor to destructor, which lets a refresh reach them. Timed tasks carry
 * the screen as owner, so hiding a built screen or destroying it cancels them.
 */
#include "app/screen.h"

#include <algorithm>
#include <vector>

#include "platform/app_context.h"

namespace {
// Every screen alive, in the order they were made.
std::vector<Screen*>& AllScreens() {
  static std::vector<Screen*> screens;
  return screens;
}
}  // namespace

Screen::Screen() {
  AllScreens().push_back(this);
}

Screen::~Screen() {
  auto& all = AllScreens();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  if (auto* context = platform::AppContext::TryCurrent()) context->loop().CancelOwner(this);
}

void Screen::RefreshShownScreens() {
  // A copy: a screen's redraw may make another screen.
  const std::vector<Screen*> screens = AllScreens();
  for (Screen* screen : screens) {
    const auto& all = AllScreens();
    if (std::find(all.begin(), all.end(), screen) == all.end()) continue;  // gone meanwhile
    if (screen->IsShow()) screen->UpdateUI();
  }
}

platform::Node& Screen::Parent() const {
  return platform::AppContext::Current().scene().uiRoot();
}

platform::Node* Screen::root() {
  // building_ keeps a root() call made during Layout from building a second tree; that call gets
  // null. BtnEvent runs with root_ already set, so its lookups work.
  if (!root_ && !building_) {
    building_ = true;
    root_ = platform::ui::BuildUnder(Parent(), Layout());
    root_->SetActive(false);
    BtnEvent();
    building_ = false;
  }
  return root_;
}

void Screen::Show() {
  platform::Node* r = root();
  r->SetActive(true);
  r->SetAsLastSibling();
  OnShow();
  UpdateUI();
}

void Screen::Hide() {
  if (!root_) return;
  // Read before deactivating, so a second Hide does not run OnHide again.
  bool wasShown = root_->activeSelf();
  root_->SetActive(false);
  platform::AppContext::Current().loop().CancelOwner(this);
  if (wasShown) OnHide();
}

bool Screen::IsShow() const {
  return root_ && root_->activeInHierarchy();
}

uint64_t Screen::After(double seconds, std::function<void()> fn) {
  return platform::AppContext::Current().loop().Schedule(seconds, std::move(fn), this);
}
