// The node of an object in the scene tree: local position, rotation and scale relative to
// the parent, and the tree operations (forwarded to the object).
#pragma once

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"

namespace engine {

class Transform : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  // World values through the parents (scale is the lossy product of the scales).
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
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
