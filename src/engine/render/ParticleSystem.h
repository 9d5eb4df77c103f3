// Particles: sprite quads emitted from the object's position in random directions, moving at
// a start speed (pulled by gravity when it is not 0) until their lifetime ends.
//
// Play starts emitting: `burstCount` particles at once, then `rateOverTime` a second for
// `duration` seconds (again and again when looping); Stop ends the emission (live particles
// play out, or go at once with `clear`); Clear removes the live ones. The particles live in a
// pool of `maxParticles` slots made once, so a running system allocates nothing per frame;
// an emission beyond the pool is dropped. Particles keep their world position once emitted.
// The system steps in LateUpdate on scaled time and stops stepping while disabled or
// inactive; deactivating its object stops it and clears its particles, and with playOnAwake
// it plays whenever it becomes active.
#pragma once

#include <vector>

#include "engine/render/WorldRenderer.h"

namespace engine {

class ParticleSystem : public WorldRenderer {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 0;
    float size = 0;
    Color color;
    bool alive = false;
  };

  // Settings (read from templates; change them before Play).
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;
  float startLifetime = 1;
  float startSpeed = 1;
  float startSize = 0.1f;  // world units across
  Color startColor = Color::white();
  float gravity = 0;  // world units per second squared, downwards
  int burstCount = 0;
  float rateOverTime = 0;  // particles per second while emitting
  SpritePtr sprite;        // null: plain quads
  unsigned seed = 1;

  void Play();
  // Ends the emission; with `clear` the live particles go too.
  void Stop(bool clear = false);
  void Clear();
  // Emits `count` particles now (playing or not).
  void Emit(int count);
  bool isPlaying() const { return playing_ || aliveCount_ > 0; }
  bool isEmitting() const { return playing_; }
  int particleCount() const { return aliveCount_; }
  int playCount() const { return playCount_; }
  int maxParticles() const { return static_cast<int>(pool_.size()); }
  void SetMaxParticles(int n);
  // The pool; only slots with `alive` are shown.
  const std::vector<Particle>& particles() const { return pool_; }

  // One step of `dt` seconds (LateUpdate calls it).
  void Simulate(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void EmitOne();

  std::vector<Particle> pool_ = std::vector<Particle>(100);
  int aliveCount_ = 0;
  bool playing_ = false;
  float emitTime_ = 0;   // seconds into the current emission cycle
  float emitCarry_ = 0;  // fraction of a particle owed by the rate
  int playCount_ = 0;
  EffectRandom random_;
};

}  // namespace engine
