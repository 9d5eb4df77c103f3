// The only access to the persistent settings store (engine::Prefs): integers, floats and
// texts by key. Values other than 32-bit integers and floats are kept as their text forms.
// Every write is committed at once, so a value is on disk when Save returns. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/Utility/Utility.h"

namespace engine {
class Prefs;
}

namespace ZvLib {

class Utility::SettingTool {
 public:
  // False for an empty key. An unsigned value above 2147483647 is kept as it is (the store's
  // integers are 64-bit); ReadInt then gives its low 32 bits.
  static bool Save(std::string_view key, std::int32_t value);
  static bool Save(std::string_view key, std::uint32_t value);
  static bool Save(std::string_view key, float value);
  // Stored as their texts: "True" / "False", the number's decimal or general form.
  static bool Save(std::string_view key, bool value);
  static bool Save(std::string_view key, std::int64_t value);
  static bool Save(std::string_view key, long long value) { return Save(key, static_cast<std::int64_t>(value)); }
  static bool Save(std::string_view key, std::uint64_t value);
  static bool Save(std::string_view key, unsigned long long value) { return Save(key, static_cast<std::uint64_t>(value)); }
  static bool Save(std::string_view key, std::int16_t value) { return Save(key, static_cast<std::int64_t>(value)); }
  static bool Save(std::string_view key, std::uint16_t value) { return Save(key, static_cast<std::int64_t>(value)); }
  static bool Save(std::string_view key, std::int8_t value) { return Save(key, static_cast<std::int64_t>(value)); }
  static bool Save(std::string_view key, std::uint8_t value) { return Save(key, static_cast<std::int64_t>(value)); }
  static bool Save(std::string_view key, double value);
  static bool Save(std::string_view key, std::string_view value);
  static bool Save(std::string_view key, const std::string& value) { return Save(key, std::string_view(value)); }
  static bool Save(std::string_view key, const char* value) { return Save(key, std::string_view(value ? value : "")); }
  // A missing value is kept as the empty text.
  static bool Save(std::string_view key, std::nullptr_t) { return Save(key, std::string_view()); }
  // An enumeration must be converted by its caller (to its integer, or its name).
  template <typename E>
    requires std::is_enum_v<E>
  static bool Save(std::string_view key, E value) = delete;

  // An empty key gives the default silently; a key the store lacks, or holds with another
  // kind, gives the default and the warning "key {0} no existe!".
  static std::int32_t ReadInt(std::string_view key, std::int32_t defaultValue);
  static float ReadFloat(std::string_view key, float defaultValue);
  static std::string ReadString(std::string_view key, std::string_view defaultValue);

  static bool DeleteKey(std::string_view key);
  static bool HasKey(std::string_view key);
  static void Clear();

  // The store the tool works on (the app's, unless a test set another; null restores it).
  static void SetStore(engine::Prefs* store);
  static engine::Prefs& Store();
};

}  // namespace ZvLib

// The same operations with lower-case names; the missing-key warning goes straight to the
// host console.
class SettingTool {
 public:
  template <typename V>
  static bool save(std::string_view key, V&& value) {
    return ZvLib::Utility::SettingTool::Save(key, std::forward<V>(value));
  }
  static std::int32_t readInt(std::string_view key, std::int32_t defaultValue);
  static float readFloat(std::string_view key, float defaultValue);
  static std::string readString(std::string_view key, std::string_view defaultValue);
  static bool deleteKey(std::string_view key) { return ZvLib::Utility::SettingTool::DeleteKey(key); }
  static bool hasKey(std::string_view key) { return ZvLib::Utility::SettingTool::HasKey(key); }
  static void clear() { ZvLib::Utility::SettingTool::Clear(); }
};
