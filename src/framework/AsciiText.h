// ASCII letter case, for the protocol's and the resources' own texts (keys, schemes, paths):
// only A to Z change; every other byte, UTF-8 included, stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace ZvLib {

constexpr char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToLowerAscii(c);
  return out;
}

// Whether `text` starts with `lowerPrefix` (written in small letters) in any letter case.
constexpr bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
    if (ToLowerAscii(text[i]) != lowerPrefix[i]) return false;
  return true;
}

}  // namespace ZvLib
