/*
 * Builds rotations from an axis or from Euler angles, combines them, turns vectors with them and
 * converts them back to degrees. Euler multiplies three AngleAxis results, and eulerAngles undoes
 * exactly that product, so the two must change together. Nothing here renormalises a quaternion;
 * turning vectors and reading angles both assume unit length.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.f;
constexpr float kRad2Deg = 180.f / std::numbers::pi_v<float>;

// fmod keeps the sign, so -90 becomes 270. The second check catches a tiny negative whose sum with
// 360 rounds to 360.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0) r += 360.f;
  if (r >= 360.f) r -= 360.f;
  return r;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  float h = deg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
  Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
  Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
  return qy * qx * qz;
}

// The product applies o first, then this rotation.
Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w,
          w * o.w - x * o.x - y * o.y - z * o.z};
}

// The expanded form of q * v * inverse(q), which holds for unit quaternions only.
Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  Vector3 t = Vector3::Cross(u, v) * 2.f;
  return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::eulerAngles() const {
  // Rotation matrix of q = qY * qX * qZ; m12 = -sin(x).
  float m12 = 2.f * (y * z - w * x);
  float sx = std::clamp(-m12, -1.f, 1.f);
  float ex = std::asin(sx);
  float ey, ez;
  // Near 90 degrees of X the terms below shrink towards zero and atan2 would return noise.
  if (std::abs(sx) < 0.9999f) {
    float m02 = 2.f * (x * z + w * y);
    float m22 = 1.f - 2.f * (x * x + y * y);
    float m10 = 2.f * (x * y + w * z);
    float m11 = 1.f - 2.f * (x * x + z * z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {  // gimbal lock: put everything into Y
    float m00 = 1.f - 2.f * (y * y + z * z);
    float m20 = 2.f * (x * z - w * y);
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  // asin covers only -90..90, so Euler(100, 0, 0) comes back as the equal rotation (80, 180, 180).
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

}  // namespace engine
