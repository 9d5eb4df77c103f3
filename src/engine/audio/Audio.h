// Audio: clips, the listener, sound sources, and the backend that plays them.
//
// A clip is made from a clip file of the resources (engine::AudioClipFile); its length is
// read from the file itself (the WAV header), so the headless backend knows how long a sound
// plays without decoding it. A source plays one clip at a time through the current backend:
// the null backend (the default, used headless and in tests) plays silently for the clip's
// length on the host's unscaled time; the SDL_mixer backend plays through the sound card.
// A source stops its voice when it is disabled or destroyed. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class AudioClipFile;

class AudioClip {
 public:
  // A clip over a clip file; null for a null file. An unreadable header gives length 0.
  static std::shared_ptr<const AudioClip> FromFile(std::shared_ptr<const AudioClipFile> file);
  // The length in seconds of a WAV file's data (0 when the bytes are no readable WAV).
  static float WavLength(const std::vector<std::uint8_t>& bytes);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  const std::shared_ptr<const AudioClipFile>& file() const { return file_; }

 private:
  std::string name_;
  float length_ = 0;
  std::shared_ptr<const AudioClipFile> file_;
};

// What plays the voices. A voice id is never 0 and never reused within a backend.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // Starts the clip; 0 when it cannot be played.
  virtual int Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
  virtual void Stop(int voice) = 0;
  // The effective volume, 0 to 1 (a muted source passes 0).
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
};

// Plays nothing: a voice lasts its clip's length on the host's unscaled time (for ever when
// looping, never for a clip of length 0).
class NullAudioBackend : public AudioBackend {
 public:
  const char* Name() const override { return "null"; }
  int Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  // Tests: the volume a voice plays with, or -1 when it does not play.
  float VolumeOf(int voice) const;

 private:
  struct Voice {
    double start = 0;
    float length = 0;
    bool loop = false;
    float volume = 0;
  };
  std::map<int, Voice> voices_;
  // Nodes of stopped voices, reused by the next ones (a sound per shot would else cost one).
  std::vector<std::map<int, Voice>::node_type> spare_;
  int next_ = 1;
};

class Audio {
 public:
  // The current backend (a null backend until another one is set).
  static AudioBackend& Backend();
  // Replaces the backend; null restores a fresh null backend. Sources playing on the old
  // backend read as stopped.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  // Changes each time the backend is replaced, so that sources drop voices of an old one.
  static int Generation();
};

// Marks the object that hears the sounds (one per game; the backends mix to the device).
class AudioListener : public Component {};

class AudioSource : public Component {
 public:
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Setting a clip does not stop the one playing; the next Play uses it.
  void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  // Limited to 0..1; reaches a playing voice at once.
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // Plays the clip from its start, replacing what this source played. Nothing without a
  // clip, or while the source is not active and enabled.
  void Play();
  void Stop();
  bool isPlaying() const;
  // The backend's voice of the last Play (0: none).
  int voice() const { return voice_; }

 protected:
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  void ApplyVolume();
  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool mute_ = false;
  int voice_ = 0;
  int generation_ = 0;
};

}  // namespace engine
