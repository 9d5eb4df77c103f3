/*
 * Paints one frame from the UI draw list: first each camera with its background and its items,
 * then the items that have no camera. World points become screen pixels counted from the bottom
 * left, and are flipped just before they reach SDL. Consecutive sprites with the same texture and
 * clip box gather in one batch, which has to be flushed before anything else draws or the clip
 * changes. Text does not use its mesh's texture: each glyph is rasterised at its size on screen
 * and fitted into the box the layout gave it. Textures, font faces and glyphs are cached across
 * frames.
 */
#include "engine/backend/sdl/SdlDrawer.h"

#include "engine/backend/sdl/SdlGeometry.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

namespace {
// Larger text is drawn from a bitmap of this size and stretched, which bounds the memory one glyph
// can take.
constexpr int kMaxGlyphPixels = 512;
// When the cache reaches this count it is emptied as a whole; glyphs still in use are rasterised
// again on demand.
constexpr size_t kMaxGlyphs = 4096;
constexpr int kPruneEveryFrames = 300;

SDL_Color ToSdlColor(ui::Color32 c, float alpha) {
  float a = std::clamp(static_cast<float>(c.a) * alpha, 0.f, 255.f);
  return {c.r, c.g, c.b, static_cast<Uint8>(std::lround(a))};
}

// A vertex colour times a tint, channel by channel.
SDL_Color ToSdlColor(ui::Color32 c, Color tint) {
  // Clamping comes before the conversion to a byte, so a tint above 1 saturates instead of
  // wrapping: 200 times 1.5 gives 255, not 44.
  auto scaled = [](std::uint8_t v, float k) {
    return static_cast<Uint8>(std::lround(std::clamp(static_cast<float>(v) * k, 0.f, 255.f)));
  };
  return {scaled(c.r, tint.r), scaled(c.g, tint.g), scaled(c.b, tint.b), scaled(c.a, tint.a)};
}

// Without a camera the world position is already in screen pixels and is used as it is.
Vector3 ToScreen(const Camera* camera, Vector3 world) {
  return camera ? camera->WorldToScreenPoint(world) : world;
}
}  // namespace

