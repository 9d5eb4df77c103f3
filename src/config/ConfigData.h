// A key-to-value store whose keys compare without letter case (every key is lower-cased on
// the way in). Holds the client configuration and the client information.
//
// Typed getters never throw: a missing key gives the caller's default silently; a stored value
// that does not convert to the asked kind (a text that is not a number, a number out of range)
// gives the default and logs a warning naming the key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace ZvLib {

class ConfigData {
 public:
  // None is a key stored without a value.
  using Value = std::variant<std::monostate, std::string, std::int32_t, std::uint32_t, bool>;

  ConfigData() = default;

  void Clear() { dictData_.clear(); }
  void ClearValue(std::string_view key);

  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  bool GetBool(std::string_view key, bool defaultValue) const;
  std::uint32_t GetUInt(std::string_view key, std::uint32_t defaultValue) const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  // The stored value itself, or the default when the key is missing.
  Value GetValue(std::string_view key, const Value& defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  void SetValue(std::string_view key, Value value);
  void SetValue(std::string_view key, const char* text) { SetValue(key, Value(std::string(text ? text : ""))); }

  // Debug dump hook; writes nothing.
  void WriteDebug(std::string_view group) const {}

  std::size_t Count() const { return dictData_.size(); }

 private:
  const Value* Find(std::string_view key) const;

  std::unordered_map<std::string, Value> dictData_;
};

}  // namespace ZvLib
