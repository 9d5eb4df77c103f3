/*
 * Builds tweens for transforms, rects, canvas groups, graphics and sprites. The helpers turn a
 * target, a goal and a duration into a getter and a setter over a four-float Value, tie the tween
 * to its target and add it to the manager. Position moves hand the transform itself to the tween
 * instead. World and local rotations also get their own mixer, so that they turn the short way
 * round.
 */
#include "engine/tween/Shortcuts.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {

namespace {

using Value = Tween::Value;

// Slots are filled from the front and the rest set to 0; V3, V2 and C read them back from the same
// places.
Value Of(Vector3 v) { return {v.x, v.y, v.z, 0}; }
Value Of(Vector2 v) { return {v.x, v.y, 0, 0}; }
Value Of(Color c) { return {c.r, c.g, c.b, c.a}; }
Vector3 V3(const Value& v) { return {v[0], v[1], v[2]}; }
Vector2 V2(const Value& v) { return {v[0], v[1]}; }
Color C(const Value& v) { return {v[0], v[1], v[2], v[3]}; }

// A running tween of `target` through a getter and a setter on the live component. The tween
// reads and writes only while its target lives (it ends, or skips the write, once the target
// is gone), so the calls hold the plain pointer and fit the function buffer: `get` and `set`
// capture at most a small number.
template <typename T, typename Get, typename Set>
TweenHandle Make(T* target, Get get, Set set, Value to, int components, float duration) {
  // A null target gives a null handle and adds no tween, so callers have to test the handle before
  // using it.
  if (!target) return nullptr;
  auto tween = MakeTween(Tween::ValueGetter([target, get]() -> Value { return get(*target); }),
                         Tween::ValueSetter([target, set](const Value& v) { set(*target, v); }), to, components,
                         duration);
  // The getter and setter hold a bare pointer; this reference is what lets the tween notice that
  // its target is gone.
  tween->SetTarget(Ref<Object>(target));
  return TweenManager::Instance().Add(tween);
}

// Moves are the commonest tweens by far: they read and write the transform directly.
TweenHandle MovePosition(Transform* t, Tween::Space space, int axis, Value to, float duration) {
  // Callers pass axis -1 with a whole vector, or 0 for x and 1 for y with the goal in slot 0.
  if (!t) return nullptr;
  auto tween = MakeTween(t, space, axis, to, duration);
  tween->SetTarget(Ref<Object>(t));
  return TweenManager::Instance().Add(tween);
}

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// One axis of a vector property, the others left as they are at each write.
template <auto Get, auto Set, typename T>
TweenHandle AxisTween(T* target, int axis, float to, float duration) {
  return Make(
      target,
      [axis](T& x) {
        auto v = (x.*Get)();
        return Value{Axis(v, axis), 0, 0, 0};
      },
      [axis](T& x, const Value& value) {
        // The vector is fetched afresh at each write, so a width and a height tween can run on one
        // rect together without undoing each other.
        auto v = (x.*Get)();
        Axis(v, axis) = value[0];
        (x.*Set)(v);
      },
      Value{to, 0, 0, 0}, 1, duration);
}

// Reads the colour again at each write, so red, green and blue changed during the fade are kept.
template <auto Get, auto Set, typename T>
TweenHandle AlphaTween(T* target, float to, float duration) {
  return Make(
      target,
      [](T& x) {
        return Value{(x.*Get)().a, 0, 0, 0};
      },
      [](T& x, const Value& v) {
        Color c = (x.*Get)();
        c.a = v[0];
        (x.*Set)(c);
      },
      Value{to, 0, 0, 0}, 1, duration);
}

// Writes all four channels, so a fade running on the same target would compete with it for alpha.
template <auto Get, auto Set, typename T>
TweenHandle ColorTween(T* target, Color to, float duration) {
  return Make(
      target, [](T& x) { return Of((x.*Get)()); }, [](T& x, const Value& v) { (x.*Set)(C(v)); }, Of(to), 4,
      duration);
}

// Mixes along the shorter arc. From 350 to 10, fmod gives -340, which becomes 20, so halfway is
// 360 and the end is 370, the same direction as 10. The result isn't wrapped back into 0 to 360.
float ShortAngle(float from, float to, float f) {
  float d = std::fmod(to - from, 360.f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d * f;
}

Tween::Mixer AngleMixer() {
  return [](const Value& a, const Value& b, float f) -> Value {
    return {ShortAngle(a[0], b[0], f), ShortAngle(a[1], b[1], f), ShortAngle(a[2], b[2], f), 0};
  };
}

// Negating the vector part gives the inverse only for a quaternion of length 1.
Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }

void SetWorldRotation(Transform& t, Vector3 euler) {
  Quaternion world = Quaternion::Euler(euler);
  Transform* parent = t.parent();
  // World rotation is parent times local, so the parent's inverse goes on the left: with the
  // parent turned 30 degrees about z and a goal of 90, the local turn is 60.
  t.SetLocalRotation(parent ? Inverse(parent->rotation()) * world : world);
}

}  // namespace

