// World-space renderers drawn from their own geometry (particles, lines, text meshes) rather
// than one sprite: they sort with the sprite renderers by sorting layer and order, and the
// window backend draws each kind. A small random source for effects that scatter, seeded so
// that a run can be replayed.
#pragma once

#include <cstdint>

#include "engine/render/Renderer.h"

namespace engine {

class WorldRenderer : public Renderer {
 public:
  ~WorldRenderer() override = default;
};

// xorshift32: cheap, deterministic, good enough for scattering.
class EffectRandom {
 public:
  explicit EffectRandom(std::uint32_t seed = 1) { Seed(seed); }
  void Seed(std::uint32_t seed) { state_ = seed ? seed : 0x9E3779B9u; }
  // Uniform in [0, 1).
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint32_t state_ = 1;
};

}  // namespace engine
