// Rotations. Euler angles are in degrees and applied in the engine's order: Z first, then X,
// then Y (q = qY * qX * qZ).
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);

  // Euler angles (degrees, each in [0, 360)) that give this rotation in Z-X-Y order.
  Vector3 eulerAngles() const;

  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(Vector3 v) const;
  bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
