// Rows of the configuration tables: each table is a JSON array of objects, one object per row,
// whose members are the row's columns matched by exact name. A row class lists its columns once
// (name, JSON member, kind) and gets from that its fields, read-only accessors, the column enum
// ItemDefine (member 0 is the key column) and the column table used by the lookups.
//
// Reading is tolerant: a missing column keeps its initial value (empty text, 0, 0.0) silently;
// a column that is present but cannot be read as its kind logs a warning naming the table, the
// row and the column and keeps the initial value. Nothing here throws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ZvDict {

enum class ColKind { Int, Text, Float };

// Where a row came from, for warnings: the table name and the row's position (from 1).
struct RowContext {
  std::string_view table;
  std::size_t row = 0;
};

// Logs "table T row N column C: message".
void WarnCell(const RowContext& ctx, std::string_view column, std::string_view message);

class CParseJsonData {
 public:
  // Text of a member: a text as it is, a number in decimal. True when it exists and is not empty.
  static bool getJsonData(const nlohmann::json* json, std::string_view key, std::string& strValue);
  // A 32-bit integer member, or a text holding one (blanks and a sign allowed). 0 and false
  // otherwise (a real number such as 1.5 fails).
  static bool getJsonData(const nlohmann::json* json, std::string_view key, std::int32_t& nValue);
  // A number, or a text holding one. 0 and false otherwise.
  static bool getJsonData(const nlohmann::json* json, std::string_view key, float& fValue);
};

template <typename T>
struct Column {
  std::string_view name;  // the property name, also the ItemDefine member's description
  std::string_view json;  // the JSON member name
  ColKind kind;
  std::int32_t T::*i = nullptr;
  std::string T::*s = nullptr;
  float T::*f = nullptr;
};

template <typename T>
Column<T> MakeColumn(std::string_view name, std::string_view json, std::int32_t T::*m) {
  return Column<T>{name, json, ColKind::Int, m, nullptr, nullptr};
}
template <typename T>
Column<T> MakeColumn(std::string_view name, std::string_view json, std::string T::*m) {
  return Column<T>{name, json, ColKind::Text, nullptr, m, nullptr};
}
template <typename T>
Column<T> MakeColumn(std::string_view name, std::string_view json, float T::*m) {
  return Column<T>{name, json, ColKind::Float, nullptr, nullptr, m};
}

class IDictBase {
 public:
  virtual ~IDictBase() = default;
  virtual void init(const nlohmann::json& data, const RowContext& ctx) = 0;
};

class tDictBase : public IDictBase {
 public:
  void init(const nlohmann::json& data, const RowContext& ctx) override {}

  // Splits the text at every `split` and reads each element as a 32-bit integer. False, with
  // `out` emptied, when any element (an empty one included) is not a number; an empty text
  // gives no elements and true.
  static bool parseIntList(std::string_view str, char split, std::vector<std::int32_t>& out);
  // The same; a text that does not read logs a warning and gives the empty list.
  static std::vector<std::int32_t> parseIntList(std::string_view str, char split);

 protected:
  // Runs after the columns are read: rows with list columns parse them here, once.
  virtual void AfterRead(const RowContext& ctx) {}

  template <typename T>
  static void ReadColumns(T& row, const std::vector<Column<T>>& columns, const nlohmann::json& data,
                          const RowContext& ctx) {
    for (const Column<T>& c : columns) {
      auto it = data.find(c.json);
      if (it == data.end() || it->is_null()) continue;
      switch (c.kind) {
        case ColKind::Text:
          CParseJsonData::getJsonData(&data, c.json, row.*(c.s));
          break;
        case ColKind::Int:
          if (!CParseJsonData::getJsonData(&data, c.json, row.*(c.i)))
            WarnCell(ctx, c.json, "not a 32-bit integer; using 0");
          break;
        case ColKind::Float:
          if (!CParseJsonData::getJsonData(&data, c.json, row.*(c.f)))
            WarnCell(ctx, c.json, "not a number; using 0");
          break;
      }
    }
  }
};

}  // namespace ZvDict

// Column-list macros. A list is X(Name, "json member", Kind) entries, Kind one of Int, Text, Float.
#define ZVDICT_TYPE_Int std::int32_t
#define ZVDICT_TYPE_Text std::string
#define ZVDICT_TYPE_Float float
#define ZVDICT_RET_Int std::int32_t
#define ZVDICT_RET_Text const std::string&
#define ZVDICT_RET_Float float
#define ZVDICT_FIELD_(name, json, kind) ZVDICT_TYPE_##kind name##_{};
#define ZVDICT_GETTER_(name, json, kind) ZVDICT_RET_##kind name() const { return name##_; }
#define ZVDICT_ENUM_(name, json, kind) name,
#define ZVDICT_COLUMN_(name, json, kind) ::ZvDict::MakeColumn<Self>(#name, json, &Self::name##_),

// Declares the accessors, the column table and (private) the fields of a row class.
#define ZVDICT_ROW(Class, LIST)                                                        \
 public:                                                                               \
  using Self = Class;                                                                  \
  static constexpr const char* kName = #Class;                                         \
  LIST(ZVDICT_GETTER_)                                                                 \
  static const std::vector<::ZvDict::Column<Class>>& Columns() {                       \
    static const std::vector<::ZvDict::Column<Class>> columns{LIST(ZVDICT_COLUMN_)};   \
    return columns;                                                                    \
  }                                                                                    \
  void init(const nlohmann::json& data, const ::ZvDict::RowContext& ctx) override {    \
    ReadColumns(*this, Columns(), data, ctx);                                          \
    AfterRead(ctx);                                                                    \
  }                                                                                    \
                                                                                       \
 private:                                                                              \
  LIST(ZVDICT_FIELD_)                                                                  \
                                                                                       \
 public:

// The column enum: one member per column, in column order (member 0 is the key column).
#define ZVDICT_ITEMDEFINE(LIST) enum class ItemDefine : int { LIST(ZVDICT_ENUM_) };
