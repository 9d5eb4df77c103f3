// The configuration tables: one JSON text resource per row class ("Json/<class name>"), read
// on the first lookup of the class and kept until the player leaves the hall or a game.
//
// Lookups by key column (id), by group column and by column value all go through hash
// indexes built once per table and column; no lookup walks the table. Rows are shared,
// immutable objects: a holder keeps its row (and any list it was given) across a reload.
//
// A table that cannot be read (missing resource, text that is not a JSON array) logs an error
// and stays empty until the caches are dropped; it is not read again on every lookup. A bad
// element or cell logs a warning naming the table, row and column and is skipped or defaulted.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "config/dict/DictRows.h"
#include "framework/ManagerBase.h"

namespace ZvDict {

template <typename T>
using RowPtr = std::shared_ptr<const T>;
template <typename T>
using RowList = std::vector<RowPtr<T>>;
template <typename T>
using RowDict = std::unordered_map<std::uint32_t, RowPtr<T>>;
template <typename T>
using RowGroups = std::unordered_map<std::uint32_t, RowList<T>>;

// A value a caller compares a column with: an integer, a text or a real number. It is
// converted to the column's kind before comparing (a text "3" finds the integer 3, the
// integer 3 finds the text "3").
class DictValue {
 public:
  using Value = std::variant<std::int64_t, std::string, double>;
  DictValue(int v) : v_(std::int64_t{v}) {}
  DictValue(long v) : v_(std::int64_t{v}) {}
  DictValue(long long v) : v_(std::int64_t{v}) {}
  DictValue(unsigned v) : v_(std::int64_t{v}) {}
  DictValue(unsigned long v) : v_(static_cast<std::int64_t>(v)) {}
  DictValue(unsigned long long v) : v_(static_cast<std::int64_t>(v)) {}
  DictValue(float v) : v_(double{v}) {}
  DictValue(double v) : v_(v) {}
  DictValue(const char* v) : v_(std::string(v ? v : "")) {}
  DictValue(std::string v) : v_(std::move(v)) {}
  DictValue(std::string_view v) : v_(std::string(v)) {}
  const Value& value() const { return v_; }

 private:
  Value v_;
};

namespace detail {
// The index key of a cell, or of a query value converted to the column's kind; false when the
// value cannot become that kind (it then matches nothing).
bool CellKey(ColKind kind, std::int32_t i, const std::string* s, float f, std::string& out);
bool QueryKey(ColKind kind, const DictValue& value, std::string& out);
// The unsigned key of a key column's cell; false for a negative or non-numeric key.
bool KeyOf(ColKind kind, std::int32_t i, const std::string* s, float f, std::uint32_t& out);
void LogTableError(std::string_view table, std::string_view message);
void LogRowWarning(std::string_view table, std::size_t row, std::string_view message);
void LogQueryWarning(std::string_view table, std::string_view column);
std::size_t NextTypeSlot();
}  // namespace detail

// One condition of a query: the column named `key` equals `param`.
struct DictParam {
  DictParam(std::string column, DictValue value) : key(std::move(column)), param(std::move(value)) {}

  std::string key;
  DictValue param;
  int column = -1;           // the column's position, found by init
  std::string destParam;     // the value's index key in the column's kind
  bool convertible = false;  // whether the value became the column's kind

  // Finds the column on T and converts the value to its kind; false when T has no such
  // column. A value that cannot become the column's kind matches no row.
  template <typename T>
  bool init() {
    const auto& cols = T::Columns();
    for (std::size_t i = 0; i < cols.size(); ++i) {
      if (cols[i].name == key) {
        column = static_cast<int>(i);
        convertible = detail::QueryKey(cols[i].kind, param, destParam);
        if (!convertible) detail::LogQueryWarning(T::kName, key);
        return true;
      }
    }
    return false;
  }

  // Whether the row meets the condition (init<T> must have succeeded).
  template <typename T>
  bool Equals(const T* data) const {
    if (!data || column < 0 || !convertible) return false;
    const Column<T>& c = T::Columns()[static_cast<std::size_t>(column)];
    std::string cell;
    return detail::CellKey(c.kind, c.i ? data->*(c.i) : 0, c.s ? &(data->*(c.s)) : nullptr, c.f ? data->*(c.f) : 0.0f,
                           cell) &&
           cell == destParam;
  }
};

// Conditions that must all hold.
class DictMultParams {
 public:
  // Adds "column `key` equals `param`" (key is a member of the row class's ItemDefine).
  template <typename T>
  void addParam(typename T::ItemDefine key, DictValue param) {
    paramList_.push_back(DictParam{std::string(T::Columns()[static_cast<std::size_t>(key)].name), std::move(param)});
  }
  void addParam(std::string column, DictValue param) {
    paramList_.push_back(DictParam{std::move(column), std::move(param)});
  }
  // Prepares every condition for T; false when any names a column T lacks.
  template <typename T>
  bool init() {
    for (auto& p : paramList_) {
      if (!p.template init<T>()) return false;
    }
    return true;
  }
  template <typename T>
  bool Equals(const T* data) const {
    for (const auto& p : paramList_) {
      if (!p.template Equals<T>(data)) return false;
    }
    return true;
  }

