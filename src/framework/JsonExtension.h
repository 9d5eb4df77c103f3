// Typed reads of members of parsed JSON with defaults. The reads never fail on missing or
// wrongly shaped data: they give "", 0, false or null. A member's kind follows the JSON
// model the system reads with: integers that fit 32 bits are "int", other integers "long".
// Works with nlohmann::json and nlohmann::ordered_json.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/ZvFormat.h"

class JsonExtension {
 public:
  using JsonData = nlohmann::json;

  // Null for an empty text; a text that does not parse logs "ToJsonData error:" with the
  // parser's message as a console error line and gives null.
  static std::optional<JsonData> ToJsonData(std::string_view text);

  // False for missing data, a value that is not an object, or an empty key.
  template <typename J>
  static bool Contains(const J* data, std::string_view key) {
    return data && !key.empty() && data->is_object() && data->contains(key);
  }
  // The member, or null when missing or JSON null. The pointer lives as long as `data`.
  template <typename J>
  static const J* GetJsonData(const J* data, std::string_view key) {
    if (!Contains(data, key)) return nullptr;
    const J& member = (*data)[typename J::object_t::key_type(key)];
    return member.is_null() ? nullptr : &member;
  }

  template <typename J>
  static std::string GetString(const J* data, std::string_view key) {
    const J* m = GetJsonData(data, key);
    return m ? TextForm(*m) : std::string();
  }

  template <typename J>
  static std::int32_t GetInt(const J* data, std::string_view key) {
    const J* m = GetJsonData(data, key);
    if (!m) return 0;
    if (IsInt(*m)) return static_cast<std::int32_t>(m->template get<std::int64_t>());
    return ParseOr<std::int32_t>(TextForm(*m));
  }

  template <typename J>
  static std::uint32_t GetUInt(const J* data, std::string_view key) {
    const J* m = GetJsonData(data, key);
    if (!m) return 0;
    // A negative int wraps.
    if (IsInt(*m)) return static_cast<std::uint32_t>(static_cast<std::int32_t>(m->template get<std::int64_t>()));
    return ParseOr<std::uint32_t>(TextForm(*m));
  }

  template <typename J>
  static std::int64_t GetLong(const J* data, std::string_view key) {
    const J* m = GetJsonData(data, key);
    if (!m) return 0;
    if (m->is_number_integer() && !IsInt(*m) && !m->is_number_unsigned()) return m->template get<std::int64_t>();
    return ParseOr<std::int64_t>(TextForm(*m));
  }

  template <typename J>
  static bool GetBool(const J* data, std::string_view key) {
    const J* m = GetJsonData(data, key);
    return m && m->is_boolean() && m->template get<bool>();
  }

  // The same reads on a value held by reference or by optional.
  template <typename J>
  static bool Contains(const std::optional<J>& d, std::string_view key) { return Contains(d ? &*d : nullptr, key); }
  template <typename J>
  static const J* GetJsonData(const std::optional<J>& d, std::string_view key) { return GetJsonData(d ? &*d : nullptr, key); }
  template <typename J>
  static std::string GetString(const std::optional<J>& d, std::string_view key) { return GetString(d ? &*d : nullptr, key); }
  template <typename J>
  static std::int32_t GetInt(const std::optional<J>& d, std::string_view key) { return GetInt(d ? &*d : nullptr, key); }
  template <typename J>
  static std::uint32_t GetUInt(const std::optional<J>& d, std::string_view key) { return GetUInt(d ? &*d : nullptr, key); }
  template <typename J>
  static std::int64_t GetLong(const std::optional<J>& d, std::string_view key) { return GetLong(d ? &*d : nullptr, key); }
  template <typename J>
  static bool GetBool(const std::optional<J>& d, std::string_view key) { return GetBool(d ? &*d : nullptr, key); }

  // A value's text form: a text unchanged, numbers in their general form (12.0 gives "12"),
  // flags "True" / "False", objects and arrays as JSON.
  template <typename J>
  static std::string TextForm(const J& v) {
    if (v.is_string()) return v.template get<std::string>();
    if (v.is_boolean()) return v.template get<bool>() ? "True" : "False";
    if (v.is_number_unsigned()) return std::to_string(v.template get<std::uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.template get<std::int64_t>());
    if (v.is_number_float()) return ZvLib::FormatArg(v.template get<double>()).ToString();
    if (v.is_null()) return "";
    return v.dump();
  }

 private:
  template <typename J>
  static bool IsInt(const J& v) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) return v.template get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    std::int64_t i = v.template get<std::int64_t>();
    return i >= INT32_MIN && i <= INT32_MAX;
  }

  // A whole-text parse (blanks around and a leading "+" allowed); 0 when it fails.
  template <typename T>
  static T ParseOr(std::string text) {
    size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return 0;
    size_t e = text.find_last_not_of(" \t\r\n");
    std::string_view s(text.data() + b, e - b + 1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T value{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || p != s.data() + s.size()) return 0;
    return value;
  }
};
