// Draws one frame of the retained model with an SDL renderer, in the draw list's order:
// for each camera its background (unless it clears depth only), then its sprites and camera
// canvases inside its viewport; then the overlay canvases. Graphics draw their meshes (images,
// sliced images, raw images, tinted rectangles) with the canvas groups' alpha; texts draw
// their glyphs from the same font file with FreeType at the scale they appear, placed on the
// layout's glyph boxes, so what is measured headless is what is drawn. Masks above a graphic
// clip it to their rectangles.
//
// Textures are made from the decoded pictures on first use and kept while their picture
// lives; glyphs are kept per font, character and pixel size.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Camera;
class SpriteRenderer;
class WorldRenderer;
class ParticleSystem;
class LineRenderer;
class TextMesh;
namespace ui {
class Graphic;
class Text;
class RectTransform;
struct TextLayout;
struct UIVertex;
}  // namespace ui

class SdlDrawer {
 public:
  explicit SdlDrawer(SDL_Renderer* renderer);
  ~SdlDrawer();
  SdlDrawer(const SdlDrawer&) = delete;
  SdlDrawer& operator=(const SdlDrawer&) = delete;

  // Draws the current host's scenes onto the renderer's output of that pixel size.
  void DrawFrame(int pixelWidth, int pixelHeight);
  // Geometry submissions of the last frame drawn (sprites of one texture next to each other in
  // the draw order under the same clip go in one).
  int lastDrawCalls() const { return lastDrawCalls_; }
  // Sprites drawn in the last frame (each was one submission before they were batched).
  int lastSprites() const { return lastSprites_; }

 private:
  struct ClipBox {
    float x0, y0, x1, y1;  // engine screen pixels
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const ClipBox&) const = default;
  };
  struct Glyph;
  struct FontFace;

  SDL_Texture* TextureOf(const TexturePtr& texture);
  // Adds the sprite to the batch being gathered (a new one when its texture or clip differs).
  void DrawSprite(SpriteRenderer& sprite, const Camera& camera, const ClipBox& box);
  // Submits the gathered sprites; everything else drawn calls it first, keeping the order.
  void FlushSprites();
  void Geometry(SDL_Texture* tex, const SDL_Vertex* verts, int count, const int* indices, int indexCount);
  void DrawGraphic(ui::Graphic& graphic, const Camera* camera);
  void DrawText(ui::Text& text, const Camera* camera, Color tint);
  // The glyphs of a layout: `quads` are the layout's quads (or a mesh effect's copies of them),
  // `toWorld` maps a layout point into the world; `tint` multiplies every glyph's colour.
  void DrawGlyphs(const ui::TextLayout& layout, const std::vector<ui::UIVertex>& quads,
                  const std::string& fontName, const std::string& text,
                  const std::function<Vector3(Vector3)>& toWorld, const Camera* camera, Color tint);
  // Particles, lines and text meshes (SdlWorldDrawer.cpp).
  void DrawWorld(WorldRenderer& renderer, const Camera& camera);
  void DrawParticles(ParticleSystem& particles, const Camera& camera);
  void DrawLine(LineRenderer& line, const Camera& camera);
  void DrawTextMesh(TextMesh& text, const Camera& camera);
  const Glyph* GlyphOf(const std::string& fontName, char32_t cp, int pixelSize);
  FontFace* FaceOf(const std::string& fontName);
  bool ApplyClip(const ClipBox& box);
  ClipBox CameraBox(const Camera* camera) const;
  Vector2 ToSdl(Vector2 screen) const { return {screen.x, static_cast<float>(height_) - screen.y}; }
  void PruneTextures();

  SDL_Renderer* renderer_;
  bool software_ = false;  // large textured triangles are cut for it
  int width_ = 0, height_ = 0;
  struct TextureEntry {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* texture = nullptr;
  };
  std::map<const Texture*, TextureEntry> textures_;
  std::map<std::tuple<std::string, char32_t, int>, std::unique_ptr<Glyph>> glyphs_;
  std::map<std::string, std::unique_ptr<FontFace>> faces_;
  int frames_ = 0;
  SDL_Texture* batchTexture_ = nullptr;
  ClipBox batchBox_{};
  std::vector<SDL_Vertex> batchVerts_;
  std::vector<int> batchIndices_;
  int drawCalls_ = 0, lastDrawCalls_ = 0;
  int sprites_ = 0, lastSprites_ = 0;
};

}  // namespace engine
