// Fonts for text metrics, read with FreeType. Metrics are taken from the outlines without
// hinting, so every size measures the same headless and in a window.
//
// Font resources are addressed like other resources ("Fonts/DejaVuSans"): a .ttf or .otf
// under assets/, else, for the DejaVu family that the client ships with, the system copy
// installed by fonts-dejavu-core. The default font is DejaVu Sans.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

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
  static constexpr const char* kSystemDir = "/usr/share/fonts/truetype/dejavu";

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A font file; null (and an error line) when it cannot be read as a font.
  static std::shared_ptr<Font> LoadFile(const std::string& filePath, std::string name = {});
  // A font resource, loaded once and kept; null when there is none.
  static std::shared_ptr<Font> Load(std::string_view resourcePath);
  // DejaVu Sans; null only when no copy of it exists.
  static std::shared_ptr<Font> Default();

  const std::string& name() const { return name_; }
  bool HasCharacter(char32_t cp) const;
  // Metrics at a pixel size. A character the font lacks advances by one em when it is a
  // wide (East Asian) character and by the missing-glyph box otherwise.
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
  std::unique_ptr<FaceHolder> face_;
  std::string name_;
  float unitsPerEm_ = 1;
  float ascender_ = 0, descender_ = 0, height_ = 0;
  std::unordered_map<char32_t, Raw> cache_;
};

}  // namespace engine::ui
