/*
 * Turns a UTF-8 string into positioned, coloured quads. The text becomes UTF-16 units, colour tags
 * are marked, units are measured with the font, lines are broken, and LayoutAt places them in the
 * rectangle. The arrays of these stages share one index, the UTF-16 unit: tags and newlines keep
 * their slots and simply draw nothing, so positions can be mapped back to the string. Best fit
 * repeats the measuring and breaking at several sizes before the final pass builds vertices.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
// Slack for float rounding, so that a line or a block that exactly fills the rectangle still
// counts as fitting.
constexpr float kEps = 0.001f;

int HexDigit(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  unsigned rgb;
};
// Names must be lower case, because the lookup folds only the tag's letters. Values are 0xRRGGBB.
constexpr NamedColor kNames[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

// Folds the case of the text but not of the pattern, so the pattern must be given in lower case.
bool StartsWith(const std::u16string& s, size_t at, std::string_view ascii) {
  if (at + ascii.size() > s.size()) return false;
  for (size_t i = 0; i < ascii.size(); ++i) {
    char16_t c = s[at + i];
    char16_t e = static_cast<char16_t>(ascii[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<char16_t>(c - 'A' + 'a');
    if (c != e) return false;
  }
  return true;
}

// The no-break space 0xA0 is a space when trailing width is trimmed, but IsBreakableSpace leaves
// it out so that no line breaks after it.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }
bool IsBreakableSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// Characters of scripts written without spaces between words, such as Chinese; a line may break
// before any of them.
bool IsWideBreak(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x3000 && c <= 0x303F);
}

// Zero is for units that take no room: tags, control characters and the second half of a surrogate
// pair.
enum class Kind { Glyph, Zero, Newline };

struct Unit {
  Kind kind = Kind::Zero;
  char32_t cp = 0;
  float advance = 0;
  GlyphMetrics g;
};
}  // namespace

// A malformed sequence gives one U+FFFD and moves on by a single byte, so decoding picks up again
// at the next valid lead byte.
std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = i + static_cast<size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point allowed for each length, indexed by len. It rejects overlong forms: C0
    // 80 decodes to 0, below 0x80, and ends up as two U+FFFD, one per byte.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    i += static_cast<size_t>(len);
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and
      // whose lower ten bits 0x200 give 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// Joins surrogate pairs before encoding. A surrogate without its partner becomes U+FFFD, as it has
// no valid UTF-8 form.
std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Accepts #rrggbb, #rrggbbaa or a name from the table, in either case. On failure out is left
// untouched. For example #ff8000 gives about (1, 0.5, 0) with alpha 1.
bool ParseTagColor(std::u16string_view v, Color& out) {
  if (!v.empty() && v[0] == '#') {
    if (v.size() != 7 && v.size() != 9) return false;
    int d[8];
    for (size_t i = 1; i < v.size(); ++i)
      if ((d[i - 1] = HexDigit(v[i])) < 0) return false;
    auto ch = [&](int k) { return static_cast<float>(d[k] * 16 + d[k + 1]) / 255.f; };
    out = {ch(0), ch(2), ch(4), v.size() == 9 ? ch(6) : 1.f};
    return true;
  }
  for (const auto& n : kNames) {
    std::string_view name = n.name;
    if (name.size() != v.size()) continue;
    bool same = true;
    for (size_t i = 0; i < v.size() && same; ++i) {
      char16_t c = v[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char16_t>(c - 'A' + 'a');
      same = c == static_cast<char16_t>(name[i]);
    }
    if (same) {
      out = {((n.rgb >> 16) & 0xFF) / 255.f, ((n.rgb >> 8) & 0xFF) / 255.f, (n.rgb & 0xFF) / 255.f, 1.f};
      return true;
    }
  }
  return false;
}

// Leaves the tags in the string and marks them in isTag. In "a<color=red>b</color>c" units 1 to 11
// and 13 to 20 are tags, the one run is [12, 13) in red, and runOf is 0 for b and -1 elsewhere.
// Colours nest through a stack.
RichText ParseRichText(std::u16string units, bool richText) {
  RichText rt;
  rt.units = std::move(units);
  const size_t n = rt.units.size();
  rt.isTag.assign(n, false);
  rt.runOf.assign(n, -1);
  if (!richText) return rt;
  std::vector<Color> stack;
  int openRun = -1;
  // Ends the open run where a tag begins and opens the stack's colour after it.
  auto startRun = [&](int tagStart, int at) {
    if (openRun >= 0) rt.runs[static_cast<size_t>(openRun)].end = tagStart;
    openRun = -1;
    // After a closing tag the enclosing colour resumes as a new run, since a run is one unbroken
    // stretch.
    if (!stack.empty()) {
      rt.runs.push_back({at, at, stack.back()});
      openRun = static_cast<int>(rt.runs.size()) - 1;
    }
  };
  size_t i = 0;
  while (i < n) {
    if (rt.units[i] == '<') {
      // A tag with no '>' or with an unknown colour falls through and is kept as ordinary text, as
      // is a closing tag that has nothing to close.
      if (StartsWith(rt.units, i, "<color=")) {
        size_t close = rt.units.find('>', i + 7);
        Color c;
        if (close != std::u16string::npos &&
            ParseTagColor(std::u16string_view(rt.units).substr(i + 7, close - i - 7), c)) {
          for (size_t k = i; k <= close; ++k) rt.isTag[k] = true;
          stack.push_back(c);
          startRun(static_cast<int>(i), static_cast<int>(close + 1));
          i = close + 1;
          continue;
        }
      } else if (StartsWith(rt.units, i, "</color>") && !stack.empty()) {
        for (size_t k = i; k < i + 8; ++k) rt.isTag[k] = true;
        stack.pop_back();
        startRun(static_cast<int>(i), static_cast<int>(i + 8));
        i += 8;
        continue;
      }
    }
    rt.runOf[i] = openRun;
    ++i;
  }
  if (openRun >= 0) rt.runs[static_cast<size_t>(openRun)].end = static_cast<int>(n);
  // Drop empty runs and renumber.
  std::vector<int> remap(rt.runs.size(), -1);
  // Tags that touch leave runs without units: "<color=red><color=blue>x" makes an empty red run,
  // so blue moves from index 1 to 0. A unit in runOf always lies within its run, so no index in
  // use maps to a dropped one.
  std::vector<ColorRun> kept;
  for (size_t r = 0; r < rt.runs.size(); ++r)
    if (rt.runs[r].end > rt.runs[r].start) {
      remap[r] = static_cast<int>(kept.size());
      kept.push_back(rt.runs[r]);
    }
  for (int& r : rt.runOf)
    if (r >= 0) r = remap[static_cast<size_t>(r)];
  rt.runs = std::move(kept);
  return rt;
}

// Text uses this to decide whether a cached layout still holds. A new setting that affects the
// layout must be compared here too, or changing it would leave the old result in place. Fonts are
// compared by pointer.
bool TextSettings::operator==(const TextSettings& o) const {
  return font == o.font && fontSize == o.fontSize && lineSpacing == o.lineSpacing && richText == o.richText &&
         alignment == o.alignment && wrap == o.wrap && truncate == o.truncate && bestFit == o.bestFit &&
         minSize == o.minSize && maxSize == o.maxSize && rect == o.rect && color == o.color;
}

namespace {

// Gives one Unit per UTF-16 unit. A surrogate pair puts its glyph and advance on the first half
// and leaves the second at Zero. Without a font the glyphs stay but have no width.
std::vector<Unit> Measure(const RichText& rt, Font* font, float size) {
  std::vector<Unit> out(rt.units.size());
  const auto& u = rt.units;
  for (size_t i = 0; i < u.size(); ++i) {
    Unit& x = out[i];
    char32_t c = u[i];
    if (rt.isTag[i]) continue;
    if (c == '\n') {
      x.kind = Kind::Newline;
      continue;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) continue;  // second half of a pair, or a stray one
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF)
        c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      else
        c = 0xFFFD;
    }
    if (c < 0x20 || c == 0x7F) continue;  // other control characters take no room
    x.kind = Kind::Glyph;
    x.cp = c;
    if (font) {
      x.g = font->Glyph(c, size);
      x.advance = x.g.advance;
    }
  }
  return out;
}

struct Lines {
  std::vector<TextLine> lines;
  float width = 0;
};

// Spaces at a line's end must not shift centred or right-aligned text. With advances of 10 for
// letters and 5 for spaces, "ab" plus two spaces measures 20, not 30.
float LineWidth(const std::vector<Unit>& units, int start, int end) {
  // Trailing spaces do not count.
  int last = end - 1;
  while (last >= start && (units[static_cast<size_t>(last)].kind != Kind::Glyph ||
                           IsSpace(units[static_cast<size_t>(last)].cp)))
    --last;
  float w = 0;
  for (int i = start; i <= last; ++i) w += units[static_cast<size_t>(i)].advance;
  return w;
}

// Greedy breaking into half-open ranges that follow each other without gaps. A newline belongs to
// the line it ends, and spaces at a break stay on the earlier line. With advances of 10 and
// maxWidth 40, "ab cd" overflows at d (50), so the lines are [0, 3) and [3, 5).
Lines BreakLines(const std::vector<Unit>& units, float maxWidth) {
  Lines out;
  const int n = static_cast<int>(units.size());
  int lineStart = 0, lastBreak = -1;
  float x = 0;
  bool hasGlyph = false;
  auto finish = [&](int end) {
    TextLine l;
    l.startUnit = lineStart;
    l.endUnit = end;
    l.width = LineWidth(units, lineStart, end);
    out.width = std::max(out.width, l.width);
    out.lines.push_back(l);
    lineStart = end;
    lastBreak = -1;
    hasGlyph = false;
    x = 0;
  };
  int i = 0;
  while (i < n) {
    const Unit& u = units[static_cast<size_t>(i)];
    if (u.kind == Kind::Newline) {
      finish(i + 1);
      ++i;
      continue;
    }
    // A space never triggers a wrap itself; it may hang past the edge, where LineWidth ignores it.
    if (u.kind == Kind::Glyph && IsBreakableSpace(u.cp)) {
      x += u.advance;
      ++i;
      lastBreak = i;
      continue;
    }
    if (u.kind == Kind::Glyph) {
      if (IsWideBreak(u.cp) && i > lineStart) lastBreak = i;
      // hasGlyph lets the first glyph stay on a line even when it is wider than maxWidth. Without
      // it such a glyph would be pushed to a new line forever.
      if (hasGlyph && x + u.advance > maxWidth + kEps) {
        // With no break point on this line the word itself is cut before unit i.
        int breakAt = lastBreak > lineStart ? lastBreak : i;
        finish(breakAt);
        // finish has moved lineStart to the break, so the units between it and i are added up
        // again for the new line. The continue then tests unit i once more against that line.
        for (int k = lineStart; k < i; ++k) {
          const Unit& p = units[static_cast<size_t>(k)];
          x += p.advance;
          if (p.kind == Kind::Glyph && !IsSpace(p.cp) && p.advance > 0) hasGlyph = true;
          if (p.kind == Kind::Glyph && IsBreakableSpace(p.cp)) lastBreak = k + 1;
        }
        continue;
      }
      if (u.advance > 0) hasGlyph = true;
      x += u.advance;
    }
    ++i;
  }
  // A final newline opens one more empty line: "a\n" gives [0, 2) and [2, 2). The check for no
  // lines must precede units.back(), because it catches the case of no units; the empty line made
  // then is removed below.
  if (lineStart < n || out.lines.empty() || units.back().kind == Kind::Newline) finish(n);
  if (n == 0) {
    out.lines.clear();
    out.width = 0;
  }
  return out;
}

// Lays the text out at one given size, in a space where y grows upwards. The width and height
// returned cover the whole text, even when truncation drops lines.
TextLayout LayoutAt(const RichText& rt, const TextSettings& s, int size, bool wrap, bool truncate,
                    bool buildQuads) {
  TextLayout out;
  out.fontSizeUsed = size;
  Font* font = s.font.get();
  float fsize = static_cast<float>(size);
  std::vector<Unit> units = Measure(rt, font, fsize);
  // Without wrapping the limit is infinite, so only newlines break lines.
  Lines lines = BreakLines(units, wrap ? std::max(s.rect.width, 0.f) : kInf);
  float lineHeight = font ? font->LineHeight(fsize) : fsize;
  float ascent = font ? font->Ascent(fsize) : fsize;
  float step = lineHeight * s.lineSpacing;
  out.lineHeight = lineHeight;
  int count = static_cast<int>(lines.lines.size());
  out.width = lines.width;
  // Line spacing applies between lines, not to the first: line height 20, spacing 1.5 and three
  // lines give 20 + 2 * 30 = 80.
  out.height = count == 0 ? 0 : lineHeight + step * static_cast<float>(count - 1);
  int keep = count;
  // Keeps whole lines only. With line height and step 20 in a rectangle 55 high, 40 fits and 60
  // does not, so keep is 2.
  if (truncate) {
    keep = 0;
    while (keep < count && lineHeight + step * static_cast<float>(keep) <= s.rect.height + kEps) ++keep;
  }
  float shownHeight = keep == 0 ? 0 : lineHeight + step * static_cast<float>(keep - 1);
  int a = static_cast<int>(s.alignment);
  // Relies on the TextAnchor values running row by row, three to a row: 5 gives h = 2 and v = 1,
  // right-aligned and vertically centred.
  int h = a % 3, v = a / 3;
  float top =
      v == 0 ? s.rect.yMax() : (v == 1 ? s.rect.center().y + shownHeight / 2 : s.rect.yMin() + shownHeight);
  for (int li = 0; li < count; ++li) {
    TextLine& l = lines.lines[static_cast<size_t>(li)];
    l.top = top - step * static_cast<float>(li);
  }
  out.lines = lines.lines;
  if (truncate) out.lines.resize(static_cast<size_t>(keep));
  // The lines are contiguous from unit 0, so the end of the last kept line is the number of units
  // shown.
  out.visibleUnits = keep == 0 ? 0 : out.lines.back().endUnit;
  // Best-fit trials and preferred sizes need just the measurements and stop here.
  if (!buildQuads) return out;

  out.vertices.reserve(static_cast<size_t>(out.visibleUnits) * 4);
  out.characters.reserve(static_cast<size_t>(out.visibleUnits) + 1);
  auto lineStartX = [&](float width) {
    return h == 0 ? s.rect.xMin() : (h == 1 ? s.rect.center().x - width / 2 : s.rect.xMax() - width);
  };
  Vector2 pen;
  if (out.lines.empty()) {
    // No line shows: the pen stands where one empty line would start.
    float lineTop =
        v == 0 ? s.rect.yMax() : (v == 1 ? s.rect.center().y + lineHeight / 2 : s.rect.yMin() + lineHeight);
    pen = {lineStartX(0), lineTop};
  }
  for (const TextLine& l : out.lines) {
    float x = lineStartX(l.width);
    float baseline = l.top - ascent;
    // Tags and newlines get an entry and a quad as well, so unit i owns characters[i] and the four
    // vertices from i * 4. Units without a visible glyph get a quad of no area on the baseline.
    for (int i = l.startUnit; i < l.endUnit; ++i) {
      const Unit& u = units[static_cast<size_t>(i)];
      out.characters.push_back({{x, l.top}, u.advance});
      Color c = s.color;
      int run = rt.runOf[static_cast<size_t>(i)];
      if (run >= 0) {
        Color rc = rt.runs[static_cast<size_t>(run)].color;
        // The tag sets the colour, but its alpha is scaled by the component's, so fading the text
        // fades tagged parts too: 0.5 in both gives 0.25.
        c = {rc.r, rc.g, rc.b, rc.a * s.color.a};
      }
      Color32 c32 = Color32::FromColor(c);
      float x0 = x, x1 = x, y0 = baseline, y1 = baseline;
      if (u.kind == Kind::Glyph && u.g.width > 0 && u.g.height > 0) {
        x0 = x + u.g.bearingX;
        x1 = x0 + u.g.width;
        // bearingY measures from the baseline up to the glyph's top edge; the height then goes
        // down from there.
        y1 = baseline + u.g.bearingY;
        y0 = y1 - u.g.height;
      }
      out.vertices.push_back({{x0, y1, 0}, c32, {0, 1}});
      out.vertices.push_back({{x1, y1, 0}, c32, {1, 1}});
      out.vertices.push_back({{x1, y0, 0}, c32, {1, 0}});
      out.vertices.push_back({{x0, y0, 0}, c32, {0, 0}});
      x += u.advance;
    }
    pen = {x, l.top};
  }
  // One entry beyond the last unit gives the position after the text, so characters holds
  // visibleUnits + 1 entries and is not empty even for an empty string.
  out.characters.push_back({pen, 0});
  return out;
}

bool Fits(const TextLayout& l, const TextSettings& s, bool wrap) {
  if (l.height > s.rect.height + kEps) return false;
  // Width is checked only without wrapping, since wrapped lines were already broken to the
  // rectangle's width.
  if (!wrap && l.width > s.rect.width + kEps) return false;
  return true;
}

}  // namespace

TextLayout TextGenerator::Generate(std::string_view text, const TextSettings& s) {
  RichText rt = ParseRichText(Utf8ToUtf16(text), s.richText);
  int size = std::max(s.fontSize, 0);
  if (s.bestFit) {
    // Best fit ignores fontSize. Swapped limits are put in order and negative ones raised to 0.
    int lo = std::max(0, std::min(s.minSize, s.maxSize)), hi = std::max(s.minSize, s.maxSize);
    int best = lo;
    // Binary search for the largest size that fits, assuming that if one size fits the smaller
    // ones do. For 10 to 40 it tries 25, then 33 if that fits or 17 if not. If none fits, the
    // lower limit is used.
    while (lo <= hi) {
      int mid = lo + (hi - lo) / 2;
      if (Fits(LayoutAt(rt, s, mid, s.wrap, false, false), s, s.wrap)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = best;
  }
  return LayoutAt(rt, s, size, s.wrap, s.truncate, true);
}

// The widest line when only newlines break the text.
float TextGenerator::PreferredWidth(std::string_view text, const TextSettings& s) {
  RichText rt = ParseRichText(Utf8ToUtf16(text), s.richText);
  return LayoutAt(rt, s, std::max(s.fontSize, 0), false, false, false).width;
}

// Wraps at the rectangle's width when wrap is set, so the caller must supply that width; the
// rectangle's height plays no part.
float TextGenerator::PreferredHeight(std::string_view text, const TextSettings& s) {
  RichText rt = ParseRichText(Utf8ToUtf16(text), s.richText);
  return LayoutAt(rt, s, std::max(s.fontSize, 0), s.wrap, false, false).height;
}

}  // namespace engine::ui
