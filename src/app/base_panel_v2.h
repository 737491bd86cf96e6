#pragma once
// Base of dialogs that open and close with a scale animation: the animated part ("Ani") grows
// from 0 to 1 with an overshooting ease when shown and shrinks back when hidden; only when the
// shrinking is done is the panel hidden and its hide callback fired.
//
// Layout names the base looks for: "Ani" (the animated part; the top node when absent),
// "BgClose" (a background button that closes; optional) and "CloseBtn" (optional).
#include <memory>
#include <string>

#include "app/base_panel_ui.h"
#include "app/tween/tween.h"

class BasePanelV2 : public NodeHelpers {
 public:
  BasePanelV2() = default;
  ~BasePanelV2() override;
  BasePanelV2(const BasePanelV2&) = delete;
  BasePanelV2& operator=(const BasePanelV2&) = delete;

  // Wires the close controls, calls `BtnEvent` and sets the animated part's scale to 0.
  virtual void Init();
  virtual void BtnEvent() {}
  virtual void Show(BtnEventCallBack onHideCallBack);
  virtual void Show();
  virtual void Hide();

  bool IsShow() const;
  // True from `Hide` until the closing animation is over.
  bool IsHiding() const { return hiding_; }
  float aniDurTime = 0.3f;

  platform::Node* root() override;

 protected:
  virtual platform::ui::NodeSpec Layout() const = 0;
  virtual platform::Node& Parent() const;

  BtnEventCallBack panelHideEvent;
  platform::Node* mainRoot = nullptr;
  platform::Node* aniRoot = nullptr;
  platform::Node* btnClose = nullptr;
  platform::Node* bgClose = nullptr;
  platform::Node* curRectTransform = nullptr;
  std::unique_ptr<tween::Tween> tween_;

 private:
  void SetBgCloseEnabled(bool on);
  void StopTween();
  bool building_ = false;
  bool hiding_ = false;
};
