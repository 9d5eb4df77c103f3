/*
 * Computes the world rectangle a sprite covers from its size, scale, pivot and flips.
 */
#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

Rect SpriteRenderer::bounds() const {
  if (!sprite_) return {};
  Vector3 scale = transform()->lossyScale();
  Vector2 size = sprite_->worldSize();
  float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
  // A flip mirrors the pivot: 0.25 becomes 0.75, so a sprite 4 wide at x = 10 starts at 7 instead
  // of 9.
  float px = flipX_ ? 1 - sprite_->pivot.x : sprite_->pivot.x;
  float py = flipY_ ? 1 - sprite_->pivot.y : sprite_->pivot.y;
  Vector3 pos = transform()->position();
  return {pos.x - w * px, pos.y - h * py, w, h};
}

}  // namespace engine
