// Colours (four floats, 0 to 1) and axis-aligned rectangles.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

// The default is opaque black, since alpha alone starts at 1. Components are stored as given,
// without clamping to 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Blends all four channels, alpha included, and clamps t first: black to clear at t = 0.25 gives
  // alpha 0.75.
  static constexpr Color Lerp(Color x, Color y, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  constexpr bool operator==(const Color&) const = default;
};

// (x, y) is the corner with the smallest coordinates only while width and height are not negative;
// a negative size is kept as it is, and Contains then accepts no point.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 size() const { return {width, height}; }
  // Edges included.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  // Strict comparisons: rectangles that share just an edge do not overlap, although Contains
  // accepts points on that edge.
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
