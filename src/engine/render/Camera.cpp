/*
 * Converts points between screen pixels, viewport fractions and world units, and keeps the list of
 * enabled cameras that lookups search. Both world conversions pass through the viewport, whose
 * pixel size is worked out from the current screen size at each call. Enabling adds a camera to
 * the shared registry and disabling removes it; main and Find walk the depth-sorted list from
 * allCameras, so the lowest matching depth wins.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/Screen.h"

namespace engine {

namespace {
// Enabled cameras in the order they were enabled; entries of destroyed cameras read null.
std::vector<Ref<Camera>>& Registry() {
  static std::vector<Ref<Camera>> cams;
  return cams;
}
void Prune() {
  auto& r = Registry();
  r.erase(std::remove_if(r.begin(), r.end(), [](const Ref<Camera>& c) { return !c; }), r.end());
}
// The conjugate, which equals the inverse only for a unit quaternion.
Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
}  // namespace

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::aspect() const {
  Rect p = pixelRect();
  return p.height > 0 ? p.width / p.height : 1.f;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect p = pixelRect();
  float vx = p.width != 0 ? (s.x - p.x) / p.width : 0;
  float vy = p.height != 0 ? (s.y - p.y) / p.height : 0;
  return {vx, vy, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect p = pixelRect();
  return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector3 v = ScreenToViewportPoint(screen);
  // Viewport 0..1 becomes -1..1 about the centre: with a half width of 10, v.x = 0.75 gives 0.5 *
  // 10 = 5 units to the right.
  Vector3 local{(v.x * 2 - 1) * orthographicWidth(), (v.y * 2 - 1) * orthographicSize_, screen.z};
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 local = Inverse(transform()->rotation()) * (world - transform()->position());
  float w = orthographicWidth(), h = orthographicSize_;
  Vector3 v{w != 0 ? (local.x / w + 1) / 2 : 0, h != 0 ? (local.y / h + 1) / 2 : 0, local.z};
  return ViewportToScreenPoint(v);
}

void Camera::OnEnable() {
  Prune();
  Registry().push_back(Ref<Camera>(this));
}

void Camera::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove_if(r.begin(), r.end(), [this](const Ref<Camera>& c) { return !c || c.get() == this; }),
          r.end());
}

std::vector<Camera*> Camera::allCameras() {
  // Pruning first lets the loop below dereference each entry without a null check.
  Prune();
  std::vector<Camera*> out;
  for (auto& c : Registry())
    if (c->isActiveAndEnabled()) out.push_back(c.get());
  // Stable, so cameras of equal depth keep the order in which they were enabled.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  return out;
}

Camera* Camera::main() {
  for (Camera* c : allCameras())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

Camera* Camera::Find(std::string_view objectName) {
  for (Camera* c : allCameras())
    if (c->GetName() == objectName) return c;
  return nullptr;
}

}  // namespace engine
