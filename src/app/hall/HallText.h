// Reading numbers out of texts from the server or the player.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hall {

// The whole text as an unsigned 32-bit number; none for an empty, signed, partly numeric or
// out-of-range text.
inline std::optional<std::uint32_t> ParseU32(std::string_view text) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
  return value;
}

}  // namespace hall
