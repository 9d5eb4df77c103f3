#include "ui/TextTools.h"

#include <cctype>

#include "framework/StringTools.h"
#include "framework/ZvDebug.h"
#include "framework/ZvFormat.h"

void NumText::setNumber(engine::ui::Text* text, std::int64_t value) {
  if (text) text->SetText(ZvLib::FormatText("{0:N0}", value));
}

namespace {
bool IsHexColour(std::string_view s) {
  if (s.size() != 6) return false;
  for (char ch : s)
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
  return true;
}
}  // namespace

std::string ColorMarkupConverter::ConvertColor(std::string_view text) {
  std::string out;
  std::string_view rest = text;
  bool appended = false;
  for (;;) {
    size_t o = rest.find('[');
    if (o == std::string_view::npos) break;
    size_t c = rest.find(']', o);
    if (c == std::string_view::npos) break;
    std::string_view colour = rest.substr(o + 1, c - o - 1);
    if (!IsHexColour(colour)) {
      out.append(rest.substr(0, c + 1));
      rest = rest.substr(c + 1);
      appended = true;
      continue;
    }
    size_t e = rest.find("[-]", c);
    if (e == std::string_view::npos) {
      ZvLib::ZvDebug::Error("ConvertColor: colour mark without [-] in \"" + std::string(text) + "\"");
      return std::string(text);
    }
    out.append(rest.substr(0, o));
    out += StringTools::setRGB(rest.substr(c + 1, e - c - 1), colour);
    rest = rest.substr(e + 3);
    appended = true;
  }
  if (!appended) return std::string(text);
  out.append(rest);
  return out;
}
