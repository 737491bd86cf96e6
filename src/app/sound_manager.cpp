/*
 * Effects share a fixed set of players and music has one of its own, all created in the
 * constructor. Start then loads the stored volumes and switches and applies the switches to those
 * players. The switches mute rather than stop: PlayAudio does not look at soundOpen, so an effect
 * started while sound is off still occupies a player. Switch changes are saved at once, volume
 * changes only by SaveVolume.
 */
#include "app/sound_manager.h"

#include "platform/app_context.h"
#include "platform/log.h"

namespace {
// Settings are found again by these strings; changing one makes its stored value fall back to the
// default.
constexpr const char* kSoundKey = "SoundBrelk";
constexpr const char* kMusicKey = "MusicKey";
constexpr const char* kAudioVolumeKey = "audioVolume";
constexpr const char* kMusicVolumeKey = "musicVolume";
constexpr float kSlowPitch = 0.7f;
}  // namespace

SoundManager::SoundManager() {
  platform::IAudio& audio = Audio();
  for (int i = 0; i < audioChannelCount; ++i) {
    audioChannels_.push_back(std::make_unique<platform::AudioSource>(audio, false));
  }
  musicChannel_ = std::make_unique<platform::AudioSource>(audio, true);
  Start();
}

platform::IAudio& SoundManager::Audio() {
  auto& context = platform::AppContext::Current();
  if (auto* audio = context.Service<platform::IAudio>()) return *audio;
  return *context.SetService<platform::IAudio>(std::make_unique<platform::EffectAudio>());
}

void SoundManager::Start() {
  auto& settings = platform::AppContext::Current().settings();
  audioVolume = settings.GetFloat(kAudioVolumeKey, 1.0f);
  musicVolume = settings.GetFloat(kMusicVolumeKey, 1.0f);
  // Values other than on and off leave the players as created.
  int sound = settings.GetInt(kSoundKey, SOUND_OPEN);
  if (sound == SOUND_OPEN) {
    // Resuming also writes the switch back, so a first run stores SOUND_OPEN.
    ResumeSound();
  } else if (sound == SOUND_MUTE) {
    StopSound();
  }
  int music = settings.GetInt(kMusicKey, SOUND_OPEN);
  if (music == SOUND_OPEN) {
    ResumeMusic();
  } else if (music == SOUND_MUTE) {
    StopMusic();
  }
}

platform::AudioSource* SoundManager::PlayAudio(const std::string& name, bool loop, float volume) {
  platform::AudioSource* player = nullptr;
  for (auto& channel : audioChannels_) {
    if (!channel->isPlaying()) {
      player = channel.get();
      break;
    }
  }
  if (!player) {
    platform::log::Warn("null == audio source");
    return nullptr;
  }
  player->SetClip(Audio().LoadClip(ClipPath(name)));
  player->SetLoop(loop);
  // The factor is fixed at this moment: audioVolume 0.5 and volume 0.8 give 0.4, and a later
  // SetAudioVolume affects only effects started after it.
  player->SetVolume(audioVolume * volume);
  player->Play();
  return player;
}

void SoundManager::PlayMusic(const std::string& name, bool loop, float volume) {
  if (!musicChannel_) return;
  musicChannel_->SetClip(Audio().LoadClip(ClipPath(name)));
  musicChannel_->SetLoop(loop);
  musicChannel_->SetVolume(musicVolume * volume);
  musicChannel_->Play();
}

namespace {
void Store(const char* key, int value) {
  auto& settings = platform::AppContext::Current().settings();
  settings.SetInt(key, value);
  // A failed save is only logged; the switch still holds for this run.
  if (!settings.Save()) platform::log::Warn("the sound setting {} could not be saved", key);
}
}  // namespace

void SoundManager::ResumeSound() {
  for (auto& channel : audioChannels_) channel->SetMute(false);
  soundOpen = true;
  Store(kSoundKey, SOUND_OPEN);
}

void SoundManager::StopSound() {
  for (auto& channel : audioChannels_) channel->SetMute(true);
  soundOpen = false;
  Store(kSoundKey, SOUND_MUTE);
}

void SoundManager::ResumeMusic() {
  if (musicChannel_) musicChannel_->SetMute(false);
  musicOpen = true;
  Store(kMusicKey, SOUND_OPEN);
}

void SoundManager::StopMusic() {
  if (musicChannel_) musicChannel_->SetMute(true);
  musicOpen = false;
  Store(kMusicKey, SOUND_MUTE);
}

void SoundManager::ChangePitch() {
  for (auto& channel : audioChannels_) {
    // Only effects are slowed, not music. ResumePitch resets idle players too, because a slowed
    // one may have finished in between.
    if (channel->isPlaying()) channel->SetPitch(kSlowPitch);
  }
}

void SoundManager::ResumePitch() {
  for (auto& channel : audioChannels_) channel->SetPitch(1.0f);
}

// The volume setters change memory only, so this call is needed for new volumes to outlast the
// run.
void SoundManager::SaveVolume() {
  auto& settings = platform::AppContext::Current().settings();
  settings.SetFloat(kAudioVolumeKey, audioVolume);
  settings.SetFloat(kMusicVolumeKey, musicVolume);
  if (!settings.Save()) platform::log::Warn("the sound volumes could not be saved");
}

void SoundManager::ClearAllAudioClip() {
  for (auto& channel : audioChannels_) channel->SetClip(std::nullopt);
}

void SoundManager::ClearMusicAudioClip() {
  if (musicChannel_) musicChannel_->SetClip(std::nullopt);
}
