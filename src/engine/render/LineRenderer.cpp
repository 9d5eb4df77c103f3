/*
 * Keeps a line's points and returns them in world space, whichever space they were set in.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

namespace engine {

// A negative count becomes 0 first; cast to size_t as it is, it would ask for an enormous vector.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3{};
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions_;
  std::vector<Vector3> out;
  out.reserve(positions_.size());
  for (const Vector3& p : positions_) out.push_back(transform()->TransformPoint(p));
  return out;
}

}  // namespace engine
