// A line through a list of points: a strip of `startWidth` to `endWidth` world units across,
// coloured from `startColor` to `endColor` along its length. Points are world positions, or
// local to the object's transform when useWorldSpace is off.
#pragma once

#include <vector>

#include "engine/render/WorldRenderer.h"

namespace engine {

class LineRenderer : public WorldRenderer {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void SetPositionCount(int count);
  // Out of range is ignored.
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& positions() const { return positions_; }
  // The points in world space.
  std::vector<Vector3> WorldPositions() const;

  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::white(), endColor = Color::white();
  bool useWorldSpace = true;
  void SetWidth(float w) { startWidth = endWidth = w; }
  void SetColor(Color c) { startColor = endColor = c; }

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
