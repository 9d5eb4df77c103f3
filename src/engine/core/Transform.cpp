#include "engine/core/Transform.h"

namespace engine {

namespace {
// Most nodes of a 2D scene are neither turned nor scaled: those skip the rotation and the
// scaling, which would give the same values.
bool Unturned(const Quaternion& q) { return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1; }
bool Unscaled(const Vector3& s) { return s.x == 1 && s.y == 1 && s.z == 1; }
}  // namespace

Transform* Transform::parent() const {
  SceneObject* p = gameObject() ? gameObject()->parent() : nullptr;
  return p ? p->transform() : nullptr;
}

void Transform::PoseChanged() {
  // A stale transform has only stale ones under it (a world pose is worked out from its
  // parent's), and their versions have moved since anyone last read them.
  if (worldStale_) return;
  worldStale_ = true;
  ++poseVersion_;
  SceneObject* o = gameObject();
  if (!o) return;
  for (int i = 0, n = o->childCount(); i < n; ++i)
    if (Transform* t = o->GetChild(i)->transform()) t->PoseChanged();
}

namespace {
Vector3 Divided(Vector3 v, Vector3 by) {
  auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
  return {div(v.x, by.x), div(v.y, by.y), div(v.z, by.z)};
}
}  // namespace

const Transform::World& Transform::world() const {
  if (!worldStale_) return world_;
  // Current from here on: the next change marks it again and moves its version.
  worldStale_ = false;
  World& w = world_;
  const Transform* par = parent();
  const bool turned = !Unturned(localRotation_);
  const bool scaled = !Unscaled(localScale_);
  if (!par && !turned && !scaled) {
    w = World{};
    w.translation = localPosition_;
    w.inverseTranslation = -localPosition_;
    return w;
  }
  // This transform's own map (scale, then turn) and its inverse.
  Linear own, ownInverse;
  if (turned || scaled) {
    // The turn as the matrix of q * v; the inverse turn (q's conjugate) is its transpose.
    Linear turn;
    if (turned) {
      const Quaternion& q = localRotation_;
      const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
      const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
      const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
      turn.c0 = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
      turn.c1 = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
      turn.c2 = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
    }
    const Vector3 s = localScale_;
    own = {turn.c0 * s.x, turn.c1 * s.y, turn.c2 * s.z};
    // Row i of the transpose is column i of the turn; each row is divided by its axis' scale.
    ownInverse.c0 = Divided({turn.c0.x, turn.c1.x, turn.c2.x}, s);
    ownInverse.c1 = Divided({turn.c0.y, turn.c1.y, turn.c2.y}, s);
    ownInverse.c2 = Divided({turn.c0.z, turn.c1.z, turn.c2.z}, s);
  }
  if (!par) {
    w.plain = false;
    w.linear = own;
    w.inverseLinear = ownInverse;
    w.translation = localPosition_;
    w.inverseTranslation = ownInverse * -localPosition_;
    w.rotation = localRotation_;
    w.scale = localScale_;
    return w;
  }
  const World& p = par->world();
  if (p.plain && !turned && !scaled) {
    w = World{};
    w.translation = p.translation + localPosition_;
    w.inverseTranslation = p.inverseTranslation - localPosition_;
    return w;
  }
  w.plain = false;
  if (p.plain) {
    w.linear = own;
    w.translation = p.translation + localPosition_;
  } else {
    w.linear = {p.linear * own.c0, p.linear * own.c1, p.linear * own.c2};
    w.translation = p.linear * localPosition_ + p.translation;
  }
  // inverse: local = own^-1 * (parent^-1 * world - localPosition)
  const Vector3 inParent = p.inverseTranslation - localPosition_;
  if (turned || scaled) {
    w.inverseLinear = p.plain ? ownInverse
                              : Linear{ownInverse * p.inverseLinear.c0, ownInverse * p.inverseLinear.c1,
                                       ownInverse * p.inverseLinear.c2};
    w.inverseTranslation = ownInverse * inParent;
  } else {
    w.inverseLinear = p.inverseLinear;
    w.inverseTranslation = inParent;
  }
  w.rotation = p.plain || Unturned(p.rotation) ? localRotation_ : p.rotation * localRotation_;
  w.scale = Vector3::Scale(p.scale, localScale_);
  return w;
}

Quaternion Transform::rotation() const { return world().rotation; }

Vector3 Transform::lossyScale() const { return world().scale; }

Vector3 Transform::TransformPoint(Vector3 local) const {
  const World& w = world();
  return w.plain ? local + w.translation : w.linear * local + w.translation;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const World& w = this->world();
  return w.plain ? world + w.inverseTranslation : w.inverseLinear * world + w.inverseTranslation;
}

Vector3 Transform::position() const { return world().translation; }

void Transform::SetPosition(Vector3 world) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(world) : world);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (!gameObject()) return;
  Vector3 world = position();
  if (!gameObject()->SetParent(parent ? parent->gameObject() : nullptr)) return;
  if (worldPositionStays) SetPosition(world);
}

int Transform::childCount() const { return gameObject() ? gameObject()->childCount() : 0; }

Transform* Transform::GetChild(int index) const {
  SceneObject* c = gameObject() ? gameObject()->GetChild(index) : nullptr;
  return c ? c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  SceneObject* c = gameObject() ? gameObject()->FindChild(path) : nullptr;
  return c ? c->transform() : nullptr;
}

int Transform::GetSiblingIndex() const { return gameObject() ? gameObject()->GetSiblingIndex() : 0; }
void Transform::SetSiblingIndex(int index) {
  if (gameObject()) gameObject()->SetSiblingIndex(index);
}
void Transform::SetAsFirstSibling() {
  if (gameObject()) gameObject()->SetAsFirstSibling();
}
void Transform::SetAsLastSibling() {
  if (gameObject()) gameObject()->SetAsLastSibling();
}

}  // namespace engine
