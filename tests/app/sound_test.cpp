/*
 * Tests the sound manager against a recording audio service, then the desktop player and the WAV
 * header reader behind it. The manager hands effects to a fixed pool of players, and a player
 * stays busy for as long as its clip lasts in loop time, so tests move the clock with
 * loop().Advance. Volumes and on/off switches are read from the settings when the manager is
 * created, which is why tests store them before first calling sound(). Clip lengths of shipped
 * sounds come from their WAV headers.
 */
#include "app/sound_manager.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <string>

#include "platform/assets.h"
#include "support/test_context.h"

namespace {

// Collects the log lines written while it lives.
class LogCapture {
 public:
  // The ring keeps the newest 64 lines; older ones drop out and are no longer counted.
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
    // Message text only, without time or level.
    sink_->set_pattern("%v");
    spdlog::default_logger()->sinks().push_back(sink_);
    level_ = spdlog::get_level();
    // Lowered so that debug lines reach the sink too. The logger is shared by the whole process,
    // so the destructor puts back the old level and removes the sink.
    spdlog::set_level(spdlog::level::debug);
  }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    std::erase(sinks, sink_);
    spdlog::set_level(level_);
  }
  int Count(const std::string& line) const {
    int n = 0;
    // Each line containing the text adds one, however often the text occurs in it.
    for (auto& l : sink_->last_formatted()) n += l.find(line) != std::string::npos;
    return n;
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  spdlog::level::level_enum level_;
};

// Records what the game asks of the platform player; every clip is one second long.
class FakeAudio : public platform::IAudio {
 public:
  std::optional<platform::AudioClip> LoadClip(const std::string& path) override {
    // Recorded before the check, so failed loads appear in the list as well.
    loads.push_back(path);
    if (path == "Sound/missing") return std::nullopt;
    // substr(6) drops the "Sound/" prefix: "Sound/pick" gives the name "pick".
    return platform::AudioClip{path.substr(6), "sound/" + path.substr(6) + ".wav", 1.0};
  }
  int CreateChannel(bool music) override {
    if (music) musicChannels++;
    return channels++;
  }
  void Play(int channel, const platform::AudioClip& clip, bool, float volume, float,
            bool mute) override {
    plays.push_back({channel, clip.name, volume, mute});
  }
  // These calls do nothing, so busy and muted states seen in the tests are kept by the players
  // themselves, not by the audio service.
  void Stop(int) override {}
  void SetMute(int, bool) override {}
  void SetVolume(int, float) override {}
  void SetPitch(int, float) override {}

  struct PlayCall {
    int channel;
    std::string clip;
    float volume;
    bool mute;
  };
  std::vector<PlayCall> plays;
  std::vector<std::string> loads;
  int channels = 0;
  int musicChannels = 0;
};

class SoundTest : public ContextTest {
 protected:
  FakeAudio& UseFakeAudio() {
    auto fake = std::make_unique<FakeAudio>();
    // The reference is taken before ownership moves to the context and stays valid while the
    // context holds the service. Tests call this before sound(), so that the manager creates its
    // channels on the fake.
    FakeAudio& ref = *fake;
    context_.SetService<platform::IAudio>(std::move(fake));
    return ref;
  }
  SoundManager& sound() { return SoundManager::Instance(); }
};

TEST_F(SoundTest, CreatesTenEffectPlayersAndOneMusicPlayer) {
  auto& audio = UseFakeAudio();
  EXPECT_EQ(sound().audioChannels().size(), 10u);
  EXPECT_NE(sound().musicChannel(), nullptr);
  // Ten effect channels plus the one for music.
  EXPECT_EQ(audio.channels, 11);
  EXPECT_EQ(audio.musicChannels, 1);
}

TEST_F(SoundTest, EleventhEffectOfOneFrameIsDroppedWithTheLogLine) {
  UseFakeAudio();
  LogCapture log;
  std::vector<platform::AudioSource*> used;
  // The loop does not advance between these calls, so no clip ends and each call needs another
  // player.
  for (int i = 0; i < 10; ++i) used.push_back(sound().PlayAudio("pick"));
  for (size_t i = 0; i < used.size(); ++i) {
    ASSERT_EQ(used[i], sound().audioChannels()[i].get()) << i;  // creation order
  }
  // With all ten busy the new sound is dropped; no playing effect is cut short for it.
  EXPECT_EQ(sound().PlayAudio("pick"), nullptr);
  EXPECT_EQ(log.Count("null == audio source"), 1);
  for (auto& player : sound().audioChannels()) EXPECT_TRUE(player->isPlaying());
}

