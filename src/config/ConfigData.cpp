/*
 * Keeps values of several kinds under lower-cased keys and converts them when they are read. Each
 * typed getter looks the key up through one shared search, returns a value of the asked kind
 * directly, converts the other kinds, and parses texts with TextParse. A conversion that fails is
 * logged and answered with the caller's default. The stored value is never changed by reading it,
 * so a bad entry warns again at each such read.
 */
#include "config/ConfigData.h"

#include <cmath>
#include <limits>

#include "config/TextParse.h"
#include "framework/ZvDebug.h"

namespace ZvLib {

namespace {
void WarnBad(std::string_view key, std::string_view kind) {
  ZvDebug::WarnF("config {0}: stored value is not a valid {1}; using the default", std::string(key),
                 std::string(kind));
}
}  // namespace

// The pointer refers to the value inside the map. It stays valid when other keys are added, but
// not after this key is erased or the map is cleared.
const ConfigData::Value* ConfigData::Find(std::string_view key) const {
  auto it = dictData_.find(TextParse::ToLowerAscii(key));
  return it == dictData_.end() ? nullptr : &it->second;
}

// Also true for a key stored without a value.
bool ConfigData::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void ConfigData::ClearValue(std::string_view key) { dictData_.erase(TextParse::ToLowerAscii(key)); }

// Replaces an existing entry whatever its kind was: after "Port" = text "80", setting "port" = 81
// leaves one entry holding the number.
void ConfigData::SetValue(std::string_view key, Value value) {
  dictData_[TextParse::ToLowerAscii(key)] = std::move(value);
}

// A key stored without a value returns that empty Value, not the default; only a missing key gives
// the default.
ConfigData::Value ConfigData::GetValue(std::string_view key, const Value& defaultValue) const {
  const Value* v = Find(key);
  return v ? *v : defaultValue;
}

std::string ConfigData::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* v = Find(key);
  // Here a key without a value counts as missing and gives the default, while the number getters
  // return 0 and GetBool returns false for it.
  if (!v || std::holds_alternative<std::monostate>(*v)) return std::string(defaultValue);
  if (auto* s = std::get_if<std::string>(v)) return *s;
  if (auto* i = std::get_if<std::int32_t>(v)) return std::to_string(*i);
  if (auto* u = std::get_if<std::uint32_t>(v)) return std::to_string(*u);
  // Only bool is left at this point. A kind added to Value needs a branch in every getter, because
  // std::get throws when the variant holds something else.
  return std::get<bool>(*v) ? "True" : "False";
}

std::int32_t ConfigData::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const Value* v = Find(key);
  if (!v) return defaultValue;
  if (std::holds_alternative<std::monostate>(*v)) return 0;
  if (auto* i = std::get_if<std::int32_t>(v)) return *i;
  if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
  if (auto* u = std::get_if<std::uint32_t>(v)) {
    // Checked before the cast so that a large number does not turn negative: 2147483647 is
    // returned as it is, 2147483648 warns and gives the default.
    if (*u <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return static_cast<std::int32_t>(*u);
    WarnBad(key, "32-bit integer");
    return defaultValue;
  }
  if (auto parsed = TextParse::ToInt32(std::get<std::string>(*v))) return *parsed;
  WarnBad(key, "32-bit integer");
  return defaultValue;
}

std::uint32_t ConfigData::GetUInt(std::string_view key, std::uint32_t defaultValue) const {
  const Value* v = Find(key);
  if (!v) return defaultValue;
  if (std::holds_alternative<std::monostate>(*v)) return 0;
  if (auto* u = std::get_if<std::uint32_t>(v)) return *u;
  if (auto* b = std::get_if<bool>(v)) return *b ? 1u : 0u;
  if (auto* i = std::get_if<std::int32_t>(v)) {
    // A negative number would wrap to a huge one: -1 would become 4294967295. It gives the default
    // instead.
    if (*i >= 0) return static_cast<std::uint32_t>(*i);
    WarnBad(key, "unsigned 32-bit integer");
    return defaultValue;
  }
  if (auto parsed = TextParse::ToUInt32(std::get<std::string>(*v))) return *parsed;
  WarnBad(key, "unsigned 32-bit integer");
  return defaultValue;
}

float ConfigData::GetFloat(std::string_view key, float defaultValue) const {
  const Value* v = Find(key);
  if (!v) return defaultValue;
  if (std::holds_alternative<std::monostate>(*v)) return 0.0f;
  // A float holds whole numbers exactly only up to 16777216, so 16777217 reads back as 16777216.
  if (auto* i = std::get_if<std::int32_t>(v)) return static_cast<float>(*i);
  if (auto* u = std::get_if<std::uint32_t>(v)) return static_cast<float>(*u);
  if (auto* b = std::get_if<bool>(v)) return *b ? 1.0f : 0.0f;
  if (auto parsed = TextParse::ToFloat(std::get<std::string>(*v))) return *parsed;
  WarnBad(key, "number");
  return defaultValue;
}

bool ConfigData::GetBool(std::string_view key, bool defaultValue) const {
  const Value* v = Find(key);
  if (!v) return defaultValue;
  if (std::holds_alternative<std::monostate>(*v)) return false;
  if (auto* b = std::get_if<bool>(v)) return *b;
  // Any number other than 0 counts as true, negative ones included.
  if (auto* i = std::get_if<std::int32_t>(v)) return *i != 0;
  if (auto* u = std::get_if<std::uint32_t>(v)) return *u != 0;
  if (auto parsed = TextParse::ToBool(std::get<std::string>(*v))) return *parsed;
  WarnBad(key, "flag (true or false)");
  return defaultValue;
}

}  // namespace ZvLib
