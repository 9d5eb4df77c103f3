// Reading a captured frame: boxes in pixels (rows from the top), where a UI node or a world
// text or sprite lies on the frame, and pixel comparisons against a colour or another frame.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/io/Picture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"

namespace sdltest {

using Rgb = std::array<int, 3>;

struct Box {
  int x0, y0, x1, y1;  // pixels, y downwards
  Box Inside(const Box& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Within(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

// Where world points lie on the frame, seen through the camera: the box around them.
template <typename Points>
Box WorldPointsBox(const engine::Camera& camera, const Points& world, int frameHeight) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const engine::Vector3& w : world) {
    const engine::Vector3 p = camera.WorldToScreenPoint(w);
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {static_cast<int>(std::lround(x0)), frameHeight - static_cast<int>(std::lround(y1)),
          static_cast<int>(std::lround(x1)), frameHeight - static_cast<int>(std::lround(y0))};
}

// Where a world text's glyphs lie on the frame.
inline Box WorldBox(const engine::Camera& camera, const engine::TextMesh& text, int frameHeight) {
  const engine::Rect r = text.bounds();
  const std::array<engine::Vector3, 2> corners{engine::Vector3{r.x, r.y, 0},
                                               engine::Vector3{r.x + r.width, r.y + r.height, 0}};
  return WorldPointsBox(camera, corners, frameHeight);
}

// Where a world sprite lies on the frame, turned and scaled as its object is.
inline Box WorldBox(const engine::Camera& camera, const engine::SpriteRenderer& sprite, int frameHeight) {
  const engine::Vector2 size = sprite.sprite()->worldSize();
  const float px = sprite.flipX() ? 1 - sprite.sprite()->pivot.x : sprite.sprite()->pivot.x;
  const float py = sprite.flipY() ? 1 - sprite.sprite()->pivot.y : sprite.sprite()->pivot.y;
  const float l = -size.x * px, b = -size.y * py, r = l + size.x, t = b + size.y;
  const engine::Transform* tf = sprite.transform();
  const std::array<engine::Vector3, 4> corners{tf->TransformPoint({l, b, 0}), tf->TransformPoint({r, b, 0}),
                                               tf->TransformPoint({l, t, 0}), tf->TransformPoint({r, t, 0})};
  return WorldPointsBox(camera, corners, frameHeight);
}

// Where a node of an overlay canvas lies on the frame (its world corners are screen pixels).
inline Box ScreenBox(engine::SceneObject* node, int frameHeight) {
  engine::Vector3 c[4];
  node->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const engine::Vector3& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {static_cast<int>(std::lround(x0)), frameHeight - static_cast<int>(std::lround(y1)),
          static_cast<int>(std::lround(x1)), frameHeight - static_cast<int>(std::lround(y0))};
}

// Where a node of a world-space canvas lies on the frame, seen through the camera that draws it.
inline Box CameraBox(engine::SceneObject* node, const engine::Camera& camera, int frameHeight) {
  std::array<engine::Vector3, 4> c;
  node->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c.data());
  return WorldPointsBox(camera, c, frameHeight);
}

inline const std::uint8_t* Pixel(const engine::Picture& f, int x, int y) {
  return &f.rgba[(static_cast<std::size_t>(y) * f.width + x) * 4];
}

// The sum of the channel differences.
inline int Distance(const std::uint8_t* p, const Rgb& c) {
  return std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]);
}

// Pixels of the box (clipped to the frame) within `tolerance` of the colour.
inline int CountNear(const engine::Picture& f, Box b, const Rgb& want, int tolerance = 60) {
  int n = 0;
  for (int y = std::max(b.y0, 0); y < std::min(b.y1, f.height); ++y)
    for (int x = std::max(b.x0, 0); x < std::min(b.x1, f.width); ++x)
      n += Distance(Pixel(f, x, y), want) <= tolerance;
  return n;
}

// Pixels of the box that differ by more than `tolerance` between two frames of one size.
inline int ChangedIn(const engine::Picture& a, const engine::Picture& b, Box box, int tolerance = 60) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const std::uint8_t* q = Pixel(b, x, y);
      n += Distance(Pixel(a, x, y), {q[0], q[1], q[2]}) > tolerance;
    }
  return n;
}

// Pixels of the box that a toggle changed: `off` differs from `on` while `onAgain`, drawn after
// switching it back, agrees with `on`. What moves by itself between the frames (a fish, a
// bullet, a message from the server) is left out.
inline int ToggledIn(const engine::Picture& on, const engine::Picture& off, const engine::Picture& onAgain,
                     Box box, int tolerance = 60) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const std::uint8_t* a = Pixel(on, x, y);
      const std::uint8_t* b = Pixel(off, x, y);
      const std::uint8_t* c = Pixel(onAgain, x, y);
      n += Distance(a, {b[0], b[1], b[2]}) > tolerance && Distance(a, {c[0], c[1], c[2]}) <= tolerance;
    }
  return n;
}

// The smallest box holding every pixel of `within` that a toggle changed, as ToggledIn counts
// them (x0 >= x1 when none): what a node draws, with whatever moved by itself left out.
inline Box ToggledExtent(const engine::Picture& on, const engine::Picture& off, const engine::Picture& onAgain,
                         Box within, int tolerance = 40) {
  Box out{within.x1, within.y1, within.x0, within.y0};
  for (int y = std::max(within.y0, 0); y < std::min(within.y1, on.height); ++y)
    for (int x = std::max(within.x0, 0); x < std::min(within.x1, on.width); ++x) {
      const std::uint8_t* a = Pixel(on, x, y);
      const std::uint8_t* b = Pixel(off, x, y);
      const std::uint8_t* c = Pixel(onAgain, x, y);
      if (Distance(a, {b[0], b[1], b[2]}) <= tolerance || Distance(a, {c[0], c[1], c[2]}) > tolerance) continue;
      out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x + 1), std::max(out.y1, y + 1)};
    }
  return out;
}

// The smallest box holding every pixel of `within` that differs by more than `tolerance` between
// two frames of one size (x0 >= x1 when none does): what a node draws, from a frame with it and
// one without it taken without time passing.
inline Box ChangedExtent(const engine::Picture& a, const engine::Picture& b, Box within, int tolerance = 40) {
  Box out{within.x1, within.y1, within.x0, within.y0};
  for (int y = std::max(within.y0, 0); y < std::min(within.y1, a.height); ++y)
    for (int x = std::max(within.x0, 0); x < std::min(within.x1, a.width); ++x) {
      const std::uint8_t* q = Pixel(b, x, y);
      if (Distance(Pixel(a, x, y), {q[0], q[1], q[2]}) <= tolerance) continue;
      out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x + 1), std::max(out.y1, y + 1)};
    }
  return out;
}

}  // namespace sdltest
