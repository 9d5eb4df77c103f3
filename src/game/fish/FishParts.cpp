/*
 * Switches a fish's look and colliders between alive, hurt and dead. FishColor is a small state
 * machine that stays disabled until a hurt begins, fades by elapsed time and disables itself at
 * the end. FishEffect gathers the parts of the direct children once, then sets them all together
 * on revival or death.
 */
#include "game/fish/FishParts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"

// The layer number becomes a bit, so layer 8 gives 256; a negative number means an unknown name.
int FishLayers::FishsMask() {
  const int layer = engine::LayerMask::NameToLayer(kFishsName);
  return layer >= 0 ? 1 << layer : 0;
}

// ---- hurt flash ----

void FishColor::Awake() {
  _state = COLOR_STATE::END;
  SetEnabled(false);
}

void FishColor::Collect() {
  _theList.clear();
  for (engine::SpriteRenderer* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(false))
    _theList.emplace_back(r);
}

void FishColor::SetColor(engine::Color c) {
  // Renderers are collected at the first colouring and kept; an empty list is tried again next
  // time.
  if (_theList.empty()) Collect();
  for (const auto& ref : _theList) {
    engine::SpriteRenderer* r = ref.get();
    if (!r || r->gameObject()->GetName() == "shadow") continue;
    r->SetColor(c);
  }
}

void FishColor::init() { ChangeState(COLOR_STATE::END); }

void FishColor::ChangeState(COLOR_STATE state) {
  // BEGIN passes straight to DOING, the one state Update() works on. A hurt during a fade restarts
  // the clock.
  if (state == COLOR_STATE::BEGIN) {
    SetEnabled(true);
    SetColor(s_hurtColor);
    state = COLOR_STATE::DOING;
  } else if (state == COLOR_STATE::END) {
    SetEnabled(false);
    SetColor(engine::Color::white());
  }
  _state = state;
  _stateTime = engine::Time::realtimeAsDouble();
}

void FishColor::Update() {
  if (_state != COLOR_STATE::DOING) return;
  const float e = static_cast<float>(engine::Time::realtimeAsDouble() - _stateTime);
  if (e > MAX_CHG_COLOR) {
    ChangeState(COLOR_STATE::END);
    return;
  }
  // After 0.5 s the colour is halfway, so red has gone from 154 to about 204 of 255.
  SetColor(engine::Color::Lerp(s_hurtColor, engine::Color::white(), std::min(e / MAX_CHG_COLOR, 1.0f)));
}

// ---- body parts ----

void FishEffect::Gather() {
  // Guarded, because each entry point calls it and a second pass would list every part twice.
  if (gathered_) return;
  gathered_ = true;
  engine::SceneObject* self = gameObject();
  for (int i = 0; i < self->childCount(); ++i) {
    engine::SceneObject* child = self->GetChild(i);
    if (auto* c = child->GetComponent<engine::Collider2D>()) _bodyColliders.emplace_back(c);
    if (auto* a = child->GetComponent<engine::Animator>()) {
      if (a->HasParameter("HP")) _bodyHPAnimators.emplace_back(a);
      if (a->HasParameter("die")) _bodyDieAnimators.emplace_back(a);
    }
    if (child->GetName() == "Background") _bgTransforms.emplace_back(child);
  }
}

void FishEffect::onAwake() { Gather(); }

// Also runs on each enable, so a reused fish gets its colliders and backgrounds back.
void FishEffect::initFish() {
  Gather();
  for (auto& a : _bodyHPAnimators)
    if (a) a->SetInteger("HP", _HP);
  for (auto& a : _bodyDieAnimators)
    if (a) a->SetBool("die", false);
  for (auto& c : _bodyColliders)
    if (c) c->SetEnabled(true);
  for (auto& b : _bgTransforms)
    if (b) b->SetActive(true);
}

void FishEffect::onDead() {
  Gather();
  for (auto& a : _bodyHPAnimators)
    if (a) a->SetInteger("HP", 0);
  for (auto& a : _bodyDieAnimators)
    if (a) a->SetBool("die", true);
  for (auto& c : _bodyColliders)
    if (c) c->SetEnabled(false);
  for (auto& b : _bgTransforms)
    if (b) b->SetActive(false);
}
