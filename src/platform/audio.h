#pragma once
// Sound playback of named clips with loop, volume, mute and pitch.
//
// `IAudio` is the platform's player: it resolves clips ("Sound/pick" is assets/sound/pick.wav)
// and plays them on numbered channels. `AudioSource` is one player the game holds (an effect
// player or the music player): it remembers what it plays and knows from the clip's length
// whether it is still busy, on the frame loop's clock.
//
// The desktop player (`EffectAudio`) plays nothing itself: it hands every operation to the
// front-end as a one-shot effect of kind "sound" (effect channels) or "music" (the music
// channel), with the data
//   {"action": "play",   "channel": 3, "clip": "pick", "url": "sound/pick.wav",
//    "length": 0.18, "loop": false, "volume": 1.0, "pitch": 1.0, "mute": false}
//   {"action": "stop",   "channel": 3}
//   {"action": "mute",   "channel": 3, "mute": true}
//   {"action": "volume", "channel": 3, "volume": 0.5}
//   {"action": "pitch",  "channel": 3, "pitch": 0.7}
// where "url" is relative to the asset folder.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// What a WAV file's header says.
struct WavInfo {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  uint32_t dataBytes = 0;
  double lengthSeconds = 0;
};

// Reads the RIFF/WAVE header (the "fmt " and "data" chunks); nullopt with a reason in `problem`
// when the bytes are not a WAV file it can measure.
std::optional<WavInfo> ReadWavInfo(std::string_view bytes, std::string* problem = nullptr);

struct AudioClip {
  std::string name;   // the effect name: "pick"
  std::string url;    // relative to the asset folder: "sound/pick.wav"
  double length = 0;  // seconds at pitch 1
};

class IAudio {
 public:
  virtual ~IAudio() = default;
  // A clip by resource path "Sound/<name>"; nullopt when there is no such sound.
  virtual std::optional<AudioClip> LoadClip(const std::string& resourcePath) = 0;
  // A new channel; `music` marks the music player.
  virtual int CreateChannel(bool music) = 0;
  virtual void Play(int channel, const AudioClip& clip, bool loop, float volume, float pitch,
                    bool mute) = 0;
  virtual void Stop(int channel) = 0;
  virtual void SetMute(int channel, bool mute) = 0;
  virtual void SetVolume(int channel, float volume) = 0;
  virtual void SetPitch(int channel, float pitch) = 0;
};

// The desktop player: clips from the asset folder, playback handed to the front-end as effects.
class EffectAudio : public IAudio {
 public:
  std::optional<AudioClip> LoadClip(const std::string& resourcePath) override;
  int CreateChannel(bool music) override;
  void Play(int channel, const AudioClip& clip, bool loop, float volume, float pitch,
            bool mute) override;
  void Stop(int channel) override;
  void SetMute(int channel, bool mute) override;
  void SetVolume(int channel, float volume) override;
  void SetPitch(int channel, float pitch) override;

 private:
  const char* KindOf(int channel) const;
  int nextChannel_ = 0;
  std::unordered_map<int, bool> music_;
  // Resolved clips by name; a name that failed is remembered as nullopt and not read again.
  std::unordered_map<std::string, std::optional<AudioClip>> clips_;
};

// One player. Busy (`isPlaying`) from `Play` until its clip has run out at its pitch; a looping
// clip stays busy until stopped. Muting does not end playback.
class AudioSource {
 public:
  AudioSource(IAudio& audio, bool music);

  // The clip to play next; nullopt detaches it (and ends playback).
  void SetClip(std::optional<AudioClip> clip);
  const std::optional<AudioClip>& clip() const { return clip_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  void SetVolume(float volume);
  float volume() const { return volume_; }
  void SetMute(bool mute);
  bool mute() const { return mute_; }
  void SetPitch(float pitch);
  float pitch() const { return pitch_; }

  // Starts the clip from its beginning; without a clip nothing plays.
  void Play();
  void Stop();
  bool isPlaying() const;
  int channel() const { return channel_; }

 private:
  double Now() const;
  double PlayedSeconds() const;  // of the clip, at the pitches it was played at

  IAudio* audio_;
  int channel_;
  std::optional<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool mute_ = false;
  float pitch_ = 1;
  bool started_ = false;
  double anchorTime_ = 0;    // loop time of the last start or pitch change
  double anchorPlayed_ = 0;  // clip seconds played by then
};

}  // namespace platform