TEST_F(SoundTest, PlayerIsBusyForTheClipLengthThenFreeAgain) {
  UseFakeAudio();
  for (int i = 0; i < 10; ++i) sound().PlayAudio("pick");
  loop().Advance(0.5);
  EXPECT_EQ(sound().PlayAudio("pick"), nullptr);
  loop().Advance(0.5);  // the one-second clips have run out
  // All ten are free after 0.5 + 0.5 = 1 s, and the search starts again from the first.
  EXPECT_EQ(sound().PlayAudio("pick"), sound().audioChannels()[0].get());
}

TEST_F(SoundTest, SlowerPitchKeepsAPlayerBusyLonger) {
  UseFakeAudio();
  auto* player = sound().PlayAudio("pick");
  loop().Advance(0.3);
  sound().ChangePitch();  // 0.7 of 1 s left: 1 s of loop time at 0.7
  EXPECT_FLOAT_EQ(player->pitch(), 0.7f);
  // At pitch 0.7 these 0.8 s use up 0.56 s of the clip, leaving 0.14 s of the 0.7 s. At normal
  // speed the clip would already have ended. The next 0.3 s cover 0.21 s, enough to finish it.
  loop().Advance(0.8);
  EXPECT_TRUE(player->isPlaying());
  loop().Advance(0.3);
  EXPECT_FALSE(player->isPlaying());
  // Idle players keep their pitch when slowed; ResumePitch resets every player.
  EXPECT_FLOAT_EQ(sound().audioChannels()[1]->pitch(), 1.0f);
  sound().ResumePitch();
  EXPECT_FLOAT_EQ(player->pitch(), 1.0f);
}

TEST_F(SoundTest, LoopingEffectStaysBusyUntilStopped) {
  UseFakeAudio();
  auto* player = sound().PlayAudio("bell", /*loop=*/true);
  loop().Advance(5);
  EXPECT_TRUE(player->isPlaying());
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(SoundTest, UnknownClipLeavesThePlayerFree) {
  UseFakeAudio();
  auto* player = sound().PlayAudio("missing");
  // A missing clip still returns the chosen player, so a null result means that no player was
  // free.
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->clip().has_value());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(sound().PlayAudio("pick"), player);
}

TEST_F(SoundTest, EffectVolumeIsTheFactorTimesTheGivenVolume) {
  // Stored before sound() creates the manager, which reads the volume at that moment; 0.5 × 0.5
  // gives the 0.25 expected below.
  context_.settings().SetFloat("audioVolume", 0.5f);
  auto& audio = UseFakeAudio();
  sound().PlayAudio("pick", false, 0.5f);
  ASSERT_EQ(audio.plays.size(), 1u);
  EXPECT_FLOAT_EQ(audio.plays[0].volume, 0.25f);
  EXPECT_EQ(audio.loads.back(), "Sound/pick");
}

struct SwitchCase {
  // No value means the key is absent from the settings.
  std::optional<int> stored;
  bool expectOpen;
  bool expectMuted;
  std::optional<int> expectStored;
};

class SoundSwitchAtStart : public SoundTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitchAtStart, AppliesTheStoredEffectsSwitch) {
  const auto& c = GetParam();
  if (c.stored) context_.settings().SetInt("SoundBrelk", *c.stored);
  auto& audio = UseFakeAudio();
  EXPECT_EQ(sound().SoundOpen(), c.expectOpen);
  for (auto& player : sound().audioChannels()) EXPECT_EQ(player->mute(), c.expectMuted);
  // Muted before the first sound: the first effect starts muted.
  sound().PlayAudio("pick");
  EXPECT_EQ(audio.plays.at(0).mute, c.expectMuted);
  if (c.expectStored) {
    EXPECT_EQ(context_.settings().GetInt("SoundBrelk"), *c.expectStored);
  }
}

// Only 2 means off. An absent key counts as on and is written as 1, while a stored 0 also counts
// as on but is left as it is.
INSTANTIATE_TEST_SUITE_P(Cases, SoundSwitchAtStart,
                         ::testing::Values(SwitchCase{std::nullopt, true, false, 1},
                                           SwitchCase{1, true, false, 1},
                                           SwitchCase{2, false, true, 2},
                                           SwitchCase{0, true, false, 0}));

