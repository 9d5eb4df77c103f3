// Text in the world: laid out by the UI text layout (same font files, rich-text colours and
// glyph boxes) on one line per hard break, placed so that its anchor point sits at the
// object's position, and drawn by the window backend through the UI text's glyph path.
// `characterSize` is the world height of 10 font pixels, so with fontSize 20 and
// characterSize 0.5 a line is about one world unit high. A text given a `maxWidth` keeps to it:
// a line that would be wider is drawn smaller as a whole, still on one line and around the same
// anchor point, so a longer number never reaches into what stands beside it.
#pragma once

#include <memory>
#include <string>

#include "engine/render/WorldRenderer.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class TextMesh : public WorldRenderer {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  Color color() const { return color_; }
  void SetColor(Color c);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  float characterSize() const { return characterSize_; }
  void SetCharacterSize(float size) { characterSize_ = size > 0 ? size : 0.0001f; }
  // The most world width the text takes (0: no limit).
  float maxWidth() const { return maxWidth_; }
  void SetMaxWidth(float width) { maxWidth_ = width > 0 ? width : 0; }
  ui::TextAnchor anchor() const { return anchor_; }
  void SetAnchor(ui::TextAnchor a);
  // How the lines line up with each other: left, centre or right of the widest.
  ui::TextAnchor alignment() const { return alignment_; }
  void SetAlignment(ui::TextAnchor a);
  bool richText() const { return richText_; }
  void SetRichText(bool on);
  // Null: the default font.
  void SetFont(std::shared_ptr<ui::Font> font);
  std::shared_ptr<ui::Font> activeFont() const;

  // The layout in font pixels with the anchor at the origin (rebuilt when something changed).
  const ui::TextLayout& layout() const;
  // World units per font pixel: characterSize's, or less where the text is wider than maxWidth.
  float scale() const;
  // A point of the layout in world space.
  Vector3 LayoutToWorld(Vector3 p) const;
  // The world rectangle of the text (rotation ignored); empty without text.
  Rect bounds() const;

 private:
  std::string text_;
  Color color_ = Color::white();
  int fontSize_ = 20;
  float characterSize_ = 0.5f;
  float maxWidth_ = 0;
  ui::TextAnchor anchor_ = ui::TextAnchor::MiddleCenter;
  ui::TextAnchor alignment_ = ui::TextAnchor::UpperLeft;
  bool richText_ = true;
  std::shared_ptr<ui::Font> font_;
  mutable ui::TextLayout layout_;
  mutable bool dirty_ = true;
  mutable Vector2 offset_;  // layout origin to anchor
};

}  // namespace engine
