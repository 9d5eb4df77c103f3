// The node of an object in the scene tree: local position, rotation and scale relative to
// the parent, and the tree operations (forwarded to the object).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"

namespace engine {

class Transform : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    PoseChanged();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    PoseChanged();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    PoseChanged();
  }

  // Changes whenever the world pose may have changed: a local value of this transform or of a
  // parent was set, or the object moved to another parent. A reader that keeps a copy of the
  // world pose (the physics bodies) reads it again only when this differs from its copy's.
  std::uint32_t poseVersion() const { return poseVersion_; }
  // Marks this transform and everything under it as moved (the setters and re-parenting do).
  // A transform already marked has everything under it marked too, so the walk stops there.
  void PoseChanged();

  // World values through the parents (scale is the lossy product of the scales). They are
  // worked out once after a change and kept: a read walks up only as far as the first parent
  // whose world pose is still current.
  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();

 private:
  // A linear map (rotation and scale) as its three columns.
  struct Linear {
    Vector3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1};
    Vector3 operator*(Vector3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
  };
  // The world pose: world point = linear * local point + translation, and its inverse.
  struct World {
    bool plain = true;  // neither this transform nor a parent turns or scales
    Vector3 translation, inverseTranslation;
    Linear linear, inverseLinear;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
  };
  const World& world() const;

  Vector3 localPosition_;
  std::uint32_t poseVersion_ = 0;
  mutable bool worldStale_ = true;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  mutable World world_;
};

}  // namespace engine
