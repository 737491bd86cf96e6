#include "app/screen.h"

#include "platform/app_context.h"

Screen::~Screen() {
  if (auto* context = platform::AppContext::TryCurrent()) context->loop().CancelOwner(this);
}

platform::Node& Screen::Parent() const { return platform::AppContext::Current().scene().uiRoot(); }

platform::Node* Screen::root() {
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
  bool wasShown = root_->activeSelf();
  root_->SetActive(false);
  platform::AppContext::Current().loop().CancelOwner(this);
  if (wasShown) OnHide();
}

bool Screen::IsShow() const { return root_ && root_->activeInHierarchy(); }

uint64_t Screen::After(double seconds, std::function<void()> fn) {
  return platform::AppContext::Current().loop().Schedule(seconds, std::move(fn), this);
}