// One rasterised character at one pixel size. The whole-pixel fields describe the bitmap, the
// float fields the exact outline; DrawGlyphs uses the difference between them to place the bitmap.
struct SdlDrawer::Glyph {
  SDL_Texture* texture = nullptr;  // null for an empty bitmap (a space)
  int width = 0, height = 0;       // bitmap pixels
  int left = 0, top = 0;           // bitmap corner from the pen, y up
  float bearingX = 0, bearingY = 0, outlineWidth = 0, outlineHeight = 0;
  ~Glyph() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

struct SdlDrawer::FontFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<std::uint8_t> bytes;  // the face reads from them
  ~FontFace() {
    // The face has to go before its library. The bytes are a member, so they outlive this
    // destructor body and the face with it.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

SdlDrawer::SdlDrawer(SDL_Renderer* renderer) : renderer_(renderer) {
  // Every Geometry call passes this flag on, so it is worked out once here.
  SDL_RendererInfo info{};
  software_ =
      renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlDrawer::~SdlDrawer() {
  // Glyph textures free themselves through their own destructors. Both kinds need the renderer to
  // be alive still.
  for (auto& [key, entry] : textures_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

void SdlDrawer::PruneTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // The entry holds only a weak owner, so the cache does not keep an engine texture alive; its
    // SDL copy goes at the first prune after the owner is gone.
    if (it->second.owner.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Finds or uploads the SDL copy of an engine texture. The pixels are uploaded on first use, and a
// picture changed later is not uploaded again while the texture lives. Null stands both for no
// texture and for one that cannot be drawn, so a caller that must tell them apart checks its
// argument too.
SDL_Texture* SdlDrawer::TextureOf(const TexturePtr& texture) {
  if (!texture) return nullptr;
  auto it = textures_.find(texture.get());
  if (it != textures_.end()) {
    if (!it->second.owner.expired()) return it->second.texture;
    // The address was reused by a new texture.
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
  }
  // The texture's own picture comes first; only without one is the resource at its path loaded.
  std::shared_ptr<const Picture> picture = texture->picture;
  if (!picture && !texture->path.empty())
    if (auto asset = Resources::Load<TextureAsset>(texture->path); asset && asset->texture)
      picture = asset->texture->picture;
  SDL_Texture* made = nullptr;
  // SDL reads width times height times 4 bytes from the buffer, so a picture of another size is
  // refused. A 64x32 picture must hold exactly 8192 bytes.
  if (picture && picture->width > 0 && picture->height > 0 &&
      picture->rgba.size() ==
          static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 4) {
    made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture->width,
                             picture->height);
    if (made) {
      SDL_UpdateTexture(made, nullptr, picture->rgba.data(), picture->width * 4);
      SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    } else {
      Console::Warning(fmt::format("window: texture {} ({}x{}): {}", texture->path, picture->width,
                                   picture->height, SDL_GetError()));
    }
  } else {
    Console::Warning(fmt::format("window: texture {} has no picture to draw", texture->path));
  }
  // Kept even when it failed, so the warning is written once per texture.
  textures_[texture.get()] = TextureEntry{texture, made};
  return made;
}

// Opens a font once per name, trying the resources first and then a plain file of that name. The
// name goes to the resources only when it passes their path check.
SdlDrawer::FontFace* SdlDrawer::FaceOf(const std::string& fontName) {
  auto it = faces_.find(fontName);
  if (it != faces_.end()) return it->second.get();
  auto face = std::make_unique<FontFace>();
  if (Resources::IsSafePath(fontName)) {
    if (auto file = Resources::LoadFont(fontName)) face->bytes = file->bytes;
  }
  if (face->bytes.empty())
    if (auto text = ReadWholeFile(fontName)) face->bytes.assign(text->begin(), text->end());
  // The steps run in order and stop at the first failure. The face's destructor then frees
  // whatever did open.
  bool ok = !face->bytes.empty() && FT_Init_FreeType(&face->library) == 0 &&
            FT_New_Memory_Face(face->library, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0,
                               &face->face) == 0;
  if (!ok) {
    Console::Warning("window: font " + fontName + " cannot be opened for drawing");
    face.reset();
  }
  // A font that fails stays null, so it is not tried again every frame.
  return faces_.emplace(fontName, std::move(face)).first->second.get();
}

// Returns the glyph for a character at a pixel size, rasterising it on first use. The result
// belongs to the cache and may be freed by the next call, so draw it before asking for another.
// Null means the font could not be opened; a glyph that fails to load is cached without a texture.
const SdlDrawer::Glyph* SdlDrawer::GlyphOf(const std::string& fontName, char32_t cp, int pixelSize) {
  auto key = std::make_tuple(fontName, cp, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.get();
  FontFace* face = FaceOf(fontName);
  if (!face) return nullptr;
  // A character the font lacks is drawn from the fallback font, as the layout measured it.
  if (FT_Get_Char_Index(face->face, static_cast<FT_ULong>(cp)) == 0)
    if (FontFace* fallback = FaceOf(ui::Font::kFallbackPath);
        fallback && FT_Get_Char_Index(fallback->face, static_cast<FT_ULong>(cp)) != 0)
      face = fallback;
  if (glyphs_.size() >= kMaxGlyphs) glyphs_.clear();
  auto glyph = std::make_unique<Glyph>();
  // Unhinted, as the layout measures.
  if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
      FT_Load_Char(face->face, static_cast<FT_ULong>(cp), FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0) {
    FT_GlyphSlot slot = face->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    glyph->width = static_cast<int>(bm.width);
    glyph->height = static_cast<int>(bm.rows);
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    // FreeType gives these metrics in 64ths of a pixel, so 640 means 10 pixels.
    glyph->bearingX = static_cast<float>(slot->metrics.horiBearingX) / 64.f;
    glyph->bearingY = static_cast<float>(slot->metrics.horiBearingY) / 64.f;
    glyph->outlineWidth = static_cast<float>(slot->metrics.width) / 64.f;
    glyph->outlineHeight = static_cast<float>(slot->metrics.height) / 64.f;
    if (glyph->width > 0 && glyph->height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      std::vector<std::uint8_t> rgba(static_cast<size_t>(glyph->width) * static_cast<size_t>(glyph->height) *
                                     4);
      for (int y = 0; y < glyph->height; ++y)
        for (int x = 0; x < glyph->width; ++x) {
          // Rows are stepped by the bitmap's pitch, which can differ from its width.
          std::uint8_t cov = bm.buffer[y * bm.pitch + x];
          std::uint8_t* p = &rgba[(static_cast<size_t>(y) * glyph->width + x) * 4];
          // The texture is white with the coverage as its alpha, so one glyph serves every text
          // colour through the vertex colours.
          p[0] = p[1] = p[2] = 255;
          p[3] = cov;
        }
      glyph->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         glyph->width, glyph->height);
      if (glyph->texture) {
        SDL_UpdateTexture(glyph->texture, nullptr, rgba.data(), glyph->width * 4);
        SDL_SetTextureBlendMode(glyph->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(glyph->texture, SDL_ScaleModeLinear);
      }
    }
  }
  return glyphs_.emplace(key, std::move(glyph)).first->second.get();
}

// The camera's rectangle cut to the output, or the whole output without a camera. It is the
// starting box for the clips of an item.
SdlDrawer::ClipBox SdlDrawer::CameraBox(const Camera* camera) const {
  if (!camera) return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  Rect r = camera->pixelRect();
  return {std::max(0.f, r.xMin()), std::max(0.f, r.yMin()), std::min(static_cast<float>(width_), r.xMax()),
          std::min(static_cast<float>(height_), r.yMax())};
}

// Sets the renderer's clip from a box counted from the bottom left. False means nothing would be
// visible; the clip is then left as it was and the caller must skip its drawing.
bool SdlDrawer::ApplyClip(const ClipBox& box) {
  if (box.empty()) return false;
  // Rounding goes outwards, so a pixel that is only partly covered is still drawn.
  int x0 = static_cast<int>(std::floor(box.x0)), x1 = static_cast<int>(std::ceil(box.x1));
  int y0 = static_cast<int>(std::floor(box.y0)), y1 = static_cast<int>(std::ceil(box.y1));
  if (x0 <= 0 && y0 <= 0 && x1 >= width_ && y1 >= height_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
  }
  // SDL wants the top edge counted from the top: on a 720 high output, a box from y 100 to 300
  // starts at row 420 and is 200 high.
  SDL_Rect r{x0, height_ - y1, x1 - x0, y1 - y0};
  if (r.w <= 0 || r.h <= 0) return false;
  SDL_RenderSetClipRect(renderer_, &r);
  return true;
}

void SdlDrawer::DrawFrame(int pixelWidth, int pixelHeight) {
  width_ = pixelWidth;
  height_ = pixelHeight;
  if (++frames_ % kPruneEveryFrames == 0) PruneTextures();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The output starts black, which shows wherever no camera paints a background.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);

  std::vector<ui::DrawItem> items = ui::BuildDrawList();
  auto drawItem = [&](const ui::DrawItem& item) {
    ClipBox box = CameraBox(item.camera);
    // Each clip narrows the box further. A rotated clip rectangle counts as the upright box around
    // its four projected corners.
    for (ui::RectTransform* clip : item.clips) {
      if (!clip) continue;
      Vector3 corners[4];
      clip->GetWorldCorners(corners);
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (const Vector3& c : corners) {
        Vector3 s = ToScreen(item.camera, c);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
      }
      // The tighter edge wins on each side: 100 to 500 with 300 to 800 leaves 300 to 500. Clips
      // that do not overlap leave an empty box, which ApplyClip rejects.
      box = {std::max(box.x0, x0), std::max(box.y0, y0), std::min(box.x1, x1), std::min(box.y1, y1)};
    }
    // Sprites return before the flush below, which is what lets neighbouring ones share a batch.
    if (item.kind == ui::DrawItem::Kind::Sprite) {
      if (item.sprite && item.camera) DrawSprite(*item.sprite, *item.camera, box);
      return;
    }
    // Waiting sprites come earlier in the list, so they are drawn before this item to stay beneath
    // it.
    FlushSprites();
    if (!ApplyClip(box)) return;
    // Untextured meshes blend by the renderer's draw mode; textured ones by their texture's.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (item.kind == ui::DrawItem::Kind::World) {
      if (item.world && item.camera) DrawWorld(*item.world, *item.camera);
    } else if (item.graphic) {
      DrawGraphic(*item.graphic, item.camera);
    }
  };

  for (Camera* camera : ui::DrawnCameras()) {
    FlushSprites();
    // The fill covers only the clip just set, so each camera paints its own rectangle. A camera
    // that clears depth only keeps what earlier cameras drew.
    if (!camera->clearDepthOnly() && ApplyClip(CameraBox(camera))) {
      ui::Color32 bg = ui::Color32::FromColor(camera->backgroundColor());
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
      SDL_RenderFillRect(renderer_, nullptr);
    }
    for (const ui::DrawItem& item : items)
      if (item.camera == camera) drawItem(item);
  }
  // Items without a camera come last and so lie over the picture of every camera.
  for (const ui::DrawItem& item : items)
    if (!item.camera) drawItem(item);
  FlushSprites();
  // The counters grow during the frame and are published here, so readers see the totals of the
  // last finished frame.
  lastDrawCalls_ = drawCalls_;
  lastSprites_ = sprites_;
  drawCalls_ = sprites_ = 0;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
}

void SdlDrawer::Geometry(SDL_Texture* tex, const SDL_Vertex* verts, int count, const int* indices,
                         int indexCount) {
  sdlgeometry::RenderGeometry(renderer_, software_, tex, verts, count, indices, indexCount);
  ++drawCalls_;
}

// Draws the waiting sprites in one call and empties the batch; with none waiting it only resets.
// It must run before the clip changes, because the batch relies on the clip set when it began.
void SdlDrawer::FlushSprites() {
  if (!batchVerts_.empty())
    Geometry(batchTexture_, batchVerts_.data(), static_cast<int>(batchVerts_.size()), batchIndices_.data(),
             static_cast<int>(batchIndices_.size()));
  batchVerts_.clear();
  batchIndices_.clear();
  batchTexture_ = nullptr;
}

void SdlDrawer::DrawSprite(SpriteRenderer& renderer, const Camera& camera, const ClipBox& box) {
  const SpritePtr& sprite = renderer.sprite();
  if (!sprite || !sprite->texture) return;
  SDL_Texture* tex = TextureOf(sprite->texture);
  if (!tex) return;
  // A new texture or clip box ends the batch. Three sprites in a row that share both make 12
  // vertices, 18 indices and one draw call.
  if (tex != batchTexture_ || !(box == batchBox_) || batchVerts_.empty()) {
    FlushSprites();
    if (!ApplyClip(box)) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    batchTexture_ = tex;
    batchBox_ = box;
  }
  const Sprite& s = *sprite;
  // A sprite 200 pixels wide at 100 pixels per unit is 2 units wide, and with its pivot at 0.5 it
  // spans -1 to 1. A value of zero or less counts as 100.
  float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.f;
  float w = s.rect.width / ppu, h = s.rect.height / ppu;
  float x0 = -s.pivot.x * w, y0 = -s.pivot.y * h, x1 = x0 + w, y1 = y0 + h;
  float tw = static_cast<float>(std::max(1, s.texture->width)),
        th = static_cast<float>(std::max(1, s.texture->height));
  // Sprite rectangles count from the picture's bottom; SDL's texture rows from its top.
  float u0 = s.rect.xMin() / tw, u1 = s.rect.xMax() / tw;
  // For the lowest 64 rows of a 256 high texture, vTop is 0.75 and vBottom is 1.
  float vTop = 1 - s.rect.yMax() / th, vBottom = 1 - s.rect.yMin() / th;
  // A flip swaps the texture coordinates only: the quad stays in place and the picture mirrors
  // within it.
  if (renderer.flipX()) std::swap(u0, u1);
  if (renderer.flipY()) std::swap(vTop, vBottom);
  SDL_Color color = ToSdlColor(ui::Color32::FromColor(renderer.color()), 1.f);
  const Transform* t = renderer.transform();
  struct Corner {
    float x, y, u, v;
  } corners[4] = {{x0, y0, u0, vBottom}, {x0, y1, u0, vTop}, {x1, y1, u1, vTop}, {x1, y0, u1, vBottom}};
  // Indices count from the batch's start, so this sprite's are moved past the vertices already
  // there. The second sprite uses 4, 5, 6 and 6, 7, 4.
  const int base = static_cast<int>(batchVerts_.size());
  for (int i = 0; i < 4; ++i) {
    Vector3 screen = camera.WorldToScreenPoint(t->TransformPoint({corners[i].x, corners[i].y, 0}));
    Vector2 p = ToSdl({screen.x, screen.y});
    batchVerts_.push_back({{p.x, p.y}, color, {corners[i].u, corners[i].v}});
  }
  for (int i : {0, 1, 2, 2, 3, 0}) batchIndices_.push_back(base + i);
  ++sprites_;
}

void SdlDrawer::DrawGraphic(ui::Graphic& graphic, const Camera* camera) {
  // The state tint of a control (a disabled button's grey) multiplies the graphic's own colours.
  Color tint = graphic.rendererColor();
  // The graphic's own alpha and that of its canvas groups multiply, so a fully faded group hides
  // everything under it, and such graphics are skipped before any mesh is built.
  tint.a *= graphic.rendererAlpha() * ui::CanvasGroup::GroupAlpha(graphic.gameObject());
  if (tint.a <= 0) return;
  // Text takes its own path, because its glyphs are rasterised here rather than read from the
  // graphic's texture.
  if (auto* text = dynamic_cast<ui::Text*>(&graphic)) {
    DrawText(*text, camera, tint);
    return;
  }
  TexturePtr texture = graphic.mainTexture();
  SDL_Texture* tex = TextureOf(texture);
  if (texture && !tex) return;  // a picture that cannot be drawn: nothing rather than a blank box
  ui::VertexHelper vh = graphic.BuildMesh();
  if (vh.currentIndexCount() == 0) return;
  const Transform* t = graphic.transform();
  std::vector<SDL_Vertex> verts;
  verts.reserve(vh.vertices().size());
  for (const ui::UIVertex& v : vh.vertices()) {
    Vector3 screen = ToScreen(camera, t->TransformPoint(v.position));
    Vector2 p = ToSdl({screen.x, screen.y});
    // UI texture coordinates count from the bottom, SDL's from the top, hence the flip of v.
    verts.push_back({{p.x, p.y}, ToSdlColor(v.color, tint), {v.uv0.x, 1 - v.uv0.y}});
  }
  Geometry(tex, verts.data(), static_cast<int>(verts.size()), vh.indices().data(),
                     vh.currentIndexCount());
}

void SdlDrawer::DrawText(ui::Text& text, const Camera* camera, Color tint) {
  // The glyphs drawn are those of the shown string (a link text shows its links by name).
  const std::string shown = text.shownText();
  const ui::TextLayout& layout = text.shownLayout();
  std::shared_ptr<ui::Font> font = text.activeFont();
  if (!font || layout.fontSizeUsed <= 0 || layout.vertices.empty()) return;
  const size_t baseQuads = layout.vertices.size() / 4;
  if (baseQuads == 0) return;
  // Mesh effects (shadows, outlines) add copies of the glyph quads; draw those too when the
  // mesh still has that shape, else the plain layout.
  ui::VertexHelper vh = text.BuildMesh();
  // This may point into `vh`, so the mesh has to live until DrawGlyphs returns.
  const std::vector<ui::UIVertex>* quads = &layout.vertices;
  // Ten glyphs with one shadow give 20 quads, a multiple of 10, so the mesh is used; 15 quads
  // would fall back to the layout. An empty mesh passes as well, and then nothing is drawn.
  if (vh.vertices().size() % 4 == 0 && (vh.vertices().size() / 4) % baseQuads == 0) quads = &vh.vertices();
  const Transform* t = text.transform();
  DrawGlyphs(
      layout, *quads, font->name(), shown, [t](Vector3 p) { return t->TransformPoint(p); }, camera, tint);
}

// Draws one glyph for each quad. The quads give place and colour; the characters come from the
// text, matched by position, so the layout must hold one quad for each UTF-16 unit, in the same
// order.
void SdlDrawer::DrawGlyphs(const ui::TextLayout& layout, const std::vector<ui::UIVertex>& glyphQuads,
                           const std::string& fontName, const std::string& text,
                           const std::function<Vector3(Vector3)>& toWorld, const Camera* camera, Color tint) {
  const size_t baseQuads = layout.vertices.size() / 4;
  if (baseQuads == 0 || layout.fontSizeUsed <= 0) return;
  const std::vector<ui::UIVertex>* quads = &glyphQuads;
  std::u16string units = ui::Utf8ToUtf16(text);
  const float fontSize = static_cast<float>(layout.fontSizeUsed);

  for (size_t q = 0; q + 3 < quads->size(); q += 4) {
    // Copies made by effects repeat the base order: with 10 base quads, quad 13 shows unit 3
    // again.
    size_t unit = (q / 4) % baseQuads;
    if (unit >= units.size()) continue;
    char32_t cp = units[unit];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (unit + 1 >= units.size()) continue;
      char32_t lo = units[unit + 1];
      if (lo < 0xDC00 || lo > 0xDFFF) continue;
      // Joins a surrogate pair into one character: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
    }
    const ui::UIVertex* v = &(*quads)[q];  // top left, top right, bottom right, bottom left
    float minX = std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float maxX = std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float minY = std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    float maxY = std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    float quadW = maxX - minX, quadH = maxY - minY;
    // Characters without a visible box have nothing to draw, and the divisions below need a size
    // above zero.
    if (quadW <= 0 || quadH <= 0) continue;
    float z = v[0].position.z;
    Vector3 s0 = ToScreen(camera, toWorld({minX, maxY, z}));
    Vector3 s1 = ToScreen(camera, toWorld({maxX, maxY, z}));
    // Screen pixels per layout unit, measured along the top edge, so a rotated text keeps its
    // scale. Font size 24 at scale 1.5 is rasterised at 36 pixels.
    float scale = std::hypot(s1.x - s0.x, s1.y - s0.y) / quadW;
    int pixelSize = static_cast<int>(std::lround(fontSize * scale));
    if (pixelSize < 1) continue;
    pixelSize = std::min(pixelSize, kMaxGlyphPixels);
    const Glyph* g = GlyphOf(fontName, cp, pixelSize);
    if (!g || !g->texture) continue;
    // Layout units per bitmap pixel, taken from the box the layout gave this glyph.
    float nominal = fontSize / static_cast<float>(pixelSize);
    // A box 10 units wide over an outline of 15 pixels gives 0.667 units per pixel. An outline of
    // half a pixel or less would make this ratio meaningless, so the plain font scale is used.
    float kx = g->outlineWidth > 0.5f ? quadW / g->outlineWidth : nominal;
    float ky = g->outlineHeight > 0.5f ? quadH / g->outlineHeight : nominal;
    // The bitmap starts on a whole pixel and the outline need not. With left 1 and bearing 1.25,
    // the bitmap is moved a quarter pixel to the left, so the outline inside it lands on the
    // layout's box.
    float left = minX + (static_cast<float>(g->left) - g->bearingX) * kx;
    float top = maxY + (static_cast<float>(g->top) - g->bearingY) * ky;
    float right = left + static_cast<float>(g->width) * kx;
    float bottom = top - static_cast<float>(g->height) * ky;
    SDL_Color color = ToSdlColor(v[0].color, tint);
    struct Corner {
      // The glyph's rows were uploaded from the top down, so v is 0 at the top and needs no flip.
      float x, y, u, v;
    } corners[4] = {{left, top, 0, 0}, {right, top, 1, 0}, {right, bottom, 1, 1}, {left, bottom, 0, 1}};
    SDL_Vertex verts[4];
    for (int i = 0; i < 4; ++i) {
      Vector3 screen = ToScreen(camera, toWorld({corners[i].x, corners[i].y, z}));
      Vector2 p = ToSdl({screen.x, screen.y});
      verts[i] = {{p.x, p.y}, color, {corners[i].u, corners[i].v}};
    }
    const int indices[6] = {0, 1, 2, 2, 3, 0};
    // Each glyph has its own texture, so each one costs a draw call.
    Geometry(g->texture, verts, 4, indices, 6);
  }
}

}  // namespace engine
