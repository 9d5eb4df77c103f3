#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

#include "engine/core/Console.h"
#include "engine/io/Resources.h"

namespace engine::ui {

namespace {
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

struct Font::FaceHolder {
  FT_Face face = nullptr;
  ~FaceHolder() {
    if (face) FT_Done_Face(face);
  }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& filePath, std::string name) {
  FT_Library lib = Library();
  if (!lib) {
    Console::Error("font: FreeType could not start");
    return nullptr;
  }
  auto holder = std::make_unique<FaceHolder>();
  if (FT_New_Face(lib, filePath.c_str(), 0, &holder->face) != 0 || !holder->face) {
    holder->face = nullptr;
    Console::Error("font: cannot read " + filePath);
    return nullptr;
  }
  if (!FT_IS_SCALABLE(holder->face)) {
    Console::Error("font: not a scalable font: " + filePath);
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  FT_Face face = holder->face;
  f->unitsPerEm_ = face->units_per_EM > 0 ? static_cast<float>(face->units_per_EM) : 1.f;
  f->ascender_ = static_cast<float>(face->ascender);
  f->descender_ = static_cast<float>(-face->descender);
  f->height_ = static_cast<float>(face->height);
  f->face_ = std::move(holder);
  f->name_ = name.empty() ? filePath : std::move(name);
  return f;
}

std::shared_ptr<Font> Font::Load(std::string_view resourcePath) {
  auto& cache = FontCache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::string file = Resources::FindFile(resourcePath, {".ttf", ".otf"});
  if (file.empty() && Resources::IsSafePath(resourcePath)) {
    // The DejaVu family is the client's own font; use the system copy when assets/ has none.
    std::string_view base = resourcePath.substr(resourcePath.find_last_of('/') + 1);
    if (base.rfind("DejaVu", 0) == 0 && base.find_first_of("\\.") == std::string_view::npos) {
      std::string candidate = std::string(kSystemDir) + "/" + std::string(base) + ".ttf";
      if (ReadWholeFile(candidate)) file = candidate;
    }
  }
  if (file.empty()) return nullptr;
  auto f = LoadFile(file, std::string(resourcePath));
  if (f) cache.emplace(std::string(resourcePath), f);
  return f;
}

std::shared_ptr<Font> Font::Default() { return Load(kDefaultPath); }

bool Font::HasCharacter(char32_t cp) const {
  return face_ && FT_Get_Char_Index(face_->face, static_cast<FT_ULong>(cp)) != 0;
}

const Font::Raw& Font::RawGlyph(char32_t cp) {
  if (auto it = cache_.find(cp); it != cache_.end()) return it->second;
  Raw raw{0, 0, 0, 0, 0, true};
  FT_Face face = face_->face;
  FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(cp));
  raw.missing = index == 0;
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
