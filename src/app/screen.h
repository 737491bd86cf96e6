#pragma once
// Base of the game's screens. A screen owns one subtree under the canvas, declared once as data
// (`Layout`), built on first use, and wired once (`BtnEvent`). `Show` refreshes it and brings it to
// the top; `Hide` hides it and stops the timed routines it started.
//
//   class UIBed : public Singleton<UIBed>, public Screen {
//    protected:
//     platform::ui::NodeSpec Layout() const override;   // the node tree
//     void BtnEvent() override;                          // OnClick("CloseBtn", [this]{ Hide(); });
//     void OnShow() override;                            // register bus events
//     void OnHide() override;                            // unregister them
//    public:
//     void UpdateUI() override;                          // write texts
//   };
#include <functional>
#include <string>

#include "app/node_helpers.h"
#include "platform/scene/layout_builder.h"

class Screen : public NodeHelpers {
 public:
  Screen();
  ~Screen() override;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Writes the texts of every shown screen again, in the order the screens were made (after a
  // change of language).
  static void RefreshShownScreens();

  virtual void Show();
  virtual void Hide();
  bool IsShow() const;
  virtual void UpdateUI() {}

  // The screen's top node, built (and wired) on first use.
  platform::Node* root() override;

 protected:
  virtual platform::ui::NodeSpec Layout() const = 0;
  // The node the screen hangs under; the canvas unless a screen says otherwise.
  virtual platform::Node& Parent() const;
  virtual void BtnEvent() {}
  virtual void OnShow() {}
  virtual void OnHide() {}

  // Find, TextAt, ButtonAt, Get, SetText and OnClick come from NodeHelpers.

  // Timed routines owned by this screen: cancelled when it hides.
  uint64_t After(double seconds, std::function<void()> fn);

 private:
  platform::Node* root_ = nullptr;
  bool building_ = false;
};
