/*
 * Plays clips through a replaceable backend; the default one is silent and works out from the
 * clock and the clip's length whether a voice is still playing. An AudioSource keeps its voice
 * number together with the backend generation it came from. It compares generations before using
 * the number, because a number from a replaced backend could name a different voice in the new
 * one.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Host.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {

// Reads four bytes, lowest first; the caller must ensure that at + 4 does not pass the end.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Unscaled, so slowing or pausing game time does not change when a voice ends.
double Now() { return Host::Current().timeState().unscaledTime; }

constexpr size_t kSpareVoices = 32;

struct AudioState {
  std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  int generation = 1;
};

AudioState& State() {
  static AudioState state;
  return state;
}

}  // namespace

// Gives seconds, or 0 when no length can be worked out: 88200 data bytes at 44100 bytes per second
// give 2. The "fmt " chunk must come before "data", or the rate is still 0.
float AudioClip::WavLength(const std::vector<std::uint8_t>& bytes) {
  // RIFF header, then chunks; the byte rate comes from "fmt ", the size from "data".
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return 0;
  std::uint32_t byteRate = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = Le32(bytes, at + 4);
    const size_t body = at + 8;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > bytes.size()) return 0;
      byteRate = Le32(bytes, body + 8);
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      if (byteRate == 0) return 0;
      // A truncated file plays what it holds.
      const size_t held = std::min<size_t>(size, bytes.size() - body);
      return static_cast<float>(static_cast<double>(held) / byteRate);
    }
    // Compares with the bytes left instead of adding size to body, so a huge size cannot overflow
    // the sum.
    if (size > bytes.size() - body) return 0;
    // Chunks are padded to an even length, so a size of 5 advances by 6.
    at = body + size + (size & 1u);
  }
  return 0;
}

std::shared_ptr<const AudioClip> AudioClip::FromFile(std::shared_ptr<const AudioClipFile> file) {
  if (!file) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = file->name;
  clip->length_ = WavLength(file->bytes);
  clip->file_ = std::move(file);
  return clip;
}

// ---- null backend ----

int NullAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
  if (!clip) return 0;
  const int id = next_++;
  const Voice v{Now(), clip->length(), loop, volume};
  if (spare_.empty()) {
    voices_.emplace(id, v);
  } else {
    // Reuses a map node kept by Stop, which avoids an allocation; its key may be changed while it
    // is outside the map.
    auto node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = id;
    node.mapped() = v;
    voices_.insert(std::move(node));
  }
  return id;
}

void NullAudioBackend::Stop(int voice) {
  // An unknown voice gives an empty node, so stopping twice does nothing.
  auto node = voices_.extract(voice);
  if (node && spare_.size() < kSpareVoices) spare_.push_back(std::move(node));
}

void NullAudioBackend::SetVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = volume;
}

bool NullAudioBackend::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  // A loop plays until stopped, unless its clip has no length.
  if (it->second.loop) return it->second.length > 0;
  return Now() - it->second.start < it->second.length;
}

float NullAudioBackend::VolumeOf(int voice) const {
  // Also rules out unknown voices, so at() below finds its entry.
  if (!IsPlaying(voice)) return -1;
  return voices_.at(voice).volume;
}

// ---- backend selection ----

AudioBackend& Audio::Backend() { return *State().backend; }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  State().backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  // Makes voice numbers still held by sources stale.
  ++State().generation;
}

int Audio::Generation() { return State().generation; }

// ---- source ----

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  if (voice_ && generation_ == Audio::Generation())
    Audio::Backend().SetVolume(voice_, mute_ ? 0.0f : volume_);
}

void AudioSource::Play() {
  Stop();
  if (!clip_ || !isActiveAndEnabled()) return;
  // A muted source still starts, at volume 0, so unmuting is heard partway through the clip.
  voice_ = Audio::Backend().Play(clip_, loop_, mute_ ? 0.0f : volume_);
  generation_ = Audio::Generation();
}

void AudioSource::Stop() {
  if (voice_ && generation_ == Audio::Generation()) Audio::Backend().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  return voice_ != 0 && generation_ == Audio::Generation() && Audio::Backend().IsPlaying(voice_);
}

}  // namespace engine
