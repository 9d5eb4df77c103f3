/*
 * Plays clips on SDL_mixer's channels and gives each sound a voice id of its own. A clip file is
 * decoded once, on its first play, and the chunk is kept until the backend closes. Since the mixer
 * reuses channels, a voice remembers both its channel and its chunk, and counts as playing only
 * while both still match.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <iterator>

#include "engine/core/Console.h"
#include "engine/io/Resources.h"

namespace engine {

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(32);
  return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend());
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  // The order matters: channels stop before their chunks are freed, and the chunks go before the
  // mixer closes.
  Mix_HaltChannel(-1);
  for (auto& [key, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudioBackend::ChunkOf(const AudioClip& clip) {
  const auto& file = clip.file();
  if (!file || file->bytes.empty()) return nullptr;
  auto it = chunks_.find(file.get());
  if (it != chunks_.end()) return it->second;
  SDL_RWops* rw = SDL_RWFromConstMem(file->bytes.data(), static_cast<int>(file->bytes.size()));
  // The 1 makes SDL_mixer close the stream itself, also when loading fails.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Console::Warning("audio clip " + clip.name() + ": " + Mix_GetError());
    return nullptr;
  }
  chunks_[file.get()] = chunk;
  return chunk;
}

int SdlMixerAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
  if (!clip) return 0;
  Mix_Chunk* chunk = ChunkOf(*clip);
  if (!chunk) return 0;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) return 0;
  // A channel keeps its last volume, so every play sets it anew; 0.5 becomes 64 of 128.
  Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  const int id = next_++;
  // A channel plays one voice: an older voice on it has ended.
  for (auto it = voices_.begin(); it != voices_.end();) {
    // Release takes the node out of the map, so the next position is fetched first.
    auto next = std::next(it);
    if (it->second.channel == channel) Release(it);
    it = next;
  }
  if (spare_.empty()) {
    voices_.emplace(id, Voice{channel, chunk});
  } else {
    auto node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = id;
    node.mapped() = Voice{channel, chunk};
    voices_.insert(std::move(node));
  }
  return id;
}

void SdlMixerAudioBackend::Release(std::map<int, Voice>::iterator it) {
  auto node = voices_.extract(it);
  // The limit matches the 32 channels allocated in Open.
  if (spare_.size() < 32) spare_.push_back(std::move(node));
}

void SdlMixerAudioBackend::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // An ended voice's channel may be idle, so it is halted only while it still plays this voice's
  // chunk.
  if (Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == it->second.chunk)
    Mix_HaltChannel(it->second.channel);
  Release(it);
}

void SdlMixerAudioBackend::SetVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Mix_Volume(it->second.channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool SdlMixerAudioBackend::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  return Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == it->second.chunk;
}

}  // namespace engine
