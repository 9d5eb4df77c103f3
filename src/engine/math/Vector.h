// Small value types of the host: 2D and 3D vectors in single precision.
#pragma once

#include <cmath>

namespace engine {

// A 2D value type whose operators return new values; only the compound assignments change the
// object.
struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // There is no check for s = 0: the division then gives infinities or NaN, which is why
  // normalized() tests the length first.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  // Exact comparison per component, with no tolerance, so two results computed in different ways
  // may differ in the last bit.
  constexpr bool operator==(const Vector2&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root where only the order of lengths matters.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // A zero vector stays zero.
  Vector2 normalized() const {
    // Lengths up to 1e-5 count as zero, which keeps the division from blowing up rounding noise
    // into a direction.
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // t is clamped to 0..1, so the result does not run past either end: from (0, 0) to (10, 0) at t
  // = 1.5 it is (10, 0).
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  // The unsigned angle between two vectors in degrees (0 when either is zero).
  static float Angle(Vector2 from, Vector2 to);
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// The 3D counterpart, with the same rules for exact equality, short vectors and clamped
// interpolation.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vector2 can be passed wherever a Vector3 is taken, with z = 0. The way back
  // drops z and therefore has to be written out as a cast.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: widening like the engine's
  constexpr explicit operator Vector2() const { return {x, y}; }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // A vector of length 1e-5 or less gives the zero vector, not a unit one; callers that need a
  // direction must allow for that.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }
  // Multiplies component by component; the result is a vector, unlike Dot.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: X cross Y is (0, 0, 1), Y cross X is (0, 0, -1).
  // Parallel vectors give zero.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
};

// Lets the factor stand on the left as well.
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace engine
