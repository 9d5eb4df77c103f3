// Animators: a controller's state machine over parameters, playing the clip of the current
// state on the object; and the legacy Animation, which plays one clip.
//
// Each frame (in LateUpdate, so everything set in Update and by the timers of the frame is
// seen), an enabled animator on an active object advances its state's clip by the scaled
// delta times its speed and the state's speed, writes the clip's values to the object
// (sprite frame to its SpriteRenderer or UI image, colour to the same, position, scale and
// rotation to its local transform), calls the events passed on the way, and then takes at
// most one transition whose conditions hold; a trigger that a taken transition tests is used
// up. A new state starts at its clip's beginning and is written at once. Headless it runs the
// same way; only the drawing is missing.
//
// Events call the named method on every component of the object that registered it
// (Component::RegisterMethod / RegisterMessage, with the event's argument); an event no
// component takes is logged.
//
// Parameters: setting or reading a name the controller lacks, or with the wrong type, is
// logged and changes nothing (reads give 0 / false).
//
// Disabling the animator holds it where it is. Deactivating its object (a pooled object
// handed back) resets it: at the next activation the parameters take their defaults and the
// default state starts again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/AnimationClip.h"

namespace engine {

class SpriteRenderer;
namespace ui {
class Graphic;
class Image;
}  // namespace ui

// Plays one clip onto an object: the shared part of both components.
class ClipPlayer {
 public:
  void Start(AnimationClipPtr clip);
  void Clear() { clip_ = nullptr; }
  // Advances by `dt` seconds, calling the events passed, then writes the clip's values.
  // `owner` is the component on whose object the clip plays.
  void Advance(Component& owner, float dt);
  // Writes the values at the current time without advancing.
  void Write(Component& owner) const;
  const AnimationClipPtr& clip() const { return clip_; }
  float time() const { return time_; }
  // The played fraction (1 = one length, more for a looping clip).
  float normalizedTime() const;
  bool finished() const;

 private:
  void FireEvents(Component& owner, float from, float to, bool includeFrom) const;
  // The object's sprite renderer, else its graphic (and that as an image): looked up again
  // only when the object's component list grew or a found one is gone.
  void FindTargets(const SceneObject& object) const;

  AnimationClipPtr clip_;
  mutable const SceneObject* targetsOf_ = nullptr;
  mutable unsigned targetsVersion_ = 0;
  mutable Ref<SpriteRenderer> sprite_;
  mutable Ref<ui::Graphic> graphic_;
  mutable Ref<ui::Image> image_;
  float time_ = 0;     // seconds since the start
  bool fresh_ = true;  // events at time 0 are still due
};

class Animator : public Component {
 public:
  void SetController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& controller() const { return controller_; }

  bool HasParameter(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // The playing state; empty without a controller.
  std::string currentStateName() const;
  float normalizedTime() const { return player_.normalizedTime(); }
  // Jumps to a state by name (from its start); false when there is none.
  bool Play(std::string_view stateName);
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }

  // One frame of `dt` seconds (LateUpdate calls it with the scaled delta).
  void Advance(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Reset();
  int Param(std::string_view name, AnimatorController::ParameterType type, const char* what) const;
  bool Holds(const AnimatorController::Transition& t) const;
  void Enter(int state);

  AnimatorControllerPtr controller_;
  std::vector<float> values_;  // per parameter
  int state_ = -1;
  ClipPlayer player_;
  float speed_ = 1;
  bool resetPending_ = false;
};

// Plays one clip, from the start when enabled when playAutomatically is set.
class Animation : public Component {
 public:
  void SetClip(AnimationClipPtr clip) { clip_ = std::move(clip); }
  const AnimationClipPtr& clip() const { return clip_; }
  bool playAutomatically = true;

  void Play();
  void Stop();
  bool isPlaying() const;
  void Advance(float dt);

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  AnimationClipPtr clip_;
  ClipPlayer player_;
  bool playing_ = false;
};

}  // namespace engine