  const std::vector<DictParam>& params() const { return paramList_; }
  std::vector<DictParam>& params() { return paramList_; }

 private:
  std::vector<DictParam> paramList_;
};

class IDictTable {
 public:
  virtual ~IDictTable() = default;
  virtual void Clear() = 0;
};

// The caches of one row class.
template <typename T>
class DictTable : public IDictTable {
 public:
  static constexpr const char* kName = T::kName;

  void Clear() override {
    list_.reset();
    fileRows_.clear();
    valueIndex_.clear();
    idCaches_.clear();
    groupCaches_.clear();
  }

  // Drops the list and its value indexes; the id and group caches stay.
  void ReleaseList() {
    list_.reset();
    fileRows_.clear();
    valueIndex_.clear();
  }

  const std::shared_ptr<const RowList<T>>& List() {
    if (!list_) Load();
    return list_;
  }

  const std::shared_ptr<const RowDict<T>>& IdCache(int column) {
    auto it = idCaches_.find(column);
    if (it != idCaches_.end()) return it->second;
    auto dict = std::make_shared<RowDict<T>>();
    ForEachKey(column, [&](std::uint32_t key, const RowPtr<T>& row) { (*dict)[key] = row; });
    return idCaches_.emplace(column, std::move(dict)).first->second;
  }

  const std::shared_ptr<const RowGroups<T>>& GroupCache(int column) {
    auto it = groupCaches_.find(column);
    if (it != groupCaches_.end()) return it->second;
    auto groups = std::make_shared<RowGroups<T>>();
    ForEachKey(column, [&](std::uint32_t key, const RowPtr<T>& row) { (*groups)[key].push_back(row); });
    return groupCaches_.emplace(column, std::move(groups)).first->second;
  }

  // Positions in the list of the rows whose column has the index key, in file order.
  const std::vector<std::uint32_t>* Matches(int column, const std::string& key) {
    auto& index = ValueIndex(column);
    auto it = index.find(key);
    return it == index.end() ? nullptr : &it->second;
  }

  // Whether row `pos` of the list has the index key in `column`.
  bool RowHasKey(std::uint32_t pos, int column, const std::string& key) {
    std::string cell;
    return CellKeyOf(*(*List())[pos], column, cell) && cell == key;
  }

 private:
  static bool CellKeyOf(const T& row, int column, std::string& out) {
    const Column<T>& c = T::Columns()[static_cast<std::size_t>(column)];
    return detail::CellKey(c.kind, c.i ? row.*(c.i) : 0, c.s ? &(row.*(c.s)) : nullptr, c.f ? row.*(c.f) : 0.0f, out);
  }

  void Load() {
    auto rows = std::make_shared<RowList<T>>();
    fileRows_.clear();
    std::string path = std::string("Json/") + T::kName;
    std::optional<std::string> text = LoadTableText(path);
    if (!text) {
      detail::LogTableError(T::kName, "resource " + path + " not found; the table is empty");
    } else {
      nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
      if (doc.is_discarded() || !doc.is_array()) {
        detail::LogTableError(T::kName, "resource " + path + " is not a JSON array; the table is empty");
      } else {
        rows->reserve(doc.size());
        fileRows_.reserve(doc.size());
        for (std::size_t i = 0; i < doc.size(); ++i) {
          if (!doc[i].is_object()) {
            detail::LogRowWarning(T::kName, i + 1, "not an object; skipped");
            continue;
          }
          auto row = std::make_shared<T>();
          row->init(doc[i], RowContext{T::kName, i + 1});
          rows->push_back(std::move(row));
          fileRows_.push_back(i + 1);
        }
      }
    }
    list_ = std::move(rows);
  }

  template <typename Fn>
  void ForEachKey(int column, Fn&& fn) {
    const auto& rows = *List();
    const Column<T>& c = T::Columns()[static_cast<std::size_t>(column)];
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const T& row = *rows[i];
      std::uint32_t key = 0;
      if (!detail::KeyOf(c.kind, c.i ? row.*(c.i) : 0, c.s ? &(row.*(c.s)) : nullptr, c.f ? row.*(c.f) : 0.0f, key)) {
        detail::LogRowWarning(T::kName, fileRows_[i],
                              std::string("column ") + std::string(c.json) + ": key is not an unsigned number; row left out");
        continue;
      }
      fn(key, rows[i]);
    }
  }

