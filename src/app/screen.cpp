#include "app/screen.h"

#include "platform/app_context.h"
#include "platform/log.h"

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

platform::Node* Screen::Find(const std::string& path) {
  platform::Node* r = root();
  return path.empty() ? r : r->Find(path);
}

platform::Text* Screen::TextAt(const std::string& path) {
  platform::Node* n = Find(path);
  if (!n) return nullptr;
  if (auto* t = n->GetComponent<platform::Text>()) return t;
  return n->GetComponentInChildren<platform::Text>(true);
}

platform::Button* Screen::ButtonAt(const std::string& path) {
  platform::Node* n = Find(path);
  return n ? n->GetComponent<platform::Button>() : nullptr;
}

void Screen::SetText(const std::string& path, const std::string& text) {
  if (auto* t = TextAt(path)) {
    t->SetText(text);
  } else {
    platform::log::Warn("no text at {} of {}", path, root_ ? root_->name() : "?");
  }
}

void Screen::OnClick(const std::string& path, std::function<void()> fn) {
  if (auto* b = ButtonAt(path)) {
    b->onClick().AddListener(std::move(fn));
  } else {
    platform::log::Warn("no button at {} of {}", path, root_ ? root_->name() : "?");
  }
}

uint64_t Screen::After(double seconds, std::function<void()> fn) {
  return platform::AppContext::Current().loop().Schedule(seconds, std::move(fn), this);
}
