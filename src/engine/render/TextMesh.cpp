/*
 * Lays text out on demand and places it in the world. Setters that affect the layout mark it
 * dirty, and layout() rebuilds it and the anchor offset on the next request. LayoutToWorld then
 * adds the offset, applies scale() and goes through the transform, and bounds() does this for each
 * vertex.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

namespace engine {

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

void TextMesh::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  dirty_ = true;
}

void TextMesh::SetFontSize(int size) {
  size = std::max(1, size);
  if (size == fontSize_) return;
  fontSize_ = size;
  dirty_ = true;
}

void TextMesh::SetAnchor(ui::TextAnchor a) {
  anchor_ = a;
  dirty_ = true;
}

void TextMesh::SetAlignment(ui::TextAnchor a) {
  alignment_ = a;
  dirty_ = true;
}

void TextMesh::SetRichText(bool on) {
  richText_ = on;
  dirty_ = true;
}

void TextMesh::SetFont(std::shared_ptr<ui::Font> font) {
  font_ = std::move(font);
  dirty_ = true;
}

std::shared_ptr<ui::Font> TextMesh::activeFont() const { return font_ ? font_ : ui::Font::Default(); }

const ui::TextLayout& TextMesh::layout() const {
  if (!dirty_) return layout_;
  dirty_ = false;
  ui::TextSettings s;
  s.font = activeFont();
  s.fontSize = fontSize_;
  s.richText = richText_;
  s.wrap = false;
  s.truncate = false;
  s.color = color_;
  // Three anchors make a row, so the remainder is the column: 0 left, 1 centre, 2 right. An
  // alignment of 5 gives 2.
  int h = static_cast<int>(alignment_) % 3;
  s.alignment = static_cast<ui::TextAnchor>(h);  // the upper row: lines hang down from y = 0
  s.rect = Rect{0, 0, 0, 0};
  layout_ = ui::TextGenerator::Generate(text_, s);
  // The lines' box runs from y = -height to 0 and from an x that depends on the alignment.
  float w = layout_.width, height = layout_.height;
  float boxX = h == 0 ? 0 : (h == 1 ? -w / 2 : -w);
  int ah = static_cast<int>(anchor_) % 3, av = static_cast<int>(anchor_) / 3;
  // Moves the anchor point to the origin. For left-aligned text 100 wide and 20 high with anchor 4
  // (column 1, row 1), the offset is (-50, 10), and the box runs from -50 to 50 and from -10 to
  // 10.
  offset_ = {-(boxX + w * static_cast<float>(ah) / 2), height * static_cast<float>(av) / 2};
  return layout_;
}

float TextMesh::scale() const {
  const float k = characterSize_ * 0.1f;
  if (maxWidth_ <= 0) return k;
  const float width = layout().width * k;
  // With k = 0.05, a layout 200 wide takes 10 units; a maxWidth of 5 halves k to 0.025. This is
  // applied outside the layout, so changing the limit or the character size needs no rebuild.
  return width > maxWidth_ ? k * maxWidth_ / width : k;
}

Vector3 TextMesh::LayoutToWorld(Vector3 p) const {
  // Refreshes offset_, since scale() doesn't touch the layout when there is no maximum width.
  layout();
  float k = scale();
  return transform()->TransformPoint({(p.x + offset_.x) * k, (p.y + offset_.y) * k, p.z * k});
}

Rect TextMesh::bounds() const {
  const ui::TextLayout& l = layout();
  if (text_.empty() || l.vertices.empty()) return {};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const ui::UIVertex& v : l.vertices) {
    Vector3 w = LayoutToWorld(v.position);
    x0 = std::min(x0, w.x);
    y0 = std::min(y0, w.y);
    x1 = std::max(x1, w.x);
    y1 = std::max(y1, w.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
