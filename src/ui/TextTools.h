// Small text helpers of the panels: numbers with thousands separators, and the colour markup
// of server texts turned into the toolkit's rich-text colour tags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"

class NumText {
 public:
  // The value with thousands separators and no decimals ("{0:N0}").
  static void setNumber(engine::ui::Text* text, std::int64_t value);
};

class ColorMarkupConverter {
 public:
  // "[rrggbb]coloured text[-]" becomes "<color=#rrggbb>coloured text</color>"; the rest stays.
  // A bracket that does not hold six hexadecimal digits is ordinary text. A colour mark
  // without its closing "[-]" logs an error and gives the text unchanged.
  static std::string ConvertColor(std::string_view text);
};
