#pragma once
// Shows the frames of `spriteList` one after another on its element's picture, `rate` seconds
// each, round and round. `Hide` stops and hides the picture and keeps the place, so the next
// `Show` goes on from the next frame.
#include <string>
#include <vector>

#include "app/widgets/node_widget.h"

class ImageFrameAnimation : public NodeWidget {
 public:
  static constexpr float kDefaultRate = 0.04f;

  // Adds the widget to `node` (and a picture, when it has none) and binds it.
  static ImageFrameAnimation* AddTo(platform::Node& node, std::vector<std::string> frames = {});

  std::string_view kind() const override { return "imageFrameAnimation"; }
  std::unique_ptr<platform::Component> Clone() const override;

  // Shows the picture and the next frame at once, then a frame every `rate` seconds.
  void Show();
  void Hide();
  bool playing() const { return stepTask_ != 0; }

  platform::Image* imageUI = nullptr;  // the picture of this widget's element
  std::vector<std::string> spriteList;
  int tempIndex = 0;  // the next frame
  float rate = kDefaultRate;

 protected:
  void OnBind() override;

 private:
  void Step();
  void CancelSteps();

  platform::FrameLoop::TaskId stepTask_ = 0;
};
