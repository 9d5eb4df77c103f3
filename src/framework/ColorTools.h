// Colours as numbers and hex texts for rich-text colour tags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

class ColorTools {
 public:
  // red << 24 | green << 16 | blue << 8 | alpha, each channel times 255 rounded to the
  // nearest integer (halves to even).
  static std::int32_t ColorToInt(engine::Color c);
  // Six upper-case hex digits: red, green, blue.
  static std::string toHex16(engine::Color color);
  // The six upper-case hex digits of the low 24 bits.
  static std::string DecimalToHex(std::int32_t num);
};
