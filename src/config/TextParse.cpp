/*
 * Turns text into numbers and booleans by trimming blanks, handling a leading plus and then
 * requiring the whole remainder to be consumed. Failure is an empty optional, so a real 0 stays
 * distinct from unreadable text.
 */
#include "config/TextParse.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ZvLib::TextParse {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

template <typename T>
std::optional<T> ToInteger(std::string_view s) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    // from_chars takes a minus but no plus, so the plus is dropped first; without this check "+-5"
    // would read as -5.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  T value{};
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  // Parsing stops at the first foreign character, so "12a" yields 12 with ptr short of the end and
  // is refused.
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}
}  // namespace

// The result is a view into the caller's text and lives no longer than it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<std::int32_t> ToInt32(std::string_view s) { return ToInteger<std::int32_t>(s); }
std::optional<std::int64_t> ToInt64(std::string_view s) { return ToInteger<std::int64_t>(s); }

std::optional<std::uint32_t> ToUInt32(std::string_view s) {
  // "-0" is zero; any other negative value is out of range.
  auto wide = ToInteger<std::int64_t>(s);
  if (!wide || *wide < 0 || *wide > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(*wide);
}

std::optional<float> ToFloat(std::string_view s) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  float value = 0.0f;
  // The general format takes "1.5" and "1e3" but also "inf" and "nan", hence the finite test
  // below.
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ToBool(std::string_view s) {
  std::string lower = ToLowerAscii(Trim(s));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

}  // namespace ZvLib::TextParse
