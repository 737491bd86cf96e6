#pragma once
// The game's sound player: ten effect players, one music player, the two on/off switches and the
// two volume factors, kept in the settings store ("SoundBrelk", "MusicKey", "audioVolume",
// "musicVolume"). Screens play short effects by name:
//
//   SoundManager::Instance().PlayAudio("pick");
//
// An effect takes the first idle player; with all ten busy it is dropped rather than cutting
// another one off. Clips come from the platform audio service (`platform::IAudio`); without one
// the desktop player is installed, which hands playback to the front-end.
#include <memory>
#include <string>
#include <vector>

#include "app/singleton.h"
#include "platform/audio.h"

class SoundManager : public Singleton<SoundManager> {
 public:
  static constexpr int SOUND_OPEN = 1;
  static constexpr int SOUND_MUTE = 2;
  static constexpr int kDefaultChannelCount = 10;

  // Creates the players, then applies the stored volumes and switches.
  SoundManager();

  // Plays the clip "Sound/<name>" on the first idle effect player at `audioVolume` x `volume`.
  // nullptr (and the log line "null == audio source") when every player is busy.
  platform::AudioSource* PlayAudio(const std::string& name, bool loop = false, float volume = 1);
  void PlayMusic(const std::string& name, bool loop = true, float volume = 1);

  void ResumeSound();
  void StopSound();
  void ResumeMusic();
  void StopMusic();
  bool SoundOpen() const { return soundOpen; }
  bool MusicOpen() const { return musicOpen; }

  // Slows every playing effect down to 0.7; `ResumePitch` puts every player back to 1.
  void ChangePitch();
  void ResumePitch();

  void SetAudioVolume(float v) { audioVolume = v; }
  void SetMusicVolume(float v) { musicVolume = v; }
  float AudioVolume() const { return audioVolume; }
  float MusicVolume() const { return musicVolume; }
  // Stores both volume factors.
  void SaveVolume();

  void ClearAllAudioClip();
  void ClearMusicAudioClip();

  const std::vector<std::unique_ptr<platform::AudioSource>>& audioChannels() const {
    return audioChannels_;
  }
  platform::AudioSource* musicChannel() const { return musicChannel_.get(); }

 private:
  void Start();
  platform::IAudio& Audio();
  static std::string ClipPath(const std::string& name) { return "Sound/" + name; }

  int audioChannelCount = kDefaultChannelCount;
  std::vector<std::unique_ptr<platform::AudioSource>> audioChannels_;
  std::unique_ptr<platform::AudioSource> musicChannel_;
  bool soundOpen = true;
  bool musicOpen = true;
  float audioVolume = 1;
  float musicVolume = 1;
};
