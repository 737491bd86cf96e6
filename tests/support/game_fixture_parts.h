#pragma once
// Pieces the screen fixtures of several subsystems share: an audio back-end that records what
// was played, and reading a folder of fixture tables into the texts the table loader takes.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace test_support {

// Records the clips the game plays; clips take no time, so no player is ever busy.
class RecordingAudio : public platform::IAudio {
 public:
  std::optional<platform::AudioClip> LoadClip(const std::string& path) override {
    std::string name = path.rfind("Sound/", 0) == 0 ? path.substr(6) : path;
    return platform::AudioClip{name, "sound/" + name + ".wav", 0.0};
  }
  int CreateChannel(bool) override { return channels_++; }
  void Play(int, const platform::AudioClip& clip, bool, float, float, bool) override {
    played.push_back(clip.name);
  }
  void Stop(int) override {}
  void SetMute(int, bool) override {}
  void SetVolume(int, float) override {}
  void SetPitch(int, float) override {}

  std::vector<std::string> played;

 private:
  int channels_ = 0;
};

// Every `<Table>.tsv` of a folder, by table name.
inline std::map<std::string, std::string> ReadTables(const std::filesystem::path& folder) {
  std::map<std::string, std::string> texts;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".tsv") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    texts[entry.path().stem().string()] = buf.str();
  }
  return texts;
}

}  // namespace test_support
