/*
 * Computes the angle between 2D vectors from their dot product.
 */
#include "engine/math/Vector.h"

#include <algorithm>
#include <numbers>

namespace engine {

float Vector2::Angle(Vector2 from, Vector2 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.f;
  // Rounding can push the ratio past 1, where acos gives NaN.
  float c = std::clamp(Dot(from, to) / denom, -1.f, 1.f);
  return std::acos(c) * 180.f / std::numbers::pi_v<float>;
}

}  // namespace engine
