// World-space renderers: a sorting layer by name and an order inside it decide what draws
// on top (layer value first, then order, then the order the renderers were made in).
// Nothing is drawn here; the window backend walks the draw list (ui/DrawList.h).
#pragma once

#include <string>

#include "engine/core/Transform.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"

namespace engine {

class Renderer : public Component {
 public:
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  // An unknown name is kept (and reads back) but sorts as "Default".
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName_); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
};

class SpriteRenderer : public Renderer {
 public:
  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool on) { flipX_ = on; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool on) { flipY_ = on; }

  // The world rectangle the sprite covers (rotation ignored); empty without a sprite.
  Rect bounds() const;

 private:
  SpritePtr sprite_;
  Color color_ = Color::white();
  bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