TEST_F(SoundTest, StoredMusicOffMutesTheMusicPlayer) {
  // Music uses the same codes as the effects: 2 is off, and switching on stores 1.
  context_.settings().SetInt("MusicKey", 2);
  UseFakeAudio();
  EXPECT_FALSE(sound().MusicOpen());
  EXPECT_TRUE(sound().musicChannel()->mute());
  sound().ResumeMusic();
  EXPECT_FALSE(sound().musicChannel()->mute());
  EXPECT_EQ(context_.settings().GetInt("MusicKey"), 1);
}

TEST_F(SoundTest, SwitchingOffAndOnRestoresPlayersAlreadyPlaying) {
  UseFakeAudio();
  auto* player = sound().PlayAudio("pick");
  // This mutes and does not stop, so the clip keeps running and can be heard again after
  // ResumeSound.
  sound().StopSound();
  EXPECT_TRUE(player->mute());
  EXPECT_TRUE(player->isPlaying());  // muted players still count as busy
  EXPECT_EQ(context_.settings().GetInt("SoundBrelk"), 2);
  sound().ResumeSound();
  EXPECT_FALSE(player->mute());
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(context_.settings().GetInt("SoundBrelk"), 1);
}

TEST_F(SoundTest, VolumesAreReadAtStartAndWrittenOnlyBySaveVolume) {
  context_.settings().SetFloat("musicVolume", 0.4f);
  UseFakeAudio();
  EXPECT_FLOAT_EQ(sound().MusicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(sound().AudioVolume(), 1.0f);
  sound().SetAudioVolume(0.3f);
  // The setter changes the value in memory only; nothing is stored until SaveVolume.
  EXPECT_FALSE(context_.settings().HasKey("audioVolume"));
  sound().SaveVolume();
  EXPECT_FLOAT_EQ(context_.settings().GetFloat("audioVolume"), 0.3f);
  EXPECT_FLOAT_EQ(context_.settings().GetFloat("musicVolume"), 0.4f);
}

TEST_F(SoundTest, ClearingClipsFreesThePlayers) {
  UseFakeAudio();
  for (int i = 0; i < 10; ++i) sound().PlayAudio("pick");
  sound().ClearAllAudioClip();
  for (auto& player : sound().audioChannels()) EXPECT_FALSE(player->clip().has_value());
  // No loop time has passed, so the players are free because their clips were removed, not because
  // they ran out.
  EXPECT_NE(sound().PlayAudio("pick"), nullptr);
}

// --- the desktop player: the shipped clips and the effects the front-end receives -------------

TEST_F(SoundTest, DesktopPlayerSendsSoundEffectsWithTheClipLength) {
  // No fake is installed in this test, so the sound goes through the desktop player and becomes
  // effects for the front-end.
  sound().PlayAudio("door");
  sound().PlayMusic("bell", true, 1);
  auto effects = context_.effects().Drain();
  std::vector<platform::Effect> plays;
  for (auto& e : effects) {
    // Effects with another action are passed over, so only the two starts are compared.
    if (e.data.value("action", "") == "play") plays.push_back(e);
  }
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].kind, "sound");
  EXPECT_EQ(plays[0].data["clip"], "door");
  EXPECT_EQ(plays[0].data["url"], "sound/door.wav");
  EXPECT_GT(plays[0].data["length"].get<double>(), 0.05);
  EXPECT_LT(plays[0].data["length"].get<double>(), 1.0);
  EXPECT_EQ(plays[1].kind, "music");
  EXPECT_EQ(plays[1].data["loop"], true);
}

TEST_F(SoundTest, EveryEffectTheGamePlaysHasAShippedClip) {
  platform::EffectAudio audio;
  for (const char* name : {"pick", "pickall", "all_in", "build", "open", "wear", "scroll", "bell",
                           "door", "door_closed", "eat", "drink"}) {
    auto clip = audio.LoadClip(std::string("Sound/") + name);
    ASSERT_TRUE(clip.has_value()) << name;
    EXPECT_GT(clip->length, 0.0) << name;
    EXPECT_LT(clip->length, 1.0) << name;
  }
}

