// Fonts for text metrics, read with FreeType. Metrics are taken from the outlines without
// hinting, so every size measures the same headless and in a window.
//
// Font resources are addressed like other resources ("Fonts/DejaVuSans"): a .ttf or .otf
// under assets/, else the system's copy (engine::Resources::LoadFont); the client's font,
// DejaVu Sans, comes from fonts-dejavu-core. The default font is DejaVu Sans.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class FontFile;
}

namespace engine::ui {

struct GlyphMetrics {
  float advance = 0;   // pen advance
  float bearingX = 0;  // left edge from the pen
  float bearingY = 0;  // top edge above the baseline
  float width = 0, height = 0;
  bool missing = false;  // the font has no glyph for the character
};

class Font {
 public:
  static constexpr const char* kDefaultPath = "Fonts/DejaVuSans";
  // Characters a font lacks (the Chinese texts, above all) are measured and drawn from this
  // one, when the machine has it (fonts-wqy-microhei).
  static constexpr const char* kFallbackPath = "Fonts/wqy-microhei";

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A loaded font file; null (and an error line) when its bytes are no font. Faces are kept
  // per resource path, so every text of one font shares one face.
  static std::shared_ptr<Font> FromFontFile(std::shared_ptr<const FontFile> file);
  // A font resource; null when there is none.
  static std::shared_ptr<Font> Load(std::string_view resourcePath);
  // DejaVu Sans; null only when no copy of it exists.
  static std::shared_ptr<Font> Default();
  // The font for characters another font lacks; null when there is none.
  static std::shared_ptr<Font> Fallback();

  const std::string& name() const { return name_; }
  bool HasCharacter(char32_t cp) const;
  // Metrics at a pixel size. A character the font lacks is measured from the fallback font;
  // when that lacks it too, it advances by one em when it is a wide (East Asian) character
  // and by the missing-glyph box otherwise.
  GlyphMetrics Glyph(char32_t cp, float size);
  float Ascent(float size) const;
  float Descent(float size) const;  // below the baseline, positive
  float LineHeight(float size) const;

 private:
  Font() = default;
  struct Raw {
    float advance, bearingX, bearingY, width, height;
    bool missing;
  };
  const Raw& RawGlyph(char32_t cp);

  struct FaceHolder;
  std::shared_ptr<const FontFile> file_;  // the bytes the face reads from
  std::unique_ptr<FaceHolder> face_;
  std::string name_;
  float unitsPerEm_ = 1;
  float ascender_ = 0, descender_ = 0, height_ = 0;
  std::unordered_map<char32_t, Raw> cache_;
};

}  // namespace engine::ui
