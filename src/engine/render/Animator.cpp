/*
 * Plays clips on scene objects. ClipPlayer runs the clock of one clip, fires the events it passes
 * and writes frames and tracks to the object's transform and its sprite renderer or UI graphic.
 * Animator puts a state machine on top, advancing the player in LateUpdate and then taking at most
 * one transition, while Animation plays a single clip. Events run methods of other components,
 * which may start another clip, swap the controller or destroy the object, so the advancing code
 * holds its own shared pointers and checks again after the calls.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Console.h"
#include "engine/core/NestedBuffer.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

// ---- ClipPlayer ----

void ClipPlayer::Start(AnimationClipPtr clip) {
  clip_ = std::move(clip);
  time_ = 0;
  // Marks that nothing has been advanced yet, so the first Advance also fires the events at time
  // 0.
  fresh_ = true;
}

// The clock isn't wrapped for looping clips, so the result passes 1: 2.5 seconds into a 1 second
// loop is 2.5. A clip of no length counts as fully played, no clip as not begun.
float ClipPlayer::normalizedTime() const {
  if (!clip_ || clip_->length <= 0) return clip_ ? 1.f : 0.f;
  return time_ / clip_->length;
}

bool ClipPlayer::finished() const { return clip_ && !clip_->loop && time_ >= clip_->length; }

namespace {
// An event's method may add or destroy components, so each event walks a copy of the object's
// components taken before the first call, kept per nesting level (a method may advance another
// animator, whose events then fire inside it).
class EventTargets {
 public:
  std::vector<Component*>& Of(const SceneObject& object) {
    std::vector<Component*>& list = buffer_.list();
    list.clear();
    for (const auto& c : object.componentsOwned())
      if (!c->IsDestroyed()) list.push_back(c.get());
    return list;
  }

 private:
  NestedBuffer<Component*> buffer_;
};
}  // namespace

void ClipPlayer::FireEvents(Component& owner, float from, float to, bool includeFrom) const {
  AnimationClipPtr clip = clip_;  // an event may start another clip
  SceneObject* object = owner.gameObject();
  for (const AnimationClip::Event& e : clip->events) {
    // The window leaves out its start and includes its end, so an event on the border of two
    // updates fires once: at 0.5 it belongs to the step from 0.25 to 0.5, not to the next.
    // includeFrom adds the start for a first step or a new pass.
    bool passed = includeFrom ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
    // Tested again for each event, since the one before may have destroyed the object.
    if (!passed || !object || object->IsDestroyed()) continue;
    bool taken = false;
    EventTargets targets;
    // The call stands before the ||, so each component with the method is called even after one
    // has accepted the event.
    for (Component* c : targets.Of(*object))
      if (c->HasMethod(e.method)) taken = c->CallMethod(e.method, e.argument) || taken;
    if (!taken)
      Console::Warning(fmt::format("animation event {} of clip {}: no component of {} has that method",
                                   e.method, clip->name, object->GetName()),
                       &owner);
  }
}

void ClipPlayer::Advance(Component& owner, float dt) {
  if (!clip_) return;
  AnimationClipPtr clip = clip_;
  const float len = clip->length;
  float from = time_;
  // Negative steps count as 0; clips don't run backwards.
  float to = time_ + std::max(0.f, dt);
  bool includeFrom = fresh_;
  // Both fresh_ and time_ are set before events fire. If an event calls Start, its fresh clock
  // then stays as Start left it.
  fresh_ = false;
  if (len <= 0) {
    time_ = to;
    // Parsed events all lie at 0 in a clip of no length, so this fires them on the first advance
    // and finds none later.
    FireEvents(owner, 0, 0, includeFrom);
  } else if (!clip->loop) {
    time_ = to;
    // The window stops at the length, and once the clock is past it nothing more fires: a step
    // from 0.9 to 1.1 in a 1 second clip covers 0.9 to 1, the next one nothing.
    if (from < len || includeFrom) FireEvents(owner, from, std::min(to, len), includeFrom);
  } else {
    time_ = to;
    // Each pass over the clip's end replays its events from the start.
    float local = std::fmod(from, len);
    float remaining = to - from;
    int passes = 0;
    // From 0.8 with a step of 0.5 in a 1 second clip, the first round fires up to 1, leaving 0.3,
    // and the second fires 0 to 0.3. At most four rounds run, so a very long step doesn't replay
    // events without bound; the clock still moves the full step. A change of clip ends the loop.
    while (clip_ == clip && passes++ < 4) {
      float end = local + remaining;
      if (end < len) {
        FireEvents(owner, local, end, includeFrom);
        break;
      }
      FireEvents(owner, local, len, includeFrom);
      remaining -= len - local;
      local = 0;
      includeFrom = true;
      // The next Advance will start at 0 without including it, so the events there would otherwise
      // be missed.
      if (remaining <= 0) {
        // Exactly at the end: the next pass has begun, so its events at 0 are due now.
        if (clip_ == clip) FireEvents(owner, 0, 0, true);
        break;
      }
    }
  }
  // If an event started another clip, the old one must not write over its first pose.
  if (clip_ == clip) Write(owner);
}

void ClipPlayer::FindTargets(const SceneObject& object) const {
  const bool gone = (sprite_.address() && !sprite_.get()) || (graphic_.address() && !graphic_.get());
  // The component lookup is repeated only for another object, a changed component set or a
  // remembered target that is gone.
  if (targetsOf_ == &object && targetsVersion_ == object.componentsVersion() && !gone) return;
  targetsOf_ = &object;
  targetsVersion_ = object.componentsVersion();
  // A sprite renderer wins over a UI graphic. Colour works on any graphic, but frames need it to
  // be an Image.
  auto* sprite = object.GetComponent<SpriteRenderer>();
  auto* graphic = sprite ? nullptr : object.GetComponent<ui::Graphic>();
  sprite_.Reset(sprite);
  graphic_.Reset(graphic);
  image_.Reset(dynamic_cast<ui::Image*>(graphic));
}

void ClipPlayer::Write(Component& owner) const {
  if (!clip_) return;
  SceneObject* object = owner.gameObject();
  if (!object || object->IsDestroyed()) return;
  const AnimationClip& clip = *clip_;
  float t = time_;
  // A loop wraps, 2.25 in a 1 second clip giving 0.25, while other clips hold their end pose.
  if (clip.length > 0) t = clip.loop ? std::fmod(time_, clip.length) : std::min(time_, clip.length);
  FindTargets(*object);
  SpriteRenderer* sprite = sprite_.get();
  ui::Graphic* graphic = sprite ? nullptr : graphic_.get();
  if (SpritePtr frame = clip.FrameAt(t)) {
    if (sprite) {
      sprite->SetSprite(frame);
    } else if (ui::Image* image = graphic ? image_.get() : nullptr) {
      image->SetSprite(frame);
    }
  }
  std::array<float, 4> v{};
  Transform* tr = object->transform();
  // Properties without a track are left alone, so they keep what an earlier state or other code
  // gave them.
  if (clip.Sample(AnimationClip::Property::Position, t, v)) tr->SetLocalPosition({v[0], v[1], v[2]});
  if (clip.Sample(AnimationClip::Property::Scale, t, v)) tr->SetLocalScale({v[0], v[1], v[2]});
  if (clip.Sample(AnimationClip::Property::Rotation, t, v)) tr->SetLocalEulerAngles({v[0], v[1], v[2]});
  if (clip.Sample(AnimationClip::Property::Color, t, v)) {
    Color c{v[0], v[1], v[2], v[3]};
    if (sprite) {
      sprite->SetColor(c);
    } else if (graphic) {
      graphic->SetColor(c);
    }
  }
}

// ---- Animator ----

void Animator::SetController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  // Has to follow the assignment, as it sizes values_ to the new controller's parameters. On an
  // inactive object the state stays -1 and OnEnable enters the default state.
  Reset();
  if (controller_ && isActiveAndEnabled()) Enter(controller_->defaultState);
}

void Animator::Reset() {
  values_.clear();
  state_ = -1;
  player_.Clear();
  resetPending_ = false;
  if (controller_)
    for (const auto& p : controller_->parameters) values_.push_back(p.defaultValue);
}

void Animator::OnEnable() {
  if (resetPending_) Reset();
  // Re-enabling goes on where the state machine was; the first enable starts it.
  if (controller_ && state_ < 0) Enter(controller_->defaultState);
}

void Animator::OnDisable() {
  // Only an object that went inactive starts over at its next enable; switching off just this
  // component keeps state and parameters.
  if (gameObject() && !gameObject()->activeInHierarchy()) resetPending_ = true;
}

void Animator::LateUpdate() { Advance(Time::deltaTime()); }

// Returns an index into values_, or -1 after a warning; setters then do nothing and getters return
// 0 or false.
int Animator::Param(std::string_view name, AnimatorController::ParameterType type, const char* what) const {
  int i = controller_ ? controller_->FindParameter(name) : -1;
  if (i < 0) {
    Console::Warning(fmt::format("Animator {}: {}: no parameter {}", GetName(), what, name), this);
    return -1;
  }
  auto actual = controller_->parameters[static_cast<size_t>(i)].type;
  // Bool access also accepts triggers, but trigger access doesn't accept bools.
  bool ok = actual == type || (type == AnimatorController::ParameterType::Bool &&
                               actual == AnimatorController::ParameterType::Trigger);
  if (!ok) {
    Console::Warning(fmt::format("Animator {}: {}: parameter {} has another type", GetName(), what, name),
                     this);
    return -1;
  }
  return i;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

void Animator::SetTrigger(std::string_view name) {
  // The trigger stays set until a transition with a condition on it is taken, or until it is
  // reset.
  if (int i = Param(name, AnimatorController::ParameterType::Trigger, "SetTrigger"); i >= 0) values_[i] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorController::ParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i] = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(name, AnimatorController::ParameterType::Bool, "SetBool"); i >= 0)
    values_[i] = value ? 1.f : 0.f;
}
bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, AnimatorController::ParameterType::Bool, "GetBool");
  return i >= 0 && values_[i] != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Param(name, AnimatorController::ParameterType::Int, "SetInteger"); i >= 0)
    values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, AnimatorController::ParameterType::Int, "GetInteger");
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Param(name, AnimatorController::ParameterType::Float, "SetFloat"); i >= 0) values_[i] = value;
}
float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, AnimatorController::ParameterType::Float, "GetFloat");
  return i >= 0 ? values_[i] : 0.f;
}

std::string Animator::currentStateName() const {
  if (!controller_ || state_ < 0) return {};
  return controller_->states[static_cast<size_t>(state_)].name;
}

bool Animator::Play(std::string_view stateName) {
  int s = controller_ ? controller_->FindState(stateName) : -1;
  if (s < 0) return false;
  // Entering the current state again restarts its clip.
  Enter(s);
  return true;
}

void Animator::Enter(int state) {
  state_ = state;
  player_.Start(controller_->states[static_cast<size_t>(state)].clip);
  // Shows the first pose at once instead of at the next update; events at 0 wait for the next
  // Advance.
  player_.Write(*this);
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
  using Mode = AnimatorController::ConditionMode;
  if (t.from >= 0 && t.from != state_) return false;
  // Without this, an any-state transition on a bool that stays true would restart its state at
  // each update.
  if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) return false;
  // A state without a clip stays at 0, so an exit time above 0 is never reached there.
  if (t.hasExitTime && player_.normalizedTime() < t.exitTime) return false;
  // All conditions must hold; with none, the tests above decide.
  for (const auto& c : t.conditions) {
    float v = values_[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case Mode::If:
        ok = v != 0;
        break;
      case Mode::IfNot:
        ok = v == 0;
        break;
      case Mode::Greater:
        ok = v > c.threshold;
        break;
      case Mode::Less:
        ok = v < c.threshold;
        break;
      case Mode::Equals:
        ok = v == c.threshold;
        break;
      case Mode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Advance(float dt) {
  if (!controller_ || state_ < 0) return;
  const AnimatorControllerPtr controller = controller_;  // an event may swap it
  float stateSpeed = controller->states[static_cast<size_t>(state_)].speed;
  // The speeds multiply: a step of 0.1 at speed 2 in a state of speed 0.5 stays 0.1.
  player_.Advance(*this, dt * speed_ * stateSpeed);
  // The local pointer's indices don't fit a controller that an event has swapped in.
  if (controller_ != controller || state_ < 0 || IsDestroyed()) return;
  for (const auto& t : controller->transitions) {
    if (!Holds(t)) continue;
    // Only the triggers this transition names are used up; others stay set for later.
    for (const auto& c : t.conditions)
      if (controller->parameters[static_cast<size_t>(c.parameter)].type ==
          AnimatorController::ParameterType::Trigger)
        values_[static_cast<size_t>(c.parameter)] = 0;
    Enter(t.to);
    // One transition per call, so a chain of states takes several updates.
    break;
  }
}

// ---- Animation ----

void Animation::Play() {
  if (!clip_) return;
  playing_ = true;
  // Begins at 0 even after Stop, which leaves the last pose showing.
  player_.Start(clip_);
  player_.Write(*this);
}

void Animation::Stop() { playing_ = false; }

bool Animation::isPlaying() const { return playing_ && !player_.finished(); }

void Animation::OnEnable() {
  if (playAutomatically && clip_) Play();
}

void Animation::LateUpdate() { Advance(Time::deltaTime()); }

void Animation::Advance(float dt) {
  if (!playing_) return;
  player_.Advance(*this, dt);
  // An event may have called Play during the advance; the clock is then back at 0, so a clip with
  // a length goes on playing.
  if (player_.finished()) playing_ = false;
}

}  // namespace engine
