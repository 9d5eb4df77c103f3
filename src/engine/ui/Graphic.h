// Graphics: the UI components that have a mesh (images, raw images, texts) and are hit by
// pointer raycasts. A graphic's mesh is built on request (BuildMesh) from its rectangle:
// the graphic fills a VertexHelper (4 vertices per quad, 2 triangles per quad), then every
// enabled mesh modifier on its object runs on it in component order. Nothing is drawn here;
// the window backend asks for the mesh of each item of the draw list.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  // Channels are clamped to 0..1 and rounded to the nearest step.
  static Color32 FromColor(Color c);
  Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  bool operator==(const Color32&) const = default;
};

struct UIVertex {
  Vector3 position;
  Color32 color;
  Vector2 uv0;
};

// The vertices and triangles of a mesh being built. The "stream" form lists each triangle's
// three vertices (6 stream vertices per quad: 0 1 2 2 3 0).
class VertexHelper {
 public:
  int currentVertCount() const { return static_cast<int>(verts_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void Clear() {
    verts_.clear();
    indices_.clear();
  }
  void AddVert(const UIVertex& v) { verts_.push_back(v); }
  void AddVert(Vector3 position, Color32 color, Vector2 uv) { verts_.push_back({position, color, uv}); }
  void AddTriangle(int a, int b, int c);
  // Four vertices (clockwise from the bottom left or as given) and their two triangles.
  void AddUIVertexQuad(const UIVertex quad[4]);
  // Out-of-range indices are ignored.
  void PopulateUIVertex(UIVertex& v, int i) const;
  void SetUIVertex(const UIVertex& v, int i);
  // Every triangle's vertices in order.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;
  // Replaces the mesh by a stream (each stream vertex becomes a vertex).
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

  const std::vector<UIVertex>& vertices() const { return verts_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> verts_;
  std::vector<int> indices_;
};

// Layout sizes a component reports (a negative value: no opinion).
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float minWidth() { return 0; }
  virtual float minHeight() { return 0; }
  virtual float preferredWidth() { return -1; }
  virtual float preferredHeight() { return -1; }
  virtual float flexibleWidth() { return -1; }
  virtual float flexibleHeight() { return -1; }
};

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  virtual void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  // The extra alpha of a cross-fade (a toggle's checkmark), 1 by default.
  float rendererAlpha() const { return rendererAlpha_; }
  void SetRendererAlpha(float a) { rendererAlpha_ = a; }
  // The colour a control's state puts on the graphic (its colour tint; white: none). It
  // multiplies the drawn colour and alpha and leaves `color` as the template gave it.
  Color rendererColor() const { return rendererColor_; }
  void SetRendererColor(Color c) { rendererColor_ = c; }

  RectTransform* rectTransform() const;
  // The nearest enabled canvas at or above the object.
  Canvas* canvas() const;
  // Alpha for drawing: colour alpha x renderer alpha x renderer colour alpha x canvas groups.
  float finalAlpha() const;

  // Whether a screen point inside the rectangle counts as a hit (a graphic may refine it);
  // masks and canvas groups are applied by the event system.
  virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera);

  // The mesh now, modifiers applied.
  VertexHelper BuildMesh();
  // The texture the mesh samples (null: plain colour).
  virtual TexturePtr mainTexture() const { return nullptr; }

 protected:
  friend class Text;
  void Awake() override;
  // The graphic's own vertices: by default one quad over the rectangle in the colour.
  virtual void OnPopulateMesh(VertexHelper& vh);

  Color color_ = Color::white();
  bool raycastTarget_ = true;
  float rendererAlpha_ = 1;
  Color rendererColor_ = Color::white();
};

// A component that changes the meshes of the graphic on its object (gradients, spacing).
class BaseMeshEffect : public Component {
 public:
  Graphic* graphic() const { return GetComponent<Graphic>(); }
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple = 0, Sliced = 1 };

  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool on) { fillCenter_ = on; }
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  TexturePtr mainTexture() const override { return sprite_ ? sprite_->texture : nullptr; }
  float preferredWidth() override { return sprite_ ? sprite_->rect.width : 0; }
  float preferredHeight() override { return sprite_ ? sprite_->rect.height : 0; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  SpritePtr sprite_;
  Type type_ = Type::Simple;
  bool fillCenter_ = true;
};

class RawImage : public Graphic {
 public:
  const TexturePtr& texture() const { return texture_; }
  void SetTexture(TexturePtr t) { texture_ = std::move(t); }
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r) { uvRect_ = r; }
  TexturePtr mainTexture() const override { return texture_; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  TexturePtr texture_;
  Rect uvRect_{0, 0, 1, 1};
};

// Clips the graphics below it (and their hit tests) to its rectangle. A Mask needs a graphic
// on its object (whose own drawing showMaskGraphic decides); a RectMask2D needs none.
class RectMask2D : public Component {
 public:
  // Whether the screen point lies inside the clip rectangle.
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;
};

class Mask : public Component {
 public:
  bool showMaskGraphic = true;
  // A mask without a live graphic clips nothing.
  bool MaskEnabled() const;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;
};

}  // namespace engine::ui
