/*
 * Runs a fixed pool of particles. Play reseeds the random source and emits the burst; from then on
 * LateUpdate drives Simulate, which first ages and moves the live particles and then emits what
 * the rate owes. A slot is free when its `alive` flag is off, and aliveCount_ has to change
 * together with those flags, because Emit relies on it to know when the pool is full.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::SetMaxParticles(int n) {
  n = std::max(0, n);
  pool_.resize(static_cast<size_t>(n));
  // Shrinking cuts slots off the end whether or not they are alive, so the count is taken again.
  aliveCount_ =
      static_cast<int>(std::count_if(pool_.begin(), pool_.end(), [](const Particle& p) { return p.alive; }));
}

void ParticleSystem::Play() {
  // Adding the play count makes each play scatter differently, while the whole sequence repeats
  // for the same seed.
  random_.Seed(seed + static_cast<unsigned>(playCount_));
  ++playCount_;
  playing_ = true;
  emitTime_ = 0;
  emitCarry_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  for (Particle& p : pool_) p.alive = false;
  aliveCount_ = 0;
}

void ParticleSystem::EmitOne() {
  auto free = std::find_if(pool_.begin(), pool_.end(), [](const Particle& p) { return !p.alive; });
  if (free == pool_.end()) return;
  constexpr float kTwoPi = 6.2831853f;
  float angle = random_.Next() * kTwoPi;
  Particle& p = *free;
  p.alive = true;
  p.age = 0;
  p.lifetime = std::max(0.f, startLifetime);
  p.size = startSize;
  p.color = startColor;
  p.position = transform()->position();
  p.velocity = Vector3{std::cos(angle), std::sin(angle), 0} * startSpeed;
  ++aliveCount_;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && aliveCount_ < maxParticles(); ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  for (Particle& p : pool_) {
    if (!p.alive) continue;
    p.age += dt;
    if (p.age >= p.lifetime) {
      p.alive = false;
      --aliveCount_;
      continue;
    }
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  if (!playing_) return;
  float before = emitTime_;
  emitTime_ += dt;
  float emitting = dt;
  // The last step of a one-shot emits only for the time left: with duration 1, 0.9 s already run
  // and dt 0.2, that is 0.1 s.
  if (!loop && emitTime_ >= duration - 1e-5f) emitting = std::max(0.f, duration - before);
  emitCarry_ += rateOverTime * emitting;
  // A little slack, so that a rate times a frame that makes a whole particle gives one.
  int n = static_cast<int>(std::floor(emitCarry_ + 1e-4f));
  emitCarry_ -= static_cast<float>(n);
  Emit(n);
  if (emitTime_ >= duration - 1e-5f) {
    if (loop && duration > 0) {
      // The overshoot carries into the next cycle; the clamp covers a cycle that ended up to 1e-5
      // early.
      emitTime_ = std::max(0.f, emitTime_ - duration);
      Emit(burstCount);
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // Switching off the component alone leaves its particles frozen in place; they are cleared only
  // when the object is inactive.
  if (gameObject() && !gameObject()->activeInHierarchy()) Stop(true);
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

}  // namespace engine
