// The toolkit's text: a graphic that lays out its string with the font (TextGenerator.h).
// Layout results are cached on the component (the last layout for the rectangle and the
// preferred sizes), keyed by the string and every setting, so the per-frame layout pass and
// repeated mesh builds cost a comparison when nothing changed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextGenerator.h"

namespace engine::ui {

class Text : public Graphic, public ILayoutElement {
 public:
  Text();

  virtual const std::string& text() const { return text_; }
  virtual void SetText(std::string value) { text_ = std::move(value); }

  // Null means the default font.
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> f) { font_ = std::move(f); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size < 0 ? 0 : size; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool on) { bestFit_ = on; }
  int resizeTextMinSize() const { return minSize_; }
  void SetResizeTextMinSize(int s) { minSize_ = s; }
  int resizeTextMaxSize() const { return maxSize_; }
  void SetResizeTextMaxSize(int s) { maxSize_ = s; }
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool on) { richText_ = on; }

  // Unwrapped width of the string at fontSize (tags excluded).
  float preferredWidth() override;
  // Height when wrapped at the rectangle's current width (when wrapping), at fontSize.
  float preferredHeight() override;
  // The layout in the current rectangle (best fit and truncation applied).
  const TextLayout& layout();
  // The string drawn: the text itself, or what a subclass makes of it (a link shown by its name).
  virtual std::string shownText() { return text_; }
  // The layout of shownText(), which the drawing follows.
  const TextLayout& shownLayout();
  int fontSizeUsedForBestFit() { return layout().fontSizeUsed; }
  // The font in use (the default when none is set).
  std::shared_ptr<Font> activeFont() const;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  TextSettings Settings() const;

  std::string text_;

 private:
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  float lineSpacing_ = 1;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  bool bestFit_ = false;
  int minSize_ = 10, maxSize_ = 40;
  bool richText_ = true;

  struct Cached {
    std::string text;
    TextSettings settings;
  };
  std::optional<Cached> layoutKey_, widthKey_, heightKey_, shownKey_;
  TextLayout layout_, shownLayout_;
  float width_ = 0, height_ = 0;
};

}  // namespace engine::ui
