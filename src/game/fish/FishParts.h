// The parts of a fish object: the hurt flash, the body-part switcher (colliders, the animators
// with their "HP" and "die" parameters, backgrounds) and the text marker. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "framework/ZvBehaviour.h"

// The physics layer of the fish bodies.
namespace FishLayers {
inline constexpr const char* kFishsName = "Fishs";
// The layer's mask (0 while the physics settings do not name it).
int FishsMask();
}  // namespace FishLayers

// Marks a fish whose picture carries text: such a fish coming from the right turns round its
// own z axis rather than its x axis, so the text stays readable.
class FishText : public ZvLib::ZvBehaviour {
 public:
  bool useText = false;
};

// The hurt flash: the fish's sprites turn to the hurt colour and fade back to white in one
// second on the device clock; a sprite named "shadow" keeps its colour.
class FishColor : public engine::Component {
 public:
  enum class COLOR_STATE : std::int32_t { IDIE = 0, BEGIN = 1, DOING = 2, END = 3 };
  static constexpr float MAX_CHG_COLOR = 1.0f;
  static constexpr engine::Color s_hurtColor{154.0f / 255.0f, 76.0f / 255.0f, 76.0f / 255.0f, 1.0f};

  // White and switched off.
  void init();
  void ChangeState(COLOR_STATE state);
  COLOR_STATE state() const { return _state; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetColor(engine::Color c);
  void Collect();
  std::vector<engine::Ref<engine::SpriteRenderer>> _theList;
  COLOR_STATE _state = COLOR_STATE::END;
  double _stateTime = 0;
};

// The fish's body parts, gathered from its direct children when it is created: their
// colliders, their animators with "HP" and with "die", and the "Background" children.
class FishEffect : public ZvLib::ZvBehaviour {
 public:
  int _HP = 2;
  // Alive: full HP, colliders on, backgrounds shown.
  void initFish();
  // Dead: HP 0, "die" set, colliders off, backgrounds hidden.
  void onDead();
  const std::vector<engine::Ref<engine::Collider2D>>& colliders() const { return _bodyColliders; }

 protected:
  void onAwake() override;
  void OnEnable() override { initFish(); }

 private:
  void Gather();
  bool gathered_ = false;
  std::vector<engine::Ref<engine::Collider2D>> _bodyColliders;
  std::vector<engine::Ref<engine::Animator>> _bodyHPAnimators;
  std::vector<engine::Ref<engine::Animator>> _bodyDieAnimators;
  std::vector<engine::Ref<engine::SceneObject>> _bgTransforms;
};
