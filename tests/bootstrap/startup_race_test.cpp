// The game as a player starts it: its own process, with requests arriving the moment the address
// line is printed. The binary is the one built next to these tests, or the one SEASONS_GAME_BINARY names.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_dir.h"

extern char** environ;

namespace {

using nlohmann::json;

// One run of the game binary with its standard output on a pipe.
class GameProcess {
 public:
  GameProcess(const std::string& binary, const std::filesystem::path& dataDir) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string data = dataDir.string();
    const char* argv[] = {binary.c_str(), "--no-browser", "--manual-clock", "--seed", "7",
                          "--data-dir",   data.c_str(),   nullptr};
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) !=
        0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fdopen(fds[0], "r");
  }
  ~GameProcess() {
    Stop();
    if (out_) fclose(out_);
  }

  // The first line of standard output ("" when the game ended before printing one).
  std::string FirstLine() {
    if (!out_) return "";
    char* line = nullptr;
    size_t size = 0;
    std::string text;
    if (getline(&line, &size, out_) > 0) text = line;
    free(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }

  // Asks the game to end and returns how it ended: its exit code, or 128 + the signal that
  // ended it (a crash).
  int Stop() {
    if (pid_ <= 0) return status_;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }

  bool started() const { return pid_ > 0 && out_; }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  int status_ = -1;
};

struct Address {
  int port = 0;
  std::string token;
};

bool ParseAddress(const std::string& line, Address* address) {
  const std::string prefix = "Seasons is running at http://127.0.0.1:";
  if (line.rfind(prefix, 0) != 0) return false;
  size_t slash = line.find("/?token=", prefix.size());
  if (slash == std::string::npos) return false;
  address->port = std::stoi(line.substr(prefix.size(), slash - prefix.size()));
  address->token = line.substr(slash + 8);
  return true;
}

std::string AllTexts(const json& node) {
  std::string out;
  if (node.contains("components")) {
    for (const auto& c : node["components"])
      if (c.value("kind", "") == "text") out += c.value("plain", "") + "\n";
  }
  if (node.contains("children"))
    for (const auto& child : node["children"]) out += AllTexts(child);
  return out;
}

TEST(StartupRace, AdvanceAndSlotTapRightAfterTheAddressLine) {
  // SEASONS_GAME_BINARY names another build's game; by default it is the one built beside us.
  const char* named = std::getenv("SEASONS_GAME_BINARY");
  const char* binary = named && *named ? named : SEASONS_BUILT_GAME;

  // The fault showed in most runs when the requests came at once; a dozen starts catch it.
  for (int run = 0; run < 12; ++run) {
    SCOPED_TRACE("start " + std::to_string(run + 1));
    TempDir dir("seasons-startup");
    ASSERT_TRUE(dir.ok());
    GameProcess game(binary, dir.path());
    ASSERT_TRUE(game.started());
    Address address;
    std::string line = game.FirstLine();
    ASSERT_TRUE(ParseAddress(line, &address)) << "first line: " << line;

    httplib::Client client("127.0.0.1", address.port);
    client.set_read_timeout(30, 0);
    httplib::Headers headers = {{"X-Seasons-Token", address.token}};
    auto advance = client.Post("/api/advance", headers, R"({"seconds": 2})", "application/json");
    ASSERT_TRUE(advance);
    ASSERT_EQ(advance->status, 200) << advance->body;

    // The slot screen is up with the store the game keeps, not a stand-in that forgets.
    auto slots = client.Get("/api/scene?path=UIRoot/UISelectArchive", headers);
    ASSERT_TRUE(slots);
    ASSERT_EQ(slots->status, 200) << slots->body;
    std::string texts = AllTexts(json::parse(slots->body, nullptr, false)["root"]);
    EXPECT_EQ(texts.find("not kept"), std::string::npos) << texts;

    auto tap = client.Post(
        "/api/input", headers,
        R"({"type": "tap", "path": "UIRoot/UISelectArchive/List/UISelectArchiveItem0"})",
        "application/json");
    ASSERT_TRUE(tap) << "the game did not answer the tap (it may have crashed)";
    EXPECT_EQ(tap->status, 200) << tap->body;
    auto bag = client.Get("/api/scene?path=UIRoot/UIMain/Bag", headers);
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->status, 200) << "the game did not reach the main screen";

    EXPECT_EQ(game.Stop(), 0) << "the game did not end cleanly";
  }
}

}  // namespace
