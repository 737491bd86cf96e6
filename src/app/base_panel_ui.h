#pragma once
// Base of the application's dialogs (message box, loading panel, thank-you letter, cross-promotion
// panel). The game's own screens use `Screen` instead.
//
// A panel declares its node tree once (`Layout`); the tree is built on first use under the canvas,
// hidden, and `Init` runs then (it calls `BtnEvent`, which wires the close control "CloseBtn"
// when the layout has one). `Show` makes the panel visible, `Hide` hides it and then fires the
// hide callback given to `Show(callback)`; `OnClose` hides without that callback and releases the
// panel, whose tree is built again the next time it is shown.
#include <functional>
#include <string>

#include "app/node_helpers.h"
#include "platform/scene/layout_builder.h"

// Callback of buttons, dialogs and panels: no arguments, no result.
using BtnEventCallBack = std::function<void()>;

class BasePanelUI : public NodeHelpers {
 public:
  BasePanelUI() = default;
  ~BasePanelUI() override;
  BasePanelUI(const BasePanelUI&) = delete;
  BasePanelUI& operator=(const BasePanelUI&) = delete;

  virtual void Init();
  virtual void BtnEvent();
  // `Show()`, then keeps `onHideCallBack` for the next `Hide`.
  virtual void Show(BtnEventCallBack onHideCallBack);
  virtual void Show();
  // Hides, then fires the stored hide callback when there is one.
  virtual void Hide();
  // Hides without the hide callback and releases the panel.
  virtual void OnClose();
  // Destroys the panel's node tree.
  virtual void OnRealse();

  void SetAsFirst();
  void SetAsLast();
  bool IsShow() const;

  // The panel's top node, built (and initialised) on first use.
  platform::Node* root() override;

 protected:
  virtual platform::ui::NodeSpec Layout() const = 0;
  // The node the panel hangs under: the canvas.
  virtual platform::Node& Parent() const;

  // A timed routine owned by this panel (cancelled when the panel is released).
  uint64_t After(double seconds, std::function<void()> fn);

  BtnEventCallBack panelHideEvent;
  platform::Node* rootRect = nullptr;          // the part switched visible and invisible
  platform::Node* closeBtn = nullptr;          // optional close control
  platform::Node* curRectTransform = nullptr;  // the panel's own top node

 private:
  bool building_ = false;
};
