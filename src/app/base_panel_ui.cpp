#include "app/base_panel_ui.h"

#include "platform/app_context.h"
#include "platform/log.h"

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

void BasePanelUI::Init() { BtnEvent(); }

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

bool BasePanelUI::IsShow() const { return rootRect && rootRect->activeInHierarchy(); }

platform::Node* BasePanelUI::Find(const std::string& path) {
  platform::Node* r = root();
  return path.empty() ? r : r->Find(path);
}

platform::Text* BasePanelUI::TextAt(const std::string& path) {
  platform::Node* n = Find(path);
  if (!n) return nullptr;
  if (auto* t = n->GetComponent<platform::Text>()) return t;
  return n->GetComponentInChildren<platform::Text>(true);
}

platform::Button* BasePanelUI::ButtonAt(const std::string& path) {
  platform::Node* n = Find(path);
  return n ? n->GetComponent<platform::Button>() : nullptr;
}

void BasePanelUI::SetText(const std::string& path, const std::string& text) {
  if (auto* t = TextAt(path)) {
    t->SetText(text);
  } else {
    platform::log::Warn("no text at {} of {}", path, curRectTransform ? curRectTransform->name() : "?");
  }
}

void BasePanelUI::OnClick(const std::string& path, std::function<void()> fn) {
  if (auto* b = ButtonAt(path)) {
    b->onClick().AddListener(std::move(fn));
  } else {
    platform::log::Warn("no button at {} of {}", path,
                        curRectTransform ? curRectTransform->name() : "?");
  }
}

uint64_t BasePanelUI::After(double seconds, std::function<void()> fn) {
  return platform::AppContext::Current().loop().Schedule(seconds, std::move(fn), this);
}
