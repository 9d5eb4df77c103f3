/*
 * Wraps a text in a rich-text color tag for display.
 */
#include "framework/StringTools.h"

#include "framework/ZvFormat.h"

std::string StringTools::setRGB(std::string_view obj, std::string_view rgb) {
  return ZvLib::FormatText("<color=#{1}>{0}</color>", obj, rgb);
}
