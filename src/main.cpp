// Seasons: the desktop game. Starts the platform, the game and the local web server that the
// browser draws the screens from, prints the address, opens the browser and runs the frame loop.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <thread>

#include "app/localization.h"
#include "app/logo_panel.h"
#include "app/main_app.h"
#include "bootstrap/game_bootstrap.h"
#include "platform/app_context.h"
#include "platform/assets.h"
#include "platform/data_folder_lock.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "web/browser.h"
#include "web/lan.h"
#include "web/web_server.h"

namespace {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "seasons";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "seasons";
  }
  return std::filesystem::current_path() / "seasons-data";
}

// The data directory holds the saves and settings: private to the player.
bool PrepareDataDir(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    *error = "cannot create the data directory " + dir.string() + ": " + ec.message();
    return false;
  }
  ::chmod(dir.c_str(), S_IRWXU);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Seasons: keep one character alive through days and seasons.\n"
      "The screens are drawn in your browser, served on this machine only (--lan: on the\n"
      "network as well).",
      "seasons"};
  std::string dataDir;
  int port = 0;
  bool noBrowser = false;
  uint64_t seed = 0;
  bool manualClock = false;
  std::string language;
  std::string channel;
  bool debug = false;
  bool offline = false;
  bool lan = false;
  std::string lanAddress;
  app.add_option("--data-dir", dataDir, "Where saves and settings live")
      ->default_str(DefaultDataDir().string());
  app.add_option("--port", port, "Port of the local server (default: any free port)")
      ->check(CLI::Range(0, 65535));
  app.add_flag("--no-browser", noBrowser, "Do not open the browser; only print the address");
  app.add_flag("--lan", lan,
               "Also serve on this machine's network address, for a phone on the same network "
               "(prints that address with a QR code; anyone on the network who has it can play)");
  app.add_option("--lan-address", lanAddress,
                 "The network address --lan serves on (default: the one of the default route); "
                 "implies --lan");
  auto* seedOption = app.add_option("--seed", seed, "Seed of the random source (repeatable runs)");
  app.add_flag("--manual-clock", manualClock,
               "Time passes only through the automation API (tests)");
  app.add_option("--language", language,
                 "Device language to assume (a locale such as zh_TW or a name such as Spanish)");
  app.add_option("--channel", channel, "Distribution channel name (GooglePlay, TapTap, ...)");
  app.add_flag("--debug", debug, "Debug logging and the developer button");
  app.add_flag("--offline", offline, "Behave as if the network were unreachable");
  app.set_version_flag("--version", std::string("Seasons ") + SEASONS_VERSION);
  app.footer("Environment: SEASONS_SAVE_PASSWORD sets the password the saves are sealed with.");
  CLI11_PARSE(app, argc, argv);

  // SIGINT and SIGTERM end the game cleanly: one thread waits for them, every other thread has
  // them blocked (so it has to be set before any thread starts).
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  sigaddset(&quitSignals, SIGINT);
  sigaddset(&quitSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);

  // Before the start fills the heap (the tables above all).
  GameBootstrap::ReserveStartHeap();

  std::filesystem::path data = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  std::string error;
  if (!PrepareDataDir(data, &error)) {
    std::cerr << "seasons: " << error << "\n";
    return 1;
  }
  // One game per data folder: a second writer would overwrite the first one's newer saves.
  platform::DataFolderLock folderLock;
  if (!folderLock.Acquire(data, &error)) {
    std::cerr << "seasons: " << error << "\n";
    return 1;
  }

  platform::AppContext context(
      platform::AppContext::Options{manualClock, seed, seedOption->count() > 0});
  auto& config = context.config();
  config["dataDir"] = data.string();
  if (!language.empty()) config["language"] = language;
  if (!channel.empty()) config["channel"] = channel;
  if (debug) config["debug"] = "1";
  if (offline) config["offline"] = "1";
  if (manualClock) config["manualClock"] = "1";
  // The save password is a setting, never a command-line value (others can read those).
  if (const char* password = std::getenv("SEASONS_SAVE_PASSWORD"); password && *password) {
    config["savePassword"] = password;
    // Programs the game starts (the browser) do not inherit it.
    ::unsetenv("SEASONS_SAVE_PASSWORD");
  }
  auto settings = std::make_unique<platform::FileSettingsStore>(data / "settings.json");
  if (!settings->loadProblem().empty()) std::cerr << "seasons: " << settings->loadProblem() << "\n";
  // The start-up saves several values (language, ids, the launch count): one write for them all,
  // after the address line is out.
  platform::FileSettingsStore* settingsFile = settings.get();
  settingsFile->Hold();
  context.SetSettings(std::move(settings));
  platform::log::Init(debug);

  web::WebServer::Options options;
  options.port = port;
  if (lan || !lanAddress.empty()) {
    if (lanAddress.empty()) {
      auto found = web::FindLanAddress();
      if (!found) {
        std::cerr << "seasons: --lan found no network address on this machine; name one with "
                     "--lan-address\n";
        return 1;
      }
      lanAddress = *found;
    } else if (auto problem = web::LanAddressProblem(lanAddress); !problem.empty()) {
      std::cerr << "seasons: --lan-address: " << problem << "\n";
      return 1;
    }
    options.lanAddress = lanAddress;
  }
  options.webDir = platform::WebDir();
  options.soundDir = platform::AssetDir() / "sound";
  options.fontDir = platform::FontDir();
  web::WebServer server(context, options);

  std::thread quitter;
  server.SetQuitHandler([&] {
    // Let the quit effect reach the browser before the server goes.
    if (quitter.joinable()) return;
    quitter = std::thread([&context] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      context.loop().RequestQuit();
    });
  });
  server.SetReplacedText([] { return Localization::Instance().GetString("page_replaced"); });
  server.SetPageTexts(
      [] { return Localization::LanguageFileName(Localization::Instance().curLanguage()); },
      [](const std::string& key) { return Localization::Instance().GetString(key); });
  server.SetArchiveLoader([](const std::string& text, int slot) {
    GameBootstrap::ArchiveTextLoad load = GameBootstrap::LoadArchiveText(text, slot);
    return web::WebServer::ArchiveLoad{load.status, load.problem, load.slot};
  });
  server.SetViewportHandler([](double width, double height) {
    Main::Instance().SetScreenSize(static_cast<float>(width), static_cast<float>(height));
  });

  Main& main = Main::Instance();
  main.isDebug = debug;
  main.quitApplication = [&context] { context.effects().Push("quit"); };
  main.Awake();

  // The save file opens on a thread of its own while the tables load: neither needs the other.
  std::future<platform::OpenedSaveStore> saves =
      std::async(std::launch::async, [settings = platform::SaveStoreSettingsFrom(context)] {
        return platform::OpenSaveStore(settings);
      });
  if (!GameBootstrap::Prepare(&error)) {
    std::cerr << "seasons: " << error << "\n";
    return 1;
  }
  // The save store is open before the server takes its first request: an advance that arrives
  // right after the address line runs the logo out and reaches the slot screen, which must find
  // the store the game keeps. The key stretch starts once the start is over.
  GameBootstrap::OpenSaves(saves.get());

  if (!server.Start(&error)) {
    std::cerr << "seasons: " << error << "\n";
    return 1;
  }
  std::cout << "Seasons is running at " << server.Address() << std::endl;
  if (!options.lanAddress.empty()) {
    // The page's address on the network carries the token: whoever has it can play.
    std::cout << "On your network at " << server.LanAddress() << "\n"
              << web::TerminalQrCode(server.LanAddress(), ::isatty(STDOUT_FILENO) == 1)
              << "Anyone on this network who has this address or scans the code can play this game."
              << std::endl;
  }
  // A second start on this folder names the address; the token stays out of the file.
  folderLock.SetAddress(server.Address().substr(0, server.Address().find('?')));
  if (!noBrowser) {
    std::string why;
    if (!web::OpenInBrowser(server.Address(), &why)) {
      std::cout << "Open the address above in your browser (" << why << ")." << std::endl;
    }
  }

  main.Start();
  settingsFile->Release();
  // The game comes after the logo; without a network the blocking box stays the only screen.
  LogoPanel::Instance().nextScene = [&main] {
    if (!main.noNetworkShown()) GameBootstrap::StartGame();
  };
  LogoPanel::Instance().Show();

  std::thread signalWaiter([&quitSignals, &context] {
    int sig = 0;
    sigwait(&quitSignals, &sig);
    context.loop().RequestQuit();
  });

  context.loop().Run();

  server.Stop();
  context.settings().Save();
  // Wake the signal thread if no signal came, so it can be joined.
  pthread_kill(signalWaiter.native_handle(), SIGTERM);
  signalWaiter.join();
  if (quitter.joinable()) quitter.join();
  return 0;
}
