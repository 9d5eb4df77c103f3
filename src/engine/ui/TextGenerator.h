// Text layout: rich-text colour tags, line breaking, alignment, best fit and the glyph quads.
//
// The string is taken as UTF-16 units (the unit the system's link and spacing code counts
// in). Every unit of the string gets one quad (4 vertices), in string order: a glyph's quad
// covers its outline; tag characters, control characters, spaces and the second unit of a
// surrogate pair get zero-size quads at the pen position. Units on lines cut off by vertical
// truncation get none, so a visible prefix of the string always has its quads.
//
// Rich text: "<color=#RRGGBB>", "<color=#RRGGBBAA>" and "<color=name>" open a colour that
// "</color>" closes (nested colours stack). Anything else, including a malformed tag or a
// closing tag without an open colour, is ordinary text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// UTF-8 to UTF-16 units and back; a malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

struct ColorRun {
  int start = 0, end = 0;  // UTF-16 units [start, end) of visible text in that colour
  Color color;
};

struct RichText {
  std::u16string units;
  std::vector<bool> isTag;  // per unit: part of a colour tag
  std::vector<ColorRun> runs;
  // Per unit, the index into runs of its colour, or -1 (the text's own colour).
  std::vector<int> runOf;
};
// With rich text off nothing is a tag.
RichText ParseRichText(std::u16string units, bool richText);
// A colour value of a tag ("#RRGGBB", "#RRGGBBAA" or a name).
bool ParseTagColor(std::u16string_view value, Color& out);

struct TextSettings {
  std::shared_ptr<Font> font;
  int fontSize = 14;
  float lineSpacing = 1;
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;       // horizontal wrap at the rectangle's width
  bool truncate = false;  // drop lines below the rectangle
  bool bestFit = false;
  int minSize = 10, maxSize = 40;
  Rect rect;  // the area to lay out in (local space)
  Color color = Color::white();

  bool operator==(const TextSettings& o) const;
};

struct TextLine {
  int startUnit = 0;  // first unit of the line
  int endUnit = 0;    // one past the last
  float width = 0;    // without trailing spaces
  float top = 0;      // y of the line's top edge
};

// Where the pen stands before a unit: a caret before it sits there.
struct UICharInfo {
  Vector2 cursorPos;    // x, and the top of the unit's line
  float charWidth = 0;  // the unit's advance
};

struct TextLayout {
  std::vector<UIVertex> vertices;  // 4 per quad, top left, top right, bottom right, bottom left
  std::vector<TextLine> lines;
  // Per visible unit, then one more for the pen after the last visible unit (on an empty
  // text: where the first line would start), so a caret has a place at every insertion point.
  std::vector<UICharInfo> characters;
  float lineHeight = 0;  // of one line at the size used
  int fontSizeUsed = 0;
  float width = 0;   // the widest line
  float height = 0;  // of all lines (truncation aside)
  int visibleUnits = 0;
};

class TextGenerator {
 public:
  // Lays out the text (UTF-8).
  static TextLayout Generate(std::string_view text, const TextSettings& settings);
  // The width of the text on one line per hard line break, at the settings' size.
  static float PreferredWidth(std::string_view text, const TextSettings& settings);
  // The height when wrapped at the settings' rectangle width (when wrapping), untruncated.
  static float PreferredHeight(std::string_view text, const TextSettings& settings);
};

}  // namespace engine::ui
