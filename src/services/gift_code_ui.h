#pragma once
// The gift-code dialog: an input field, OK and back. OK checks the code locally (10 to 15
// characters once trimmed) and hands it to the GiftCodeManager; the dialog stays open until the
// caller closes it on success, so a refused code can be corrected and sent again.
#include <functional>
#include <string>

#include "app/screen.h"
#include "app/singleton.h"
#include "services/gift_code_manager.h"

class GiftCodeUI : public Singleton<GiftCodeUI>, public Screen {
 public:
  static constexpr int kMinLength = 10;
  static constexpr int kMaxLength = 15;

  // Empties the input, shows the dialog and keeps `callback` for a redeemed code.
  void Show(std::function<void(const GCResponseData&)> callback);
  using Screen::Show;

  void OkBtnPress();
  void BackBtnPress();

  // Spaces, tabs and line breaks (also the ideographic space) cut from both ends.
  static std::string Trim(const std::string& text);
  // Whether a trimmed code has an acceptable length, counted in characters.
  static bool IsAcceptable(const std::string& trimmedCode);

  std::function<void(const GCResponseData&)> callback;

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
};
