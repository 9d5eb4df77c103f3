// Rich-text helpers for the system's texts.
#pragma once

#include <string>
#include <string_view>

#include "framework/ColorTools.h"

class StringTools {
 public:
  // "<color=#{1}>{0}</color>" with the text and the six hex digits (no "#").
  static std::string setRGB(std::string_view obj, std::string_view rgb);
  static std::string setRGB(std::string_view obj, engine::Color color) { return setRGB(obj, ColorTools::toHex16(color)); }
};