TEST_F(SoundTest, NamesThatAreNotPlainNamesAreRefused) {
  platform::EffectAudio audio;
  // A name that climbs out of the sound folder, an empty name and an unknown one all give no clip.
  EXPECT_FALSE(audio.LoadClip("Sound/../lang/English").has_value());
  EXPECT_FALSE(audio.LoadClip("Sound/").has_value());
  EXPECT_FALSE(audio.LoadClip("Sound/nosuchsound").has_value());
}

// --- WAV headers ------------------------------------------------------------------------------

std::string Le(uint32_t v, int bytes) {
  std::string s;
  // Lowest byte first, as RIFF files need: Le(16000, 4), with 16000 = 0x3E80, gives 80 3E 00 00.
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A PCM header for `dataBytes` bytes of 16-bit mono at `rate`, with an extra chunk before "data".
std::string Wav(uint32_t rate, uint32_t dataBytes, bool extraChunk, bool oddChunk = false) {
  // A 16-byte PCM format body: format 1, one channel, sample rate, bytes per second (rate × 2), 2
  // bytes per frame, 16 bits. With its 8-byte chunk header it takes 24 bytes.
  std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(rate, 4) + Le(rate * 2, 4) +
                    Le(2, 2) + Le(16, 2);
  std::string extra;
  if (extraChunk) {
    // An odd-sized chunk is followed by one pad byte.
    extra =
        oddChunk ? "LIST" + Le(3, 4) + "abc" + std::string(1, '\0') : "LIST" + Le(4, 4) + "abcd";
  }
  std::string data = "data" + Le(dataBytes, 4) + std::string(dataBytes, '\0');
  std::string body = "WAVE" + fmt + extra + data;
  // The RIFF size counts what follows the size field. Without an extra chunk the sound data starts
  // at byte 12 + 24 + 8 = 44.
  return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

TEST(WavInfoTest, MeasuresTheDataChunk) {
  auto info = platform::ReadWavInfo(Wav(16000, 3200, false));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->sampleRate, 16000);
  EXPECT_EQ(info->channels, 1);
  // 3200 bytes / (16000 × 2 bytes per second) = 0.1 s.
  EXPECT_DOUBLE_EQ(info->lengthSeconds, 0.1);
}

TEST(WavInfoTest, SkipsOtherChunksIncludingPaddedOnes) {
  // The extra chunk states 3 bytes but occupies 4. A reader that ignores the pad byte would land
  // one byte early and miss "data".
  auto info = platform::ReadWavInfo(Wav(8000, 1600, true, /*oddChunk=*/true));
  ASSERT_TRUE(info);
  EXPECT_DOUBLE_EQ(info->lengthSeconds, 0.1);
}

TEST(WavInfoTest, RejectsWhatItCannotMeasure) {
  std::string problem;
  EXPECT_FALSE(platform::ReadWavInfo("hello", &problem));
  EXPECT_FALSE(problem.empty());
  // The format body starts at byte 20, so only 10 of its 16 bytes are left.
  std::string cut = Wav(16000, 100, false).substr(0, 30);  // format chunk cut short
  EXPECT_FALSE(platform::ReadWavInfo(cut, &problem));
  // The first 36 bytes end right after the format chunk, just before "data".
  std::string noData = Wav(16000, 0, false).substr(0, 36);
  EXPECT_FALSE(platform::ReadWavInfo(noData, &problem));
  EXPECT_EQ(problem, "no data chunk");
}

TEST(WavInfoTest, DataSizeBeyondTheFileCountsWhatIsThere) {
  std::string wav = Wav(16000, 320, false);
  // Without an extra chunk the data size field sits at byte 40. The 320 bytes really present count
  // instead of the stated size: 320 / 32000 = 0.01 s.
  wav.replace(40, 4, Le(0xFFFFFFFF, 4));  // a streaming writer's placeholder size
  auto info = platform::ReadWavInfo(wav);
  ASSERT_TRUE(info);
  EXPECT_DOUBLE_EQ(info->lengthSeconds, 0.01);
}

TEST(WavInfoTest, ShippedClipMatchesItsHeader) {
  auto bytes = platform::ReadAssetText("sound/pick.wav");
  ASSERT_TRUE(bytes);
  auto info = platform::ReadWavInfo(*bytes);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->sampleRate, 16000);
  EXPECT_EQ(info->channels, 1);
  // At 16000 samples per second, 0.06 s is 960 samples; replacing the clip with one of another
  // length means changing this number.
  EXPECT_NEAR(info->lengthSeconds, 0.06, 1e-6);
}

}  // namespace
