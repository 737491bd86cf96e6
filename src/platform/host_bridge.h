#pragma once
// The bridge to the application shell around the game: distribution channel, share sheet,
// native toast, clipboard, web pages and quitting. On the desktop the shell is the browser
// front-end, so each request becomes a one-shot effect of the effect queue.
#include <memory>
#include <string>

namespace platform {

class AppContext;

class IHostBridge {
 public:
  virtual ~IHostBridge() = default;
  // The raw channel string of this build ("TapTap", "GooglePlay", ...); empty when unknown.
  virtual std::string ChannelName() const = 0;
  virtual void Share(const std::string& text) = 0;
  virtual void ShowToast(const std::string& text) = 0;
  virtual void CopyToClipboard(const std::string& text) = 0;
  // Opens a web address. Only http and https addresses are opened; others are refused (false).
  virtual bool OpenUrl(const std::string& url) = 0;
  virtual void Quit() = 0;
};

// Effects pushed: "share" {text}, "toast" {text}, "clipboard" {text}, "openUrl" {url}, "quit" {}.
// The channel is the start-up value config()["channel"].
class DesktopHostBridge : public IHostBridge {
 public:
  explicit DesktopHostBridge(AppContext& context) : context_(context) {}
  std::string ChannelName() const override;
  void Share(const std::string& text) override;
  void ShowToast(const std::string& text) override;
  void CopyToClipboard(const std::string& text) override;
  bool OpenUrl(const std::string& url) override;
  void Quit() override;

 private:
  AppContext& context_;
};

// Whether `url` is an absolute http or https address without spaces or control characters.
bool IsWebAddress(const std::string& url);

// The host bridge of the current context; the desktop one is made on first use.
IHostBridge& HostBridge();

}  // namespace platform
