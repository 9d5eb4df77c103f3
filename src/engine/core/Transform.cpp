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
  ++poseVersion_;
  SceneObject* o = gameObject();
  if (!o) return;
  for (int i = 0, n = o->childCount(); i < n; ++i)
    if (Transform* t = o->GetChild(i)->transform()) t->PoseChanged();
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (Transform* p = parent(); p; p = p->parent())
    if (!Unturned(p->localRotation_)) q = p->localRotation_ * q;
  return q;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(p->localScale_, s);
  return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  if (!Unscaled(localScale_)) local = Vector3::Scale(localScale_, local);
  Vector3 p = localPosition_ + (Unturned(localRotation_) ? local : localRotation_ * local);
  Transform* par = parent();
  return par ? par->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Transform* par = parent();
  Vector3 inParent = par ? par->InverseTransformPoint(world) : world;
  Vector3 v = inParent - localPosition_;
  if (!Unturned(localRotation_)) {
    Quaternion inv{-localRotation_.x, -localRotation_.y, -localRotation_.z, localRotation_.w};
    v = inv * v;
  }
  if (Unscaled(localScale_)) return v;
  auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
  return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vector3 Transform::position() const {
  Transform* par = parent();
  return par ? par->TransformPoint(localPosition_) : localPosition_;
}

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
