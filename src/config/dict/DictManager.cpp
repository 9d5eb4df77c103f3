/*
 * Supplies the non-template helpers for table lookups: text keys for cells and queries, unsigned
 * row keys, log lines and type numbers. A cell goes through CellKey and a looked-up value through
 * QueryKey; both must give the same text for equal values of a column kind, so a change to one
 * form needs the same change in the other. KeyOf is separate and yields a number.
 */
#include "config/dict/DictManager.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "config/TextParse.h"
#include "framework/ZvDebug.h"
#include "resources/ResourceManager.h"

namespace ZvDict {

namespace detail {

namespace {
// The key is the decimal form of the float's bits, so matching is exact and no rounding in print
// can merge two values: 1.0 gives "1065353216".
std::string FloatKey(float f) {
  if (f == 0.0f) f = 0.0f;  // -0 and 0 are one value
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return std::to_string(bits);
}

std::string TextOfReal(double d) {
  // Whole values drop the fraction, so 5.0 becomes "5" and can match a text cell "5", where dump
  // would give "5.0". The bound keeps the cast well inside 64 bits.
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
    return std::to_string(static_cast<std::int64_t>(d));
  return nlohmann::json(d).dump();
}
}  // namespace

bool CellKey(ColKind kind, std::int32_t i, const std::string* s, float f, std::string& out) {
  switch (kind) {
    case ColKind::Int:
      out = std::to_string(i);
      return true;
    case ColKind::Text:
      out = s ? *s : std::string();
      return true;
    case ColKind::Float:
      out = FloatKey(f);
      return true;
  }
  return false;
}

// False means that no cell of this kind can equal the value. For an integer column 7, " +7 " and
// 7.0 all become "7", while 7.5 and "abc" fail.
bool QueryKey(ColKind kind, const DictValue& value, std::string& out) {
  const auto& v = value.value();
  switch (kind) {
    case ColKind::Int: {
      // Held in 64 bits so that 5000000000 reaches the range check below intact instead of being
      // cut to a different, valid 32-bit number.
      std::int64_t n = 0;
      if (auto* i = std::get_if<std::int64_t>(&v)) {
        n = *i;
      } else if (auto* s = std::get_if<std::string>(&v)) {
        auto parsed = ZvLib::TextParse::ToInt32(*s);
        if (!parsed) return false;
        n = *parsed;
      } else {
        double d = std::get<double>(v);
        // Fractions, infinities and NaN must go before the cast, which is undefined for values
        // that do not fit.
        if (!std::isfinite(d) || d != std::floor(d)) return false;
        if (d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
          return false;
        n = static_cast<std::int64_t>(d);
      }
      if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return false;
      out = std::to_string(n);
      return true;
    }
    // Text compares character by character: the number 7 finds "7" but not "07".
    case ColKind::Text:
      if (auto* i = std::get_if<std::int64_t>(&v))
        out = std::to_string(*i);
      else if (auto* s = std::get_if<std::string>(&v))
        out = *s;
      else
        out = TextOfReal(std::get<double>(v));
      return true;
    case ColKind::Float: {
      float f = 0.0f;
      if (auto* i = std::get_if<std::int64_t>(&v)) {
        f = static_cast<float>(*i);
      } else if (auto* s = std::get_if<std::string>(&v)) {
        auto parsed = ZvLib::TextParse::ToFloat(*s);
        if (!parsed) return false;
        f = *parsed;
      } else {
        // Narrowed to the cell's precision before the bits are taken; the double 0.1 then matches
        // a cell read as 0.1.
        f = static_cast<float>(std::get<double>(v));
      }
      out = FloatKey(f);
      return true;
    }
  }
  return false;
}

// Negative or unreadable cells give no key and leave the output untouched. Text is parsed, so "07"
// and "7" give the same key, unlike in CellKey.
bool KeyOf(ColKind kind, std::int32_t i, const std::string* s, float f, std::uint32_t& out) {
  switch (kind) {
    case ColKind::Int:
      if (i < 0) return false;
      out = static_cast<std::uint32_t>(i);
      return true;
    case ColKind::Text: {
      auto parsed = s ? ZvLib::TextParse::ToUInt32(*s) : std::nullopt;
      if (!parsed) return false;
      out = *parsed;
      return true;
    }
    case ColKind::Float:
      if (!std::isfinite(f) || f < 0.0f || f != std::floor(f) || f > 4294967295.0f) return false;
      out = static_cast<std::uint32_t>(f);
      return true;
  }
  return false;
}

void LogTableError(std::string_view table, std::string_view message) {
  ZvLib::ZvDebug::ErrorF("table {0}: {1}", std::string(table), std::string(message));
}

void LogRowWarning(std::string_view table, std::size_t row, std::string_view message) {
  ZvLib::ZvDebug::WarnF("table {0} row {1}: {2}", std::string(table), row, std::string(message));
}

void LogQueryWarning(std::string_view table, std::string_view column) {
  ZvLib::ZvDebug::WarnF("table {0}: a lookup on column {1} gave a value of another kind; no row matches",
                        std::string(table), std::string(column));
}

// Each call hands out the next number from 0, also across threads. Numbers follow call order, so a
// caller must keep its own and not expect the same one in another run.
std::size_t NextTypeSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

}  // namespace detail

std::optional<std::string> LoadTableResource(const std::string& path) {
  return ZvLib::LoadTextResource(path);
}

}  // namespace ZvDict
