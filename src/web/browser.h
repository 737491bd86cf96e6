#pragma once
// Opens an address in the desktop's default browser.
#include <string>

namespace web {

// Starts `xdg-open URL` directly (no shell, so nothing in the address is interpreted) with its
// output discarded, and reaps it in the background. Returns false with a reason when there is no
// desktop session or no xdg-open.
bool OpenInBrowser(const std::string& url, std::string* why = nullptr);

}  // namespace web
