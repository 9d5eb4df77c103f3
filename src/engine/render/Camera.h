// Orthographic cameras, found by their object's name ("UICamera", "Main Camera") or as the
// main camera (tag "MainCamera"). In this 2D host a camera maps the screen (pixels, origin
// bottom left) onto a world rectangle around its position (rotated with the camera):
// orthographicSize world units above and below the centre, aspect times that to the sides,
// inside its viewport rectangle of the screen.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size > 0 ? size : 0.0001f; }
  bool orthographic() const { return true; }
  // Cameras draw in rising depth: a higher depth draws on top.
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  // The viewport: a normalised rectangle of the screen.
  Rect rect() const { return rect_; }
  void SetRect(Rect r) { rect_ = r; }
  // Object layers (bit n = layer n) the camera shows.
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  bool clearDepthOnly() const { return clearDepthOnly_; }
  void SetClearDepthOnly(bool on) { clearDepthOnly_ = on; }

  // The viewport in screen pixels, and its width over its height.
  Rect pixelRect() const;
  float aspect() const;
  // Half the world width it shows.
  float orthographicWidth() const { return orthographicSize_ * aspect(); }

  // Screen point (pixels; z = distance in front of the camera) to world and back.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
  }
  Vector3 WorldToViewportPoint(Vector3 world) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world));
  }
  // Whether the camera shows objects of this layer.
  bool ShowsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ & (1 << layer)) != 0; }

  // The first active, enabled camera tagged "MainCamera"; null when none.
  static Camera* main();
  // Active, enabled cameras in drawing order (depth, then the order they were enabled).
  static std::vector<Camera*> allCameras();
  // The active, enabled camera on an object of that name; null when none.
  static Camera* Find(std::string_view objectName);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5;
  float depth_ = 0;
  Rect rect_{0, 0, 1, 1};
  int cullingMask_ = -1;
  Color backgroundColor_{0, 0, 0, 1};
  bool clearDepthOnly_ = false;
};

}  // namespace engine
