/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position,
 * and keeps the anchored position and the Transform in step. Setters first adopt a move made
 * directly on the Transform, then change a field, then sync, so that move is folded in and not
 * overwritten. A sync covers one object, the chain of parents, or a subtree with each rectangle
 * handed down. A canvas that drives its own rectangle bypasses the fields and places itself. The
 * static functions convert between screen, world and rectangle space.
 */
#include "engine/ui/RectTransform.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
float& At(Vector2& v, int i) { return i == 0 ? v.x : v.y; }
}  // namespace

Vector3 RectTransform::anchoredPosition3D() const {
  AdoptTransformMove();
  float z = gameObject() ? transform()->localPosition().z : 0.f;
  return {anchoredPosition_.x, anchoredPosition_.y, z};
}

void RectTransform::SetAnchorMin(Vector2 v) {
  // Adoption has to precede the field change: it measures the move from a reference point built
  // from the anchors and pivot, so with the new anchors already stored the same move would give a
  // different anchored position.
  AdoptTransformMove();
  anchorMin_ = v;
  SyncTransform();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  AdoptTransformMove();
  anchorMax_ = v;
  SyncTransform();
}
void RectTransform::SetPivot(Vector2 v) {
  AdoptTransformMove();
  pivot_ = v;
  SyncTransform();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  AdoptTransformMove();
  anchoredPosition_ = v;
  SyncTransform();
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  AdoptTransformMove();
  anchoredPosition_ = {v.x, v.y};
  // Without an object there is no Transform to hold z, so only x and y are kept.
  if (!gameObject()) return;
  Vector3 p = transform()->localPosition();
  p.z = v.z;
  transform()->SetLocalPosition(p);
  SyncTransform();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  AdoptTransformMove();
  sizeDelta_ = v;
  SyncTransform();
}

void RectTransform::SetOffsetMin(Vector2 v) {
  AdoptTransformMove();
  // Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size 100
  // and anchored position 0, offsetMin is -50; setting -30 gives offset 20, size 80 and anchored
  // position 10, so offsetMax is still 10 + 40 = 50.
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
  SyncTransform();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  AdoptTransformMove();
  // The mirror case: the size grows by the offset and the position takes the pivot's share, which
  // keeps offsetMin fixed. From the same start, setting 70 gives size 120 and position 10, and
  // offsetMin stays 10 - 60 = -50.
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
  SyncTransform();
}

// Looks at the direct parent only. A plain object in between ends the chain, even if a
// RectTransform sits higher up.
RectTransform* RectTransform::parentRectTransform() const {
  SceneObject* o = gameObject();
  SceneObject* p = o ? o->parent() : nullptr;
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  RectTransform* p = parentRectTransform();
  return p ? p->rect() : Rect{};
}

// Nothing is cached: each read walks up through parentRect() until a canvas that drives its
// rectangle or a parent without a RectTransform. The anchored position plays no part, which lets
// AdoptTransformMove call this without recursing into itself.
Rect RectTransform::rect() const {
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas && canvas->drivesRect()) {
    Vector2 size = canvas->canvasSize();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  }
  return RectIn(parentRect());
}

Rect RectTransform::RectIn(const Rect& pr) const {
  // For a parent 800 wide, anchors 0.25 to 0.75 and a size delta of -20, the width is 800 * 0.5 -
  // 20 = 380, and pivot 0.5 puts the left edge at -190.
  Vector2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  AdoptTransformMove();
  int i = static_cast<int>(axis);
  Rect pr = parentRect();
  float parentSize = i == 0 ? pr.width : pr.height;
  // Solves the size formula for the delta: a parent of 800 with anchors 0 to 1 and a wanted size
  // of 300 stores -500. With anchors apart, the size still follows later changes of the parent.
  At(sizeDelta_, i) = size - parentSize * (At(anchorMax_, i) - At(anchorMin_, i));
  SyncTransform();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  AdoptTransformMove();
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchorValue = end ? 1.f : 0.f;
  // Both anchors meet on the edge, so the parent's size drops out and the size delta is the size
  // itself. The other axis is left alone.
  At(anchorMin_, axis) = anchorValue;
  At(anchorMax_, axis) = anchorValue;
  At(sizeDelta_, axis) = size;
  // The pivot, not the edge, is what gets positioned. Right edge, inset 10, size 100, pivot 0.5
  // gives -10 - 50 = -60, so the rectangle spans -110 to -10 from that edge.
  At(anchoredPosition_, axis) =
      end ? -inset - size * (1 - At(pivot_, axis)) : inset + size * At(pivot_, axis);
  SyncTransform();
}

Vector3 RectTransform::ComputedLocalPosition() const { return LocalPositionIn(parentRect()); }

Vector2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
  // The pivot picks the point between the anchors. With a parent from -400 to 400, anchors 0 to 1
  // and pivot 0.25, the reference is -400 + 800 * 0.25 = -200.
  Vector2 a = Lerp2(anchorMin_, anchorMax_, pivot_);
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vector3 RectTransform::LocalPositionIn(const Rect& pr) const {
  AdoptTransformMove();
  Vector2 p = AnchorReferenceIn(pr) + anchoredPosition_;
  float z = gameObject() ? transform()->localPosition().z : 0.f;
  return {p.x, p.y, z};
}

