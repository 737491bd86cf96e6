/*
 * Measures WAV files, turns clip names into playable clips and tracks whether each player is still
 * busy. LoadClip takes a clip's length from its header; AudioSource later compares that length
 * with the loop time passed since Play, so no report from the front-end is needed to know that a
 * clip has ended. Playback commands travel one way, from AudioSource through the channel number to
 * EffectAudio, which queues them on the current context's effects.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cstring>

#include "platform/app_context.h"
#include "platform/assets.h"
#include "platform/log.h"

namespace platform {
namespace {

// Reads little-endian whatever the host's byte order. Going through unsigned char keeps bytes of
// 0x80 and above from being sign-extended into the higher ones. The caller must make sure that
// four bytes exist at `at`.
uint32_t Le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t Le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

bool Fail(std::string* problem, const char* why) {
  if (problem) *problem = why;
  return false;
}

// Effect names become file names: keep them to plain names so a table value cannot point
// outside the sound folder.
bool PlainName(std::string_view name) {
  // Dots and slashes fail the test below, so neither "../x" nor "a/b" can become a path.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

}  // namespace

// Walks the chunks from byte 12, skipping unknown ones, and returns at the first data chunk. The
// format chunk must come before it, since the length is worked out from its byte rate.
std::optional<WavInfo> ReadWavInfo(std::string_view bytes, std::string* problem) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    Fail(problem, "not a RIFF/WAVE file");
    return std::nullopt;
  }
  WavInfo info;
  uint32_t byteRate = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::string_view id = bytes.substr(at, 4);
    uint32_t size = Le32(bytes, at + 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      // The fields read below lie within the chunk's first 16 bytes; a longer format chunk is
      // accepted and its extra bytes are skipped.
      if (size < 16 || body + 16 > bytes.size()) {
        Fail(problem, "format chunk is cut short");
        return std::nullopt;
      }
      info.channels = Le16(bytes, body + 2);
      info.sampleRate = static_cast<int>(Le32(bytes, body + 4));
      byteRate = Le32(bytes, body + 8);
      info.bitsPerSample = Le16(bytes, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) {
        Fail(problem, "data chunk before the format chunk");
        return std::nullopt;
      }
      // A zero byte rate would make the length below a division by zero.
      if (byteRate == 0 || info.channels == 0 || info.sampleRate == 0) {
        Fail(problem, "format chunk gives no byte rate");
        return std::nullopt;
      }
      // A writer that streamed the file may leave the size at its maximum: measure what is there.
      uint64_t available = bytes.size() - body;
      // With a stated size of 0xFFFFFFFF and 88200 bytes left, dataBytes becomes 88200; at 176400
      // bytes a second that is 0.5 seconds.
      info.dataBytes = static_cast<uint32_t>(std::min<uint64_t>(size, available));
      info.lengthSeconds = static_cast<double>(info.dataBytes) / byteRate;
      return info;
    }
    // Chunks are padded to an even size.
    uint64_t next = static_cast<uint64_t>(body) + size + (size & 1u);
    // A chunk of 5 bytes whose body starts at 20 puts the next header at 26. The sum is held in 64
    // bits so that a huge stated size cannot wrap round and send the walk backwards.
    if (next > bytes.size()) break;
    at = static_cast<size_t>(next);
  }
  Fail(problem, haveFormat ? "no data chunk" : "no format chunk");
  return std::nullopt;
}

// --- desktop player ---------------------------------------------------------------------------

std::optional<AudioClip> EffectAudio::LoadClip(const std::string& resourcePath) {
  std::string_view name = resourcePath;
  constexpr std::string_view kPrefix = "Sound/";
  // The prefix is optional: "Sound/pick" and "pick" share the key "pick".
  if (name.substr(0, kPrefix.size()) == kPrefix) name.remove_prefix(kPrefix.size());
  std::string key(name);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;

  std::optional<AudioClip> clip;
  if (!PlainName(name)) {
    log::Warn("sound name \"{}\" is not a plain name; nothing to play", key);
  } else {
    std::string url = "sound/" + key + ".wav";
    auto bytes = ReadAssetText(url);
    std::string problem;
    if (!bytes) {
      log::Warn("no sound file {}", url);
    } else if (auto info = ReadWavInfo(*bytes, &problem)) {
      clip = AudioClip{key, url, info->lengthSeconds};
    } else {
      log::Warn("sound file {} cannot be read: {}", url, problem);
    }
  }
  // Failures are stored as well, so a bad name is logged on its first request only.
  clips_[key] = clip;
  return clip;
}

int EffectAudio::CreateChannel(bool music) {
  // Numbers start at 0 and are not reused, so two players of the same EffectAudio never share a
  // channel.
  int id = nextChannel_++;
  music_[id] = music;
  return id;
}

const char* EffectAudio::KindOf(int channel) const {
  auto it = music_.find(channel);
  // A channel that was never created counts as an effect channel.
  return it != music_.end() && it->second ? "music" : "sound";
}

void EffectAudio::Play(int channel, const AudioClip& clip, bool loop, float volume, float pitch,
                       bool mute) {
  // Needs a live AppContext, as do the other commands below: Current() aborts without one.
  AppContext::Current().effects().Push(KindOf(channel), {{"action", "play"},
                                                         {"channel", channel},
                                                         {"clip", clip.name},
                                                         {"url", clip.url},
                                                         {"length", clip.length},
                                                         {"loop", loop},
                                                         {"volume", volume},
                                                         {"pitch", pitch},
                                                         {"mute", mute}});
}

void EffectAudio::Stop(int channel) {
  AppContext::Current().effects().Push(KindOf(channel), {{"action", "stop"}, {"channel", channel}});
}

void EffectAudio::SetMute(int channel, bool mute) {
  AppContext::Current().effects().Push(KindOf(channel),
                                       {{"action", "mute"}, {"channel", channel}, {"mute", mute}});
}

void EffectAudio::SetVolume(int channel, float volume) {
  AppContext::Current().effects().Push(
      KindOf(channel), {{"action", "volume"}, {"channel", channel}, {"volume", volume}});
}

void EffectAudio::SetPitch(int channel, float pitch) {
  AppContext::Current().effects().Push(
      KindOf(channel), {{"action", "pitch"}, {"channel", channel}, {"pitch", pitch}});
}

// --- one player -------------------------------------------------------------------------------

AudioSource::AudioSource(IAudio& audio, bool music)
    : audio_(&audio), channel_(audio.CreateChannel(music)) {}

double AudioSource::Now() const {
  // Without a context the time reads as 0 instead of aborting, so a player can still be asked
  // whether it is busy.
  auto* context = AppContext::TryCurrent();
  return context ? context->loop().Time() : 0.0;
}

double AudioSource::PlayedSeconds() const {
  // Two seconds at pitch 1, then two at pitch 0.5, give 2 + 2 * 0.5 = 3 clip seconds; the anchors
  // hold the first part.
  return anchorPlayed_ + (Now() - anchorTime_) * pitch_;
}

bool AudioSource::isPlaying() const {
  // started_ stays true after a clip runs out on its own; the end is worked out here on each call.
  if (!started_ || !clip_) return false;
  if (loop_) return true;
  // A clip counts as done once its last frame was reached (a tiny margin for float steps).
  return PlayedSeconds() < clip_->length - 1e-9;
}

void AudioSource::SetClip(std::optional<AudioClip> clip) {
  // Sent even when the clip has already run out, since started_ alone does not tell. The new clip
  // stays silent until Play.
  if (started_ && clip_) audio_->Stop(channel_);
  started_ = false;
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  if (volume_ == volume) return;
  volume_ = volume;
  // An idle player sends nothing: the next Play carries the stored volume, and the same goes for
  // pitch.
  if (isPlaying()) audio_->SetVolume(channel_, volume_);
}

void AudioSource::SetMute(bool mute) {
  if (mute_ == mute) return;
  mute_ = mute;
  // Told even when idle, so a front-end that keeps per-channel state stays in step.
  audio_->SetMute(channel_, mute_);
}

void AudioSource::SetPitch(float pitch) {
  if (pitch_ == pitch) return;
  if (started_) {
    // Bank the time played so far while pitch_ still holds the old value; otherwise the past would
    // be counted again at the new pitch. anchorPlayed_ must also be set before anchorTime_,
    // because PlayedSeconds reads both.
    anchorPlayed_ = PlayedSeconds();
    anchorTime_ = Now();
  }
  pitch_ = pitch;
  if (isPlaying()) audio_->SetPitch(channel_, pitch_);
}

void AudioSource::Play() {
  if (!clip_) {
    started_ = false;
    return;
  }
  started_ = true;
  anchorTime_ = Now();
  // A Play during playback starts the count afresh, without a stop command first.
  anchorPlayed_ = 0;
  audio_->Play(channel_, *clip_, loop_, volume_, pitch_, mute_);
}

void AudioSource::Stop() {
  // Must come before started_ is cleared, or isPlaying would be false and the stop would never be
  // sent.
  if (isPlaying()) audio_->Stop(channel_);
  started_ = false;
}

}  // namespace platform
