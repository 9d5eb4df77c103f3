// Locale-independent number parsing shared by the configuration store, the tables and the
// language files. Blanks around the number and a leading sign are accepted; anything else
// (an empty text, trailing letters, a value out of range) is a failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/AsciiText.h"

namespace ZvLib::TextParse {

using ZvLib::ToLowerAscii;

std::string_view Trim(std::string_view s);
std::optional<std::int32_t> ToInt32(std::string_view s);
std::optional<std::uint32_t> ToUInt32(std::string_view s);
std::optional<std::int64_t> ToInt64(std::string_view s);
std::optional<float> ToFloat(std::string_view s);
// "true" / "false" in any letter case.
std::optional<bool> ToBool(std::string_view s);

}  // namespace ZvLib::TextParse
