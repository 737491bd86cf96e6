/*
 * Builds a dialog's node tree on demand and moves it between hidden and visible with one scale
 * tween at a time. Show and Hide both stop the running tween and start the next from the current
 * scale, so either can interrupt the other midway. The hiding flag spans the closing tween, whose
 * finish listener deactivates the tree and then runs the hide callback.
 */
#include "app/base_panel_v2.h"

#include "platform/app_context.h"
#include "platform/log.h"

BasePanelV2::~BasePanelV2() = default;

platform::Node& BasePanelV2::Parent() const {
  return platform::AppContext::Current().scene().uiRoot();
}

platform::Node* BasePanelV2::root() {
  // The flag stops a nested build if Layout calls root() while the pointer is still null; that
  // inner call returns null.
  if (!curRectTransform && !building_) {
    building_ = true;
    curRectTransform = platform::ui::BuildUnder(Parent(), Layout());
    mainRoot = curRectTransform;
    aniRoot = curRectTransform->Find("Ani");
    if (!aniRoot) aniRoot = curRectTransform;
    bgClose = curRectTransform->Find("BgClose");
    btnClose = curRectTransform->FindDeep("CloseBtn");
    mainRoot->SetActive(false);
    Init();
    building_ = false;
  }
  return curRectTransform;
}

void BasePanelV2::Init() {
  for (platform::Node* control : {bgClose, btnClose}) {
    if (!control) continue;
    if (auto* button = control->GetComponent<platform::Button>()) {
      button->onClick().AddListener([this] { Hide(); });
    }
  }
  BtnEvent();
  // Show starts from the current scale, so this zero makes the first opening grow from nothing.
  aniRoot->SetLocalScale({0, 0});
}

void BasePanelV2::Show(BtnEventCallBack onHideCallBack) {
  Show();
  panelHideEvent = std::move(onHideCallBack);
}

void BasePanelV2::Show() {
  root();
  hiding_ = false;
  mainRoot->SetActive(true);
  mainRoot->SetAsLastSibling();
  StopTween();
  // Shown again while closing at scale 0.4, the panel grows from 0.4 to 1 without a jump.
  tween_ = tween::Tween::Scale(aniRoot, aniRoot->localScale().x, 1.0f, aniDurTime);
  tween_->SetEase(tween::EaseType::OutBack);
  tween_->PlayForward();
  SetBgCloseEnabled(true);
}

void BasePanelV2::Hide() {
  if (!mainRoot || !mainRoot->activeSelf() || hiding_) return;
  hiding_ = true;
  SetBgCloseEnabled(false);
  StopTween();
  tween_ = tween::Tween::Scale(aniRoot, aniRoot->localScale().x, 0.0f, aniDurTime);
  tween_->SetEase(tween::EaseType::InBack);
  tween_->onFinished().AddListener([this] {
    hiding_ = false;
    mainRoot->SetActive(false);
    if (panelHideEvent) {
      // Run a copy, since the callback may call Show with a new callback and overwrite the member.
      auto callback = panelHideEvent;
      callback();
    }
  });
  tween_->PlayForward();
}

bool BasePanelV2::IsShow() const {
  return mainRoot && mainRoot->activeInHierarchy();
}

void BasePanelV2::StopTween() {
  // The old tween may be the one whose end is running right now: keep it alive until the end of
  // the frame instead of freeing it under its own feet.
  if (!tween_) return;
  tween_->Kill();
  std::shared_ptr<tween::Tween> old(tween_.release());
  platform::AppContext::Current().loop().EndOfFrame([old] {});
}

void BasePanelV2::SetBgCloseEnabled(bool on) {
  if (!bgClose) return;
  if (auto* button = bgClose->GetComponent<platform::Button>()) button->SetInteractable(on);
}
