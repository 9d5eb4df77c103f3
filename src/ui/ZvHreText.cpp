/*
 * Turns link markup into a coloured string for display and keeps, for each link, the vertex range
 * and the boxes that make it clickable. GetOutputText parses the stored string and refills the
 * link list. The size methods and OnPopulateMesh put its result into text_ just for the base class
 * call and then restore the markup, which the next parse needs. Links get their boxes when the
 * mesh is built, and OnPointerClick tests against those. The builder string is static and shared
 * by all instances, so two calls must not overlap.
 */
#include "ui/ZvHreText.h"

#include <re2/re2.h>

#include <algorithm>

#include "framework/ColorTools.h"

std::string ZvHreText::s_TextBuilder;

namespace {

// Compiled once, on the first call. The value is matched lazily and so ends at the nearest </a>,
// which keeps two links in one string apart.
const RE2& HrefRegex() {
  static const RE2 regex = [] {
    RE2::Options opts;
    opts.set_dot_nl(true);  // a link's value may span lines
    return RE2("<a href=([^>\\n\\s]+)>(.*?)(</a>)", opts);
  }();
  return regex;
}

// The mesh holds one quad per UTF-16 unit of the string.
int Utf16Length(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    n += (c >= 0xF0) ? 2 : 1;          // four-byte sequences are surrogate pairs
  }
  return n;
}

}  // namespace

std::string ZvHreText::GetOutputText() {
  s_TextBuilder.clear();
  m_HrefInfos.clear();
  const std::string& input = Text::text();
  re2::StringPiece rest(input);
  re2::StringPiece groups[4];
  size_t last = 0;
  while (last <= input.size() &&
         HrefRegex().Match(input, last, input.size(), RE2::UNANCHORED, groups, 4)) {
    const size_t matchStart = static_cast<size_t>(groups[0].data() - input.data());
    s_TextBuilder.append(input, last, matchStart - last);
    s_TextBuilder += "<color=#" + ColorTools::toHex16(m_hreColor) + ">";
    HrefInfo info;
    // Counted after the colour tag is appended, because the tag's characters take up quads too:
    // with 20 units before a two-letter name the link runs from vertex 80 to 87.
    info.startIndex = Utf16Length(s_TextBuilder) * 4;
    info.name = std::string(groups[1]);
    info.url = std::string(groups[2]);
    info.endIndex = (Utf16Length(s_TextBuilder) + Utf16Length(info.name)) * 4 - 1;
    s_TextBuilder += info.name;
    s_TextBuilder += "</color>";
    m_HrefInfos.push_back(std::move(info));
    last = matchStart + groups[0].size();
  }
  if (last < input.size()) s_TextBuilder.append(input, last, std::string::npos);
  return s_TextBuilder;
}

float ZvHreText::preferredWidth() {
  std::string original = text_;
  text_ = GetOutputText();
  const float w = Text::preferredWidth();
  text_ = std::move(original);
  return w;
}

float ZvHreText::preferredHeight() {
  std::string original = text_;
  text_ = GetOutputText();
  const float h = Text::preferredHeight();
  text_ = std::move(original);
  return h;
}

void ZvHreText::OnPopulateMesh(engine::ui::VertexHelper& vh) {
  std::string original = text_;
  text_ = GetOutputText();
  Text::OnPopulateMesh(vh);
  text_ = std::move(original);

  const int count = vh.currentVertCount();
  for (HrefInfo& info : m_HrefInfos) {
    info.boxes.clear();
    // A mesh shorter than the string leaves this link without boxes, so it cannot be clicked.
    if (info.startIndex >= count) continue;
    engine::ui::UIVertex v;
    vh.PopulateUIVertex(v, info.startIndex);
    engine::Rect box{v.position.x, v.position.y, 0, 0};
    for (int i = info.startIndex; i < info.endIndex && i < count; ++i) {
      vh.PopulateUIVertex(v, i);
      const engine::Vector2 p{v.position.x, v.position.y};
      if (p.x < box.xMin()) {
        // Left of the box: the link went on to the next line.
        info.boxes.push_back(box);
        box = engine::Rect{p.x, p.y, 0, 0};
      } else {
        const float xMin = std::min(box.xMin(), p.x), yMin = std::min(box.yMin(), p.y);
        const float xMax = std::max(box.xMax(), p.x), yMax = std::max(box.yMax(), p.y);
        box = engine::Rect{xMin, yMin, xMax - xMin, yMax - yMin};
      }
    }
    info.boxes.push_back(box);
  }
}

void ZvHreText::OnPointerClick(engine::ui::PointerEventData& e) {
  engine::Vector2 local;
  if (!engine::ui::RectTransform::ScreenPointToLocalPointInRectangle(rectTransform(), e.position,
                                                                           e.pressEventCamera(), local))
    return;
  for (const HrefInfo& info : m_HrefInfos)
    for (const engine::Rect& box : info.boxes)
      if (box.Contains(local)) {
        // Returning at once also means the loop never goes on over a list that a listener has
        // changed.
        m_OnHrefClick.Invoke(info.url);
        return;
      }
}
