// The parts of a fish object: its body colliders on the fish layer (with the overlap queries
// the fish manager asks), the swim animation with its "HP" and "die" parameters, the hurt
// flash, the body-part switcher and the text marker. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "framework/ZvBehaviour.h"

// The named physics layers of the game scene.
namespace FishLayers {
inline constexpr int kFishs = 8;
inline constexpr const char* kFishsName = "Fishs";
inline constexpr std::uint32_t Mask(int layer) { return 1u << layer; }
}  // namespace FishLayers

// A circle body collider of a fish part. Enabled colliders on active objects take part in
// the overlap queries; the circle follows the object's world position and scale.
class FishCollider : public engine::Component {
 public:
  float radius = 0.5f;
  engine::Vector2 offset;

  engine::Vector2 center() const;
  float worldRadius() const;

  // Every enabled collider whose layer is in the mask and whose circle overlaps the query
  // shape, appended to `out` in the order they were enabled.
  static void OverlapCircle(engine::Vector2 center, float radius, std::uint32_t mask,
                            std::vector<FishCollider*>& out);
  static void OverlapArea(engine::Vector2 a, engine::Vector2 b, std::uint32_t mask,
                          std::vector<FishCollider*>& out);
  static bool AnyInArea(engine::Vector2 a, engine::Vector2 b, std::uint32_t mask);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static std::vector<FishCollider*>& Live();
  bool listed_ = false;
};

// The frame animation of a fish part: it cycles its swim frames on the sprite renderer of its
// object while enabled and alive, and shows the death frame once "die" is set. Parameters are
// the integer "HP" and the flag "die".
class FishAnimator : public engine::Component {
 public:
  std::vector<engine::SpritePtr> frames;
  engine::SpritePtr deathFrame;
  float framesPerSecond = 6;
  bool hasHP = true;
  bool hasDie = true;

  bool HasParameter(const std::string& name) const {
    return (name == "HP" && hasHP) || (name == "die" && hasDie);
  }
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const { return name == "HP" ? hp_ : 0; }
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const { return name == "die" && die_; }
  int frameIndex() const { return frame_; }

 protected:
  void Update() override;

 private:
  void Show();
  int hp_ = 2;
  bool die_ = false;
  float clock_ = 0;
  int frame_ = 0;
};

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
  const std::vector<engine::Ref<FishCollider>>& colliders() const { return _bodyColliders; }

 protected:
  void onAwake() override;
  void OnEnable() override { initFish(); }

 private:
  void Gather();
  bool gathered_ = false;
  std::vector<engine::Ref<FishCollider>> _bodyColliders;
  std::vector<engine::Ref<FishAnimator>> _bodyHPAnimators;
  std::vector<engine::Ref<FishAnimator>> _bodyDieAnimators;
  std::vector<engine::Ref<engine::SceneObject>> _bgTransforms;
};
