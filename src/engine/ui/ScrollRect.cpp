/*
 * Scrolls a content rectangle inside a viewport by dragging, by inertia and by pulling it back to
 * its limits. Both bounds are measured in the viewport's space, and CalculateOffset gives the
 * correction that brings a proposed move back within them. Dragging sets the content's position
 * directly, while LateUpdate samples its speed; after release LateUpdate carries that speed on or
 * springs the content back. LateUpdate also compares the position with the previous frame's and
 * raises onValueChanged, whatever moved the content.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine::ui {

namespace {
// The critically damped spring of the engine's smooth damp.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below away from zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or passed the target from either side. The result is then pinned to
  // the target and the velocity becomes 0.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}
float& Axis(Vector2& v, int i) { return i == 0 ? v.x : v.y; }
float AxisOf(const Vector2& v, int i) { return i == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() {
  RectTransform* v = viewport();
  return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  if (!c || !v) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  // GetWorldCorners synced only the content's own chain; the viewport's Transform must be current
  // too before points are taken into its space.
  v->SyncChain();
  // Starts inside out, so the first corner replaces all four limits. Using the corners gives the
  // enclosing box even if the content is scaled or rotated against the viewport.
  float xmin = 1e30f, ymin = 1e30f, xmax = -1e30f, ymax = -1e30f;
  for (auto& w : corners) {
    Vector3 p = v->transform()->InverseTransformPoint(w);
    xmin = std::min(xmin, p.x);
    ymin = std::min(ymin, p.y);
    xmax = std::max(xmax, p.x);
    ymax = std::max(ymax, p.y);
  }
  return {xmin, ymin, xmax - xmin, ymax - ymin};
}

// Returns what to add to a move of delta so that the content still covers the view. With a view
// from 0 to 300 and content from 0 to 1000 in x, a delta of 50 leaves a gap at the left and gives
// -50; a delta of -750 puts the right edge at 250 and gives 50. Disabled axes and unrestricted
// movement give 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Rect view = ViewBounds(), content = ContentBounds();
  float cmin[2] = {content.xMin() + delta.x, content.yMin() + delta.y};
  float cmax[2] = {content.xMax() + delta.x, content.yMax() + delta.y};
  float vmin[2] = {view.xMin(), view.yMin()}, vmax[2] = {view.xMax(), view.yMax()};
  bool enabled[2] = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    if (!enabled[i]) continue;
    float csize = cmax[i] - cmin[i], vsize = vmax[i] - vmin[i];
    float o = 0;
    if (csize <= vsize) {
      // A content smaller than the view stays at its start: top for vertical, left for horizontal.
      o = i == 0 ? vmin[i] - cmin[i] : vmax[i] - cmax[i];
    } else if (cmin[i] > vmin[i]) {
      o = vmin[i] - cmin[i];
    } else if (cmax[i] < vmax[i]) {
      o = vmax[i] - cmax[i];
    }
    Axis(offset, i) = o;
  }
  return offset;
}

float ScrollRect::RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = over < 0 ? -1.f : 1.f;
  // Turns an overshoot into a smaller one of the same sign that approaches the view size but never
  // reaches it. An overshoot of 100 in a view of 300 gives about 46.5.
  return (1 - (1 / ((std::fabs(over) * 0.55f / viewSize) + 1))) * viewSize * sign;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 cur = c->anchoredPosition();
  // A disabled axis keeps its current value, so callers may compute both axes freely.
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (!(p == cur)) c->SetAnchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // Pressing on a gliding content stops it, even if no drag follows.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_) return;
  pointerStartLocal_ = {};
  RectTransform::ScreenPointToLocalPointInRectangle(viewport(), e.position, e.pressEventCamera(),
                                                    pointerStartLocal_);
  // OnDrag measures from these two start values and not from the last event, so the rubber effect
  // does not build up from one event to the next.
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_)
    return;
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPointInRectangle(viewport(), e.position, e.pressEventCamera(), local))
    return;
  Vector2 delta = local - pointerStartLocal_;
  Vector2 position = contentStartPosition_ + delta;
  // CalculateOffset expects a move from where the content is now, while the position was built
  // from the drag's start, hence the subtraction.
  Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  position += offset;
  // The offset has just put the content back on its limit; elastic movement gives part of the
  // overshoot back. Pulled 100 past the left limit in a view of 300, offset.x is -100, RubberDelta
  // gives about -46.5, and the content ends about 46.5 past the limit.
  if (movementType == MovementType::Elastic) {
    Rect view = ViewBounds();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // The velocity sampled during the drag is kept, and LateUpdate continues from it.
  dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = Axis(velocity_, axis);
      // Outside the limits the spring takes over from inertia on that axis. It starts from the
      // current velocity, so a fling runs on a little before it turns back.
      if (movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
        float speed = v;
        float smooth = elasticity;
        Axis(position, axis) =
            SmoothDamp(AxisOf(c->anchoredPosition(), axis),
                       AxisOf(c->anchoredPosition(), axis) + AxisOf(offset, axis), speed, smooth, dt);
        if (std::fabs(speed) < 1) speed = 0;
        v = speed;
      } else if (inertia) {
        // Raising the rate to the power dt makes the slowdown independent of the frame rate: a
        // rate of 0.25 leaves half the speed after half a second and a quarter after two such
        // steps. Speeds below 1 unit per second become 0, so the motion ends.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        Axis(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Checked again for the new position, because inertia may have carried it past a limit since
      // the first offset was taken.
      offset = CalculateOffset(position - c->anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 now = c->anchoredPosition();
    Vector2 newVelocity = havePrev_ ? (now - prevPosition_) / dt : Vector2{};
    // Blends towards the latest speed, by 20% for a frame of 0.02 s, so a single uneven frame does
    // not decide the fling.
    velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
  }
  Vector2 now = c->anchoredPosition();
  // The first run has nothing to compare with and only records the position. A listener that moves
  // the content is noticed next frame, since the value stored below was read before the event.
  if (havePrev_ && !(now == prevPosition_)) onValueChanged.Invoke(normalizedPosition());
  prevPosition_ = now;
  havePrev_ = true;
}

Vector2 ScrollRect::normalizedPosition() {
  Rect view = ViewBounds(), content = ContentBounds();
  auto axis = [](float vmin, float cmin, float csize, float vsize) {
    // Content that fits the view has nothing to scroll, and dividing by the difference could
    // divide by zero, so the result is just 0 or 1.
    if (csize <= vsize) return vmin > cmin ? 1.f : 0.f;
    // 0 means the left or bottom edges meet, 1 the right or top ones. With a view from 0 to 300
    // and content from -700 to 300, this is 700 / 700 = 1.
    return (vmin - cmin) / (csize - vsize);
  };
  return {axis(view.xMin(), content.xMin(), content.width, view.width),
          axis(view.yMin(), content.yMin(), content.height, view.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  RectTransform* c = content_.get();
  if (!c) return;
  Rect view = ViewBounds(), content = ContentBounds();
  Vector2 pos = c->anchoredPosition();
  float hidden[2] = {content.width - view.width, content.height - view.height};
  float cmin[2] = {content.xMin(), content.yMin()}, vmin[2] = {view.xMin(), view.yMin()};
  for (int i = 0; i < 2; ++i) {
    // Inverts normalizedPosition: 1 with 700 hidden puts the content's lower edge 700 below the
    // view's. The content is then shifted by the distance from its present edge. The argument is
    // not clamped, so values outside 0 to 1 go past the limits.
    float target = vmin[i] - AxisOf(p, i) * hidden[i];
    Axis(pos, i) += target - cmin[i];
  }
  SetContentAnchoredPosition(pos);
}

}  // namespace engine::ui
