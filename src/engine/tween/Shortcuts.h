// Ready-made tweens of the host's components: transforms, rectangle sizes, canvas groups,
// graphics and sprite renderers. Each is running when returned, targets the component it
// writes (so it ends silently with it) and is null for a null component.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
class SpriteRenderer;
namespace ui {
class RectTransform;
class CanvasGroup;
class Graphic;
}  // namespace ui
}  // namespace engine

namespace engine::tween {

// World position, or one axis of it.
TweenHandle DOMove(Transform* t, Vector3 to, float duration);
TweenHandle DOMoveX(Transform* t, float to, float duration);
TweenHandle DOMoveY(Transform* t, float to, float duration);
// Local position, or one axis of it.
TweenHandle DOLocalMove(Transform* t, Vector3 to, float duration);
TweenHandle DOLocalMoveY(Transform* t, float to, float duration);
// Local scale (a float scales all three axes).
TweenHandle DOScale(Transform* t, Vector3 to, float duration);
TweenHandle DOScale(Transform* t, float to, float duration);
// Euler angles in degrees, each turning the short way round; world or local rotation.
TweenHandle DORotate(Transform* t, Vector3 eulerTo, float duration);
TweenHandle DOLocalRotate(Transform* t, Vector3 eulerTo, float duration);
// Rectangle size: both, the width only, the height only.
TweenHandle DOSizeDelta(ui::RectTransform* rect, Vector2 to, float duration);
TweenHandle DOWidth(ui::RectTransform* rect, float to, float duration);
TweenHandle DOHeight(ui::RectTransform* rect, float to, float duration);
// Alpha of a canvas group or of a graphic's colour; a graphic's or sprite's whole colour.
TweenHandle DOFade(ui::CanvasGroup* group, float to, float duration);
TweenHandle DOFade(ui::Graphic* graphic, float to, float duration);
TweenHandle DOColor(ui::Graphic* graphic, Color to, float duration);
TweenHandle DOFade(SpriteRenderer* sprite, float to, float duration);
TweenHandle DOColor(SpriteRenderer* sprite, Color to, float duration);

}  // namespace engine::tween
