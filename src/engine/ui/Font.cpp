/*
 * Opens scalable fonts through FreeType, keeps them in a process-wide cache and measures
 * characters at a pixel size. Load tries the cache, then hands the resource's bytes to
 * FromFontFile, which opens the face and caches the font. Glyph scales what RawGlyph returns:
 * metrics in font units, read once per character and kept in the font, borrowed from the fallback
 * font when the face lacks the character. Nothing here is locked, so calls must stay on one
 * thread.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

#include "engine/core/Console.h"
#include "engine/io/Resources.h"

namespace engine::ui {

namespace {
// A failed start is remembered as null and not tried again. The library is not released, so faces
// closed at exit still have it.
FT_Library Library() {
  // One library for the process; fonts are used on the main thread only.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::map<std::string, std::shared_ptr<Font>, std::less<>>& FontCache() {
  static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
  return cache;
}
}  // namespace

// Closes the face on each way out, including the early return in FromFontFile for a font that is
// not scalable.
struct Font::FaceHolder {
  FT_Face face = nullptr;
  ~FaceHolder() {
    if (face) FT_Done_Face(face);
  }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::FromFontFile(std::shared_ptr<const FontFile> file) {
  if (!file || file->bytes.empty()) return nullptr;
  const std::string key = file->resourcePath.empty() ? file->filePath : file->resourcePath;
  auto& cache = FontCache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  FT_Library lib = Library();
  if (!lib) {
    Console::Error("font: FreeType could not start");
    return nullptr;
  }
  auto holder = std::make_unique<FaceHolder>();
  // FreeType reads these bytes in place and does not copy them, so the font must hold the file for
  // as long as its face.
  if (FT_New_Memory_Face(lib, file->bytes.data(), static_cast<FT_Long>(file->bytes.size()), 0,
                         &holder->face) != 0 ||
      !holder->face || !FT_IS_SCALABLE(holder->face)) {
    Console::Error("font " + key + ": not a scalable font");
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  FT_Face face = holder->face;
  f->unitsPerEm_ = face->units_per_EM > 0 ? static_cast<float>(face->units_per_EM) : 1.f;
  f->ascender_ = static_cast<float>(face->ascender);
  f->descender_ = static_cast<float>(-face->descender);
  f->height_ = static_cast<float>(face->height);
  f->file_ = std::move(file);
  f->face_ = std::move(holder);
  f->name_ = key;
  cache.emplace(key, f);
  return f;
}

std::shared_ptr<Font> Font::Load(std::string_view resourcePath) {
  auto& cache = FontCache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  // A failed load leaves no cache entry, so the next call tries again.
  return FromFontFile(Resources::LoadFont(resourcePath));
}

std::shared_ptr<Font> Font::Default() { return Load(kDefaultPath); }

std::shared_ptr<Font> Font::Fallback() {
  // Looked up once: a machine without it should not search the font folders for every glyph.
  static const std::shared_ptr<Font> fallback = Load(kFallbackPath);
  return fallback;
}

bool Font::HasCharacter(char32_t cp) const {
  return face_ && FT_Get_Char_Index(face_->face, static_cast<FT_ULong>(cp)) != 0;
}

// The returned reference survives later insertions, because unordered_map does not move its
// elements when it grows.
const Font::Raw& Font::RawGlyph(char32_t cp) {
  if (auto it = cache_.find(cp); it != cache_.end()) return it->second;
  Raw raw{0, 0, 0, 0, 0, true};
  FT_Face face = face_->face;
  FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(cp));
  raw.missing = index == 0;
  if (raw.missing) {
    std::shared_ptr<Font> fallback = Fallback();
    // HasCharacter comes first, so the nested RawGlyph call finds the glyph in the fallback's own
    // face and goes no deeper.
    if (fallback && fallback.get() != this && fallback->HasCharacter(cp)) {
      // Its metrics, in this font's units, so the caller's scale applies unchanged.
      const Raw& other = fallback->RawGlyph(cp);
      // With 2048 units per em here and 1000 in the fallback, k is 2.048 and an advance of 500
      // becomes 1024.
      const float k = unitsPerEm_ / fallback->unitsPerEm_;
      raw = {other.advance * k, other.bearingX * k, other.bearingY * k,
             other.width * k,   other.height * k,   false};
      return cache_.emplace(cp, raw).first->second;
    }
  }
  // A missing wide character gets an invented box; a missing narrow one goes on with index 0,
  // which loads the font's own missing-glyph shape. If loading fails, zero metrics are cached.
  if (raw.missing && IsWide(cp)) {
    raw.advance = unitsPerEm_;
    raw.bearingX = unitsPerEm_ * 0.05f;
    raw.bearingY = ascender_ * 0.8f;
    raw.width = unitsPerEm_ * 0.9f;
    raw.height = ascender_ * 0.8f;
  } else if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    raw.advance = static_cast<float>(m.horiAdvance);
    raw.bearingX = static_cast<float>(m.horiBearingX);
    raw.bearingY = static_cast<float>(m.horiBearingY);
    raw.width = static_cast<float>(m.width);
    raw.height = static_cast<float>(m.height);
  }
  return cache_.emplace(cp, raw).first->second;
}

GlyphMetrics Font::Glyph(char32_t cp, float size) {
  if (!face_) return {};
  const Raw& r = RawGlyph(cp);
  float k = size / unitsPerEm_;
  return {r.advance * k, r.bearingX * k, r.bearingY * k, r.width * k, r.height * k, r.missing};
}

float Font::Ascent(float size) const { return ascender_ * size / unitsPerEm_; }
float Font::Descent(float size) const { return descender_ * size / unitsPerEm_; }
float Font::LineHeight(float size) const { return height_ * size / unitsPerEm_; }

}  // namespace engine::ui
