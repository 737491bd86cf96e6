#include "app/base_panel_ui.h"

#include "platform/app_context.h"

BasePanelUI::~BasePanelUI() {
  if (auto* context = platform::AppContext::TryCurrent()) context->loop().CancelOwner(this);
}

platform::Node& BasePanelUI::Parent() const {
  return platform::AppContext::Current().scene().uiRoot();
}

platform::Node* BasePanelUI::root() {
  if (!curRectTransform && !building_) {
    building_ = true;
    curRectTransform = platform::ui::BuildUnder(Parent(), Layout());
    // A layout may keep a part that stays put around the visible part; by default the whole
    // panel is switched.
    rootRect = curRectTransform->Find("Root");
    if (!rootRect) rootRect = curRectTransform;
    rootRect->SetActive(false);
    closeBtn = curRectTransform->FindDeep("CloseBtn");
    Init();
    building_ = false;
  }
  return curRectTransform;
}

void BasePanelUI::Init() {
  BtnEvent();
}

void BasePanelUI::BtnEvent() {
  if (closeBtn) {
    if (auto* button = closeBtn->GetComponent<platform::Button>()) {
      button->onClick().AddListener([this] { Hide(); });
    }
  }
}

void BasePanelUI::Show(BtnEventCallBack onHideCallBack) {
  Show();
  panelHideEvent = std::move(onHideCallBack);
}

void BasePanelUI::Show() {
  root();
  rootRect->SetActive(true);
}

void BasePanelUI::Hide() {
  if (rootRect) rootRect->SetActive(false);
  if (panelHideEvent) {
    auto callback = panelHideEvent;  // the callback may show the panel again with a new one
    callback();
  }
}

void BasePanelUI::OnClose() {
  if (rootRect) rootRect->SetActive(false);
  OnRealse();
}

void BasePanelUI::OnRealse() {
  auto& context = platform::AppContext::Current();
  context.loop().CancelOwner(this);
  if (curRectTransform) {
    if (context.scene().walking()) {
      curRectTransform->Destroy();  // the toolkit frees it when the walk is over
    } else {
      // Out of the tree now, freed at the end of the frame: a button of this panel may be the
      // one whose click is running.
      auto holder = std::make_shared<std::unique_ptr<platform::Node>>(curRectTransform->Detach());
      context.loop().EndOfFrame([holder] {});
    }
  }
  curRectTransform = nullptr;
  rootRect = nullptr;
  closeBtn = nullptr;
}

void BasePanelUI::SetAsFirst() {
  if (curRectTransform) curRectTransform->SetAsFirstSibling();
}

void BasePanelUI::SetAsLast() {
  if (curRectTransform) curRectTransform->SetAsLastSibling();
}

bool BasePanelUI::IsShow() const {
  return rootRect && rootRect->activeInHierarchy();
}

uint64_t BasePanelUI::After(double seconds, std::function<void()> fn) {
  return platform::AppContext::Current().loop().Schedule(seconds, std::move(fn), this);
}