  std::unordered_map<std::string, std::vector<std::uint32_t>>& ValueIndex(int column) {
    auto it = valueIndex_.find(column);
    if (it != valueIndex_.end()) return it->second;
    auto& index = valueIndex_[column];
    const auto& rows = *List();
    std::string key;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (CellKeyOf(*rows[i], column, key)) index[key].push_back(static_cast<std::uint32_t>(i));
    }
    return index;
  }

  static std::optional<std::string> LoadTableText(const std::string& path);

  std::shared_ptr<const RowList<T>> list_;
  std::vector<std::size_t> fileRows_;  // file row (from 1) of each listed row
  std::unordered_map<int, std::unordered_map<std::string, std::vector<std::uint32_t>>> valueIndex_;
  std::unordered_map<int, std::shared_ptr<const RowDict<T>>> idCaches_;
  std::unordered_map<int, std::shared_ptr<const RowGroups<T>>> groupCaches_;
};

std::optional<std::string> LoadTableResource(const std::string& path);

template <typename T>
std::optional<std::string> DictTable<T>::LoadTableText(const std::string& path) {
  return LoadTableResource(path);
}

// The table engine: the caches of every row class, each made on its first use and kept in one
// registry indexed by the row class's slot.
class DictTables {
 public:
  // The table caches of a row class, made on first use.
  template <typename T>
  DictTable<T>& Table() {
    const std::size_t slot = TypeSlot<T>();
    if (slot >= tables_.size()) tables_.resize(slot + 1);
    if (!tables_[slot]) tables_[slot] = std::make_unique<DictTable<T>>();
    return *static_cast<DictTable<T>*>(tables_[slot].get());
  }

  // Drops every table; the next lookup reads its file again. Rows and lists that callers hold
  // stay valid.
  void Clear() { tables_.clear(); }

  // All rows in file order (never null; empty when the table could not be read).
  template <typename T>
  std::shared_ptr<const RowList<T>> getDictList() {
    return Table<T>().List();
  }

  // Drops the row list of T so that the next getDictList reads the file again.
  template <typename T>
  void realeaseDict() {
    const std::size_t slot = TypeSlot<T>();
    if (slot < tables_.size() && tables_[slot]) static_cast<DictTable<T>*>(tables_[slot].get())->ReleaseList();
  }

  // The rows by key column, and the groups by group column.
  template <typename T>
  std::shared_ptr<const RowDict<T>> getDictDict(typename T::ItemDefine key) {
    return Table<T>().IdCache(static_cast<int>(key));
  }
  template <typename T>
  std::shared_ptr<const RowGroups<T>> getDictDictList(typename T::ItemDefine key) {
    return Table<T>().GroupCache(static_cast<int>(key));
  }

  // The row whose key column equals id; null when the table or the id is missing.
  template <typename T>
  RowPtr<T> getConfigById(typename T::ItemDefine key, std::uint32_t id) {
    const auto& dict = *Table<T>().IdCache(static_cast<int>(key));
    auto it = dict.find(id);
    return it == dict.end() ? nullptr : it->second;
  }

  // A copy of the group whose group column equals id, in file order; empty when missing.
  template <typename T>
  RowList<T> getConfigsById(typename T::ItemDefine key, std::uint32_t id) {
    const auto& groups = *Table<T>().GroupCache(static_cast<int>(key));
    auto it = groups.find(id);
    return it == groups.end() ? RowList<T>{} : it->second;
  }

  // The first row (in file order) whose column equals the value; null when none.
  template <typename T>
  RowPtr<T> getConfig(typename T::ItemDefine key, const DictValue& param) {
    DictTable<T>* table = nullptr;
    const std::vector<std::uint32_t>* rows = Matches<T>(key, param, table);
    return rows && !rows->empty() ? (*table->List())[rows->front()] : nullptr;
  }
  template <typename T>
  RowList<T> getConfigs(typename T::ItemDefine key, const DictValue& param) {
    RowList<T> out;
    DictTable<T>* table = nullptr;
    if (const std::vector<std::uint32_t>* rows = Matches<T>(key, param, table)) {
      const auto list = table->List();
      out.reserve(rows->size());
      for (std::uint32_t pos : *rows) out.push_back((*list)[pos]);
    }
    return out;
  }

  // The first row, or every row, that meets all conditions; null (empty) when a condition
  // names a column the row class lacks.
  template <typename T>
  RowPtr<T> getConfig(DictMultParams& params) {
    RowPtr<T> found;
    Query<T>(params, [&](const RowPtr<T>& row) {
      found = row;
      return false;
    });
    return found;
  }
  template <typename T>
  RowPtr<T> getConfig(DictMultParams&& params) { return getConfig<T>(params); }
  template <typename T>
  RowList<T> getConfigs(DictMultParams& params) {
    RowList<T> out;
    Query<T>(params, [&](const RowPtr<T>& row) {
      out.push_back(row);
      return true;
    });
    return out;
  }
  template <typename T>
  RowList<T> getConfigs(DictMultParams&& params) { return getConfigs<T>(params); }

