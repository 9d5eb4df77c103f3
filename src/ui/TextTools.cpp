#include "ui/TextTools.h"

#include "framework/StringTools.h"
#include "framework/ZvDebug.h"
#include "framework/ZvFormat.h"

void NumText::setNumber(engine::ui::Text* text, std::int64_t value) {
  if (text) text->SetText(ZvLib::FormatText("{0:N0}", value));
}

// Every "[" opens a mark: the colour runs to the first "]" and the coloured text to the first
// "[-]", so a text whose marks are out of that order is left as it came (with an error line)
// rather than cut at the wrong places.
std::string ColorMarkupConverter::ConvertColor(std::string_view text) {
  std::string out;
  std::string_view rest = text;
  bool appended = false;
  for (;;) {
    size_t o = rest.find('[');
    if (o == std::string_view::npos) break;
    size_t c = rest.find(']');
    if (c == std::string_view::npos) break;
    size_t e = rest.find("[-]");
    if (c < o || e == std::string_view::npos || e < c) {
      ZvLib::ZvDebug::Error("ConvertColor: broken colour mark in \"" + std::string(text) + "\"");
      return std::string(text);
    }
    out.append(rest.substr(0, o));
    out += StringTools::setRGB(rest.substr(c + 1, e - c - 1), rest.substr(o + 1, c - o - 1));
    rest = rest.substr(e + 3);
    appended = true;
  }
  if (!appended) return std::string(text);
  out.append(rest);
  return out;
}