TweenHandle DOMove(Transform* t, Vector3 to, float duration) {
  return MovePosition(t, Tween::Space::World, -1, Of(to), duration);
}

TweenHandle DOMoveX(Transform* t, float to, float duration) {
  return MovePosition(t, Tween::Space::World, 0, Value{to, 0, 0, 0}, duration);
}

TweenHandle DOMoveY(Transform* t, float to, float duration) {
  return MovePosition(t, Tween::Space::World, 1, Value{to, 0, 0, 0}, duration);
}

TweenHandle DOLocalMove(Transform* t, Vector3 to, float duration) {
  return MovePosition(t, Tween::Space::Local, -1, Of(to), duration);
}

TweenHandle DOLocalMoveX(Transform* t, float to, float duration) {
  return MovePosition(t, Tween::Space::Local, 0, Value{to, 0, 0, 0}, duration);
}

TweenHandle DOLocalMoveY(Transform* t, float to, float duration) {
  return MovePosition(t, Tween::Space::Local, 1, Value{to, 0, 0, 0}, duration);
}

TweenHandle DOScale(Transform* t, Vector3 to, float duration) {
  return Make(
      t, [](Transform& x) { return Of(x.localScale()); },
      [](Transform& x, const Value& v) { x.SetLocalScale(V3(v)); }, Of(to), 3, duration);
}

TweenHandle DOScale(Transform* t, float to, float duration) {
  return DOScale(t, Vector3{to, to, to}, duration);
}

TweenHandle DORotate(Transform* t, Vector3 eulerTo, float duration) {
  // Works on world angles and converts to a local rotation at each write, so a parent that turns
  // meanwhile is allowed for.
  auto tween = Make(
      t, [](Transform& x) { return Of(x.rotation().eulerAngles()); },
      [](Transform& x, const Value& v) { SetWorldRotation(x, V3(v)); }, Of(eulerTo), 3, duration);
  // Mixed as plain numbers, 350 to 10 would go the long way, back through 180.
  if (tween) tween->SetMixer(AngleMixer());
  return tween;
}

TweenHandle DOLocalRotate(Transform* t, Vector3 eulerTo, float duration) {
  auto tween = Make(
      t, [](Transform& x) { return Of(x.localEulerAngles()); },
      [](Transform& x, const Value& v) { x.SetLocalEulerAngles(V3(v)); }, Of(eulerTo), 3, duration);
  if (tween) tween->SetMixer(AngleMixer());
  return tween;
}

TweenHandle DOSizeDelta(ui::RectTransform* rect, Vector2 to, float duration) {
  return Make(
      rect, [](ui::RectTransform& r) { return Of(r.sizeDelta()); },
      [](ui::RectTransform& r, const Value& v) { r.SetSizeDelta(V2(v)); }, Of(to), 2, duration);
}

TweenHandle DOWidth(ui::RectTransform* rect, float to, float duration) {
  return AxisTween<&ui::RectTransform::sizeDelta, &ui::RectTransform::SetSizeDelta>(rect, 0, to, duration);
}

TweenHandle DOHeight(ui::RectTransform* rect, float to, float duration) {
  return AxisTween<&ui::RectTransform::sizeDelta, &ui::RectTransform::SetSizeDelta>(rect, 1, to, duration);
}

TweenHandle DOFade(ui::CanvasGroup* group, float to, float duration) {
  // Here alpha is a plain field with no getter and setter pair, so AlphaTween doesn't fit.
  return Make(
      group,
      [](ui::CanvasGroup& g) {
        return Value{g.alpha, 0, 0, 0};
      },
      [](ui::CanvasGroup& g, const Value& v) { g.alpha = v[0]; }, Value{to, 0, 0, 0}, 1, duration);
}

TweenHandle DOFade(ui::Graphic* graphic, float to, float duration) {
  return AlphaTween<&ui::Graphic::color, &ui::Graphic::SetColor>(graphic, to, duration);
}

TweenHandle DOColor(ui::Graphic* graphic, Color to, float duration) {
  return ColorTween<&ui::Graphic::color, &ui::Graphic::SetColor>(graphic, to, duration);
}

TweenHandle DOFade(SpriteRenderer* sprite, float to, float duration) {
  return AlphaTween<&SpriteRenderer::color, &SpriteRenderer::SetColor>(sprite, to, duration);
}

TweenHandle DOColor(SpriteRenderer* sprite, Color to, float duration) {
  return ColorTween<&SpriteRenderer::color, &SpriteRenderer::SetColor>(sprite, to, duration);
}

}  // namespace engine::tween