void RectTransform::WriteLocalPosition(Vector3 p) {
  transform()->SetLocalPosition(p);
  // Kept as the exact floats written, because AdoptTransformMove recognises an outside move by
  // plain inequality with them.
  writtenPosition_ = {p.x, p.y};
  written_ = true;
}

void RectTransform::AdoptTransformMove() const {
  // Until the first write the Transform's position is not adopted, so the fields win at the first
  // sync.
  if (!written_ || !gameObject()) return;
  Vector3 p = transform()->localPosition();
  if (p.x == writtenPosition_.x && p.y == writtenPosition_.y) return;
  // Measured against the parent's rectangle as it is now, as if the move had been made through
  // the anchored position at this moment.
  anchoredPosition_ = Vector2{p.x, p.y} - AnchorReferenceIn(parentRect());
  // Marks the move as taken. Otherwise a later resize of the parent would make the next call
  // derive the anchored position again from the old Transform position.
  writtenPosition_ = {p.x, p.y};
}

void RectTransform::SyncTransform() {
  if (!gameObject()) return;
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas && canvas->drivesRect()) {
    // The canvas's own placement must not be read later as an outside move and folded into the
    // anchored position.
    ForgetWrittenPosition();
    canvas->PlaceRoot();
    return;
  }
  if (canvas) canvas->ReleaseRootPlacement();
  WriteLocalPosition(ComputedLocalPosition());
}

void RectTransform::SyncChain() {
  // Parents go first, since this object's world position builds on theirs.
  if (RectTransform* p = parentRectTransform()) p->SyncChain();
  SyncTransform();
}

void RectTransform::SyncTree() {
  if (gameObject()) SyncTreeIn(parentRect());
}

namespace {
// Children of a plain object see a zero rectangle; their own RectTransforms still sync.
void SyncChildren(SceneObject* o, const Rect& own, void (*sync)(RectTransform*, const Rect&)) {
  for (int i = 0; i < o->childCount(); ++i) {
    SceneObject* ch = o->GetChild(i);
    if (auto* rt = ch->GetComponent<RectTransform>())
      sync(rt, own);
    else
      SyncChildren(ch, Rect{}, sync);
  }
}
}  // namespace

void RectTransform::SyncTreeIn(const Rect& parent) {
  Canvas* canvas = GetComponent<Canvas>();
  Rect own;
  if (canvas && canvas->drivesRect()) {
    ForgetWrittenPosition();
    canvas->PlaceRoot();
    // Read after PlaceRoot, as this size comes from the canvas and not from the parent rectangle
    // passed in.
    own = rect();
  } else {
    if (canvas) canvas->ReleaseRootPlacement();
    WriteLocalPosition(LocalPositionIn(parent));
    own = RectIn(parent);
  }
  // The lambda captures nothing, so it converts to the function pointer SyncChildren takes, and
  // being inside a member it can call the private SyncTreeIn.
  SyncChildren(gameObject(), own, [](RectTransform* rt, const Rect& r) { rt->SyncTreeIn(r); });
}

void RectTransform::GetWorldCorners(Vector3 out[4]) {
  // TransformPoint works from the stored Transforms, so they are brought up to date before the
  // corners are converted.
  SyncChain();
  Rect r = rect();
  Transform* t = transform();
  out[0] = t->TransformPoint({r.xMin(), r.yMin(), 0});
  out[1] = t->TransformPoint({r.xMin(), r.yMax(), 0});
  out[2] = t->TransformPoint({r.xMax(), r.yMax(), 0});
  out[3] = t->TransformPoint({r.xMax(), r.yMin(), 0});
}

bool RectTransform::ScreenPointToWorldPointInRectangle(RectTransform* rt, Vector2 screenPoint,
                                                       const Camera* cam, Vector3& worldPoint) {
  if (!rt) return false;
  if (cam) {
    worldPoint = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    worldPoint.z = rt->transform()->position().z;
  } else {
    worldPoint = {screenPoint.x, screenPoint.y, rt->transform()->position().z};
  }
  return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(RectTransform* rt, Vector2 screenPoint,
                                                       const Camera* cam, Vector2& localPoint) {
  if (!rt) return false;
  // Must come before the conversions below, which read the Transform's world position and its
  // inverse. On failure localPoint is left as the caller had it.
  rt->SyncChain();
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rt, screenPoint, cam, world)) return false;
  Vector3 local = rt->transform()->InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransform::RectangleContainsScreenPoint(RectTransform* rt, Vector2 screenPoint, const Camera* cam) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rt, screenPoint, cam, local)) return false;
  return rt->rect().Contains(local);
}

Vector2 RectTransform::WorldToScreenPoint(const Camera* cam, Vector3 world) {
  if (!cam) return {world.x, world.y};
  Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

RectTransform* RectTransform::Ensure(SceneObject* object) {
  if (!object) return nullptr;
  if (auto* rt = object->GetComponent<RectTransform>()) return rt;
  return object->AddComponent<RectTransform>();
}

}  // namespace engine::ui