 private:
  template <typename T>
  static std::size_t TypeSlot() {
    static const std::size_t slot = detail::NextTypeSlot();
    return slot;
  }

  // The list positions of the rows whose column equals the value; null when none.
  template <typename T>
  const std::vector<std::uint32_t>* Matches(typename T::ItemDefine key, const DictValue& param, DictTable<T>*& table) {
    const int column = static_cast<int>(key);
    const Column<T>& c = T::Columns()[static_cast<std::size_t>(column)];
    std::string wanted;
    if (!detail::QueryKey(c.kind, param, wanted)) {
      detail::LogQueryWarning(T::kName, c.name);
      return nullptr;
    }
    table = &Table<T>();
    return table->Matches(column, wanted);
  }

  // Calls fn for each matching row in file order until it returns false.
  template <typename T, typename Fn>
  void Query(DictMultParams& params, Fn&& fn) {
    auto& conds = params.params();
    if (conds.empty()) return;
    for (auto& c : conds) {
      if (!c.template init<T>()) return;
    }
    for (auto& c : conds) {
      if (!c.convertible) return;
    }
    DictTable<T>& table = Table<T>();
    // Walk the smallest candidate list and check the other conditions on it.
    const std::vector<std::uint32_t>* best = nullptr;
    std::size_t bestCond = 0;
    for (std::size_t i = 0; i < conds.size(); ++i) {
      const auto* m = table.Matches(conds[i].column, conds[i].destParam);
      if (!m) return;
      if (!best || m->size() < best->size()) {
        best = m;
        bestCond = i;
      }
    }
    const auto list = table.List();
    for (std::uint32_t pos : *best) {
      bool all = true;
      for (std::size_t i = 0; i < conds.size() && all; ++i) {
        if (i != bestCond) all = table.RowHasKey(pos, conds[i].column, conds[i].destParam);
      }
      if (all && !fn((*list)[pos])) return;
    }
  }

  std::vector<std::unique_ptr<IDictTable>> tables_;
};

// The configuration tables' manager. The lookups below are the table engine's (DictTables),
// reached through the manager that owns it.
class IDictManager : public ZvLib::IManager {
 public:
  virtual DictTables& Tables() = 0;

  template <typename T>
  DictTable<T>& Table() { return Tables().template Table<T>(); }
  template <typename T>
  std::shared_ptr<const RowList<T>> getDictList() { return Tables().template getDictList<T>(); }
  template <typename T>
  void realeaseDict() { Tables().template realeaseDict<T>(); }
  template <typename T>
  std::shared_ptr<const RowDict<T>> getDictDict(typename T::ItemDefine key) {
    return Tables().template getDictDict<T>(key);
  }
  template <typename T>
  std::shared_ptr<const RowGroups<T>> getDictDictList(typename T::ItemDefine key) {
    return Tables().template getDictDictList<T>(key);
  }
  template <typename T>
  RowPtr<T> getConfigById(typename T::ItemDefine key, std::uint32_t id) {
    return Tables().template getConfigById<T>(key, id);
  }
  template <typename T>
  RowList<T> getConfigsById(typename T::ItemDefine key, std::uint32_t id) {
    return Tables().template getConfigsById<T>(key, id);
  }
  template <typename T>
  RowPtr<T> getConfig(typename T::ItemDefine key, const DictValue& param) {
    return Tables().template getConfig<T>(key, param);
  }
  template <typename T>
  RowList<T> getConfigs(typename T::ItemDefine key, const DictValue& param) {
    return Tables().template getConfigs<T>(key, param);
  }
  template <typename T>
  RowPtr<T> getConfig(DictMultParams& params) { return Tables().template getConfig<T>(params); }
  template <typename T>
  RowPtr<T> getConfig(DictMultParams&& params) { return Tables().template getConfig<T>(params); }
  template <typename T>
  RowList<T> getConfigs(DictMultParams& params) { return Tables().template getConfigs<T>(params); }
  template <typename T>
  RowList<T> getConfigs(DictMultParams&& params) { return Tables().template getConfigs<T>(params); }
};

class DictManager : public ZvLib::ManagerBase<DictManager, IDictManager> {
 public:
  static constexpr const char* kName = "DictManager";

  DictTables& Tables() override { return tables_; }
  // Drops every table; the next lookup of any table reads its file again. Rows and lists that
  // callers hold stay valid.
  void Clear() override { tables_.Clear(); }
  void OnLeaveHall() override { Clear(); }
  void OnLeaveGame() override { Clear(); }

 private:
  DictTables tables_;
};

}  // namespace ZvDict
