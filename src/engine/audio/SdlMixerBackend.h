// The audio backend of the window build: SDL_mixer decodes the clip files (WAV, OGG) and
// plays them on its mixing channels. Made by the window backend once SDL's audio is up.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
 public:
  // Null when the audio device cannot be opened (the caller keeps the null backend).
  static std::unique_ptr<SdlMixerAudioBackend> Open();
  ~SdlMixerAudioBackend() override;

  const char* Name() const override { return "sdl_mixer"; }
  int Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

 private:
  SdlMixerAudioBackend() = default;
  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkOf(const AudioClip& clip);
  // Decoded chunks by clip file, freed with the backend.
  std::map<const void*, Mix_Chunk*> chunks_;
  std::map<int, Voice> voices_;
  // Nodes of ended voices, reused by the next ones.
  std::vector<std::map<int, Voice>::node_type> spare_;
  void Release(std::map<int, Voice>::iterator it);
  int next_ = 1;
};

}  // namespace engine
