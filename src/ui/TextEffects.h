// Mesh effects of the panels' graphics: letter spacing of a text and colour gradients.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

// Moves every character of a text right by its index times the spacing.
class TextSpace : public engine::ui::BaseMeshEffect {
 public:
  float _textSpacing = 1;
  void ModifyMesh(engine::ui::VertexHelper& vh) override;
};

// A vertical gradient from bottomColor (lowest vertex) to topColor (highest vertex).
class Gradient : public engine::ui::BaseMeshEffect {
 public:
  engine::ui::Color32 topColor{255, 255, 255, 255};
  engine::ui::Color32 bottomColor{0, 0, 0, 255};
  void setTopColor(engine::Color c) { topColor = engine::ui::Color32::FromColor(c); }
  void setBottomColor(engine::Color c) { bottomColor = engine::ui::Color32::FromColor(c); }
  void ModifyMesh(engine::ui::VertexHelper& vh) override;
};

// Colour keys over 0..1; the colour between two keys is their linear mix, outside the keys
// the nearest key's colour.
struct ColorGradient {
  struct Key {
    engine::Color color;
    float time = 0;
  };
  std::vector<Key> colorKeys{{engine::Color{0, 0, 0, 1}, 0}, {engine::Color{1, 1, 1, 1}, 1}};
  engine::Color Evaluate(float t) const;
};

class Gradient_V2 : public engine::ui::BaseMeshEffect {
 public:
  enum class Typeg { Horizontal = 0, Vertical = 1 };
  enum class Blend { Override = 0, Add = 1, Multiply = 2 };

  Typeg GradientType() const { return _gradientType; }
  void SetGradientType(Typeg t) { _gradientType = t; }
  Blend BlendMode() const { return _blendMode; }
  void SetBlendMode(Blend b) { _blendMode = b; }
  float Offset() const { return _offset; }
  void SetOffset(float o) { _offset = o; }
  const ColorGradient& EffectGradient() const { return _effectGradient; }
  void SetEffectGradient(ColorGradient g) { _effectGradient = std::move(g); }

  void ModifyMesh(engine::ui::VertexHelper& vh) override;

  Typeg _gradientType = Typeg::Horizontal;
  Blend _blendMode = Blend::Multiply;
  float _offset = 0;
  ColorGradient _effectGradient;
};
