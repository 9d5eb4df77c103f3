#include "framework/ColorTools.h"

#include <cmath>
#include <cstdio>


namespace {

std::uint32_t Channel(float v) {
  // Halves to even, as the default rounding mode rounds; wrapped into 8 bits only by the
  // shifts below, like the integer arithmetic it mirrors.
  float r = std::nearbyint(v * 255.0f);
  if (!(r >= static_cast<float>(INT32_MIN) && r <= static_cast<float>(INT32_MAX))) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(r));
}

std::string Hex6(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", v & 0xFFFFFFu);
  return buf;
}

}  // namespace

std::int32_t ColorTools::ColorToInt(engine::Color c) {
  std::uint32_t v = (Channel(c.r) << 24) | (Channel(c.g) << 16) | (Channel(c.b) << 8) | Channel(c.a);
  return static_cast<std::int32_t>(v);
}

std::string ColorTools::toHex16(engine::Color color) {
  return Hex6(static_cast<std::uint32_t>(ColorToInt(color)) >> 8);
}

std::string ColorTools::DecimalToHex(std::int32_t num) { return Hex6(static_cast<std::uint32_t>(num)); }
