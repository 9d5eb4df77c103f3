/*
 * Gathers the component's fields into a TextSettings and asks TextGenerator for a layout or a size
 * when the string or those settings differ from the last request. The setters merely store, so a
 * change is noticed at the next query. Each kind of result has its own key, so asking for one does
 * not evict another.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

Text::Text() = default;

std::shared_ptr<Font> Text::activeFont() const { return font_ ? font_ : Font::Default(); }

TextSettings Text::Settings() const {
  TextSettings s;
  s.font = activeFont();
  s.fontSize = fontSize_;
  s.lineSpacing = lineSpacing_;
  s.richText = richText_;
  s.alignment = alignment_;
  s.wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  s.truncate = verticalOverflow_ == VerticalWrapMode::Truncate;
  s.bestFit = bestFit_;
  s.minSize = minSize_;
  s.maxSize = maxSize_;
  s.color = color_;
  if (auto* rt = rectTransform()) s.rect = rt->rect();
  return s;
}

// The returned reference points at the cached member, whose contents change when a later call
// regenerates it.
const TextLayout& Text::layout() {
  TextSettings s = Settings();
  if (!layoutKey_ || layoutKey_->text != text_ || !(layoutKey_->settings == s)) {
    layout_ = TextGenerator::Generate(text_, s);
    layoutKey_ = Cached{text_, s};
  }
  return layout_;
}

const TextLayout& Text::shownLayout() {
  std::string shown = shownText();
  if (shown == text_) return layout();
  TextSettings s = Settings();
  if (!shownKey_ || shownKey_->text != shown || !(shownKey_->settings == s)) {
    shownLayout_ = TextGenerator::Generate(shown, s);
    // The string is moved into the key only after Generate has read it.
    shownKey_ = Cached{std::move(shown), s};
  }
  return shownLayout_;
}

float Text::preferredWidth() {
  TextSettings s = Settings();
  // Width does not depend on the rectangle, its colour or its wrapping.
  s.rect = {};
  s.color = {};
  s.wrap = false;
  s.truncate = false;
  s.bestFit = false;
  s.alignment = TextAnchor::UpperLeft;
  if (!widthKey_ || widthKey_->text != text_ || !(widthKey_->settings == s)) {
    width_ = TextGenerator::PreferredWidth(text_, s);
    widthKey_ = Cached{text_, s};
  }
  return width_;
}

float Text::preferredHeight() {
  TextSettings s = Settings();
  // Keeps just the width, and only when wrapping: a 300 by 80 rectangle becomes {0, 0, 300, 0}, so
  // moving it or changing its height costs no new measurement.
  s.rect = {0, 0, s.wrap ? s.rect.width : 0, 0};
  s.color = {};
  s.truncate = false;
  s.bestFit = false;
  s.alignment = TextAnchor::UpperLeft;
  if (!heightKey_ || heightKey_->text != text_ || !(heightKey_->settings == s)) {
    height_ = TextGenerator::PreferredHeight(text_, s);
    heightKey_ = Cached{text_, s};
  }
  return height_;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const TextLayout& l = layout();
  const auto& v = l.vertices;
  // The layout holds four vertices per unit, one quad each.
  for (size_t i = 0; i + 3 < v.size(); i += 4) vh.AddUIVertexQuad(&v[i]);
}

}  // namespace engine::ui
