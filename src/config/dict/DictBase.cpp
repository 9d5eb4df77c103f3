/*
 * Reads single members of a JSON row into typed values and splits list texts into integers. The
 * getJsonData overloads share one lookup, reset their output before anything can fail, and report
 * success by their result. Numbers held as text go through the shared parser, so both spellings of
 * a value read alike.
 */
#include "config/dict/DictBase.h"

#include <limits>

#include "config/TextParse.h"
#include "framework/JsonExtension.h"
#include "framework/ZvDebug.h"

namespace ZvDict {

using ZvLib::TextParse::ToFloat;
using ZvLib::TextParse::ToInt32;

void WarnCell(const RowContext& ctx, std::string_view column, std::string_view message) {
  ZvLib::ZvDebug::WarnF("table {0} row {1} column {2}: {3}", std::string(ctx.table), ctx.row,
                        std::string(column), std::string(message));
}

namespace {
// Null stands for a null row, an empty key, a row that is not an object or an absent member.
// Otherwise the pointer leads into the caller's JSON and is good only while that stays unchanged.
const nlohmann::json* Member(const nlohmann::json* json, std::string_view key) {
  if (!json || key.empty() || !json->is_object()) return nullptr;
  auto it = json->find(key);
  if (it == json->end()) return nullptr;
  return &*it;
}

}  // namespace

bool CParseJsonData::getJsonData(const nlohmann::json* json, std::string_view key, std::string& strValue) {
  strValue.clear();
  const nlohmann::json* m = Member(json, key);
  if (!m) return false;
  strValue = JsonExtension::TextForm(*m);
  return !strValue.empty();
}

bool CParseJsonData::getJsonData(const nlohmann::json* json, std::string_view key, std::int32_t& nValue) {
  nValue = 0;
  const nlohmann::json* m = Member(json, key);
  if (!m) return false;
  if (m->is_number_integer()) {
    // Unsigned and signed members alike; a value outside 32 bits does not read.
    if (m->is_number_unsigned()) {
      // is_number_integer holds for both forms, so the unsigned one is split off first: read as
      // signed, a value above the signed 64-bit range would turn negative. 3000000000 fails here.
      std::uint64_t u = m->get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
      nValue = static_cast<std::int32_t>(u);
      return true;
    }
    std::int64_t v = m->get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      return false;
    nValue = static_cast<std::int32_t>(v);
    return true;
  }
  // A real number such as 2.0 ends here and fails too, because only the stored kind counts, not
  // whether the value is whole.
  if (!m->is_string()) return false;
  if (auto parsed = ToInt32(m->get_ref<const std::string&>())) {
    nValue = *parsed;
    return true;
  }
  return false;
}

bool CParseJsonData::getJsonData(const nlohmann::json* json, std::string_view key, float& fValue) {
  fValue = 0.0f;
  const nlohmann::json* m = Member(json, key);
  if (!m) return false;
  // Integers count as numbers here, so a member 3 reads as 3.0.
  if (m->is_number()) {
    fValue = m->get<float>();
    return true;
  }
  if (!m->is_string()) return false;
  if (auto parsed = ToFloat(m->get_ref<const std::string&>())) {
    fValue = *parsed;
    return true;
  }
  return false;
}

bool tDictBase::parseIntList(std::string_view str, char split, std::vector<std::int32_t>& out) {
  out.clear();
  if (str.empty()) return true;
  std::size_t start = 0;
  while (true) {
    std::size_t pos = str.find(split, start);
    std::string_view item =
        str.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
    auto v = ToInt32(item);
    if (!v) {
      out.clear();
      return false;
    }
    out.push_back(*v);
    // The test comes after the push so that the last element is kept. For "1,2," the search
    // resumes at position 4, the end of the text; the element there is empty and the whole list
    // fails.
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return true;
}

// The failed parse has already emptied the list, so elements read before the bad one do not leak
// out: "1,x" gives nothing, not 1.
std::vector<std::int32_t> tDictBase::parseIntList(std::string_view str, char split) {
  std::vector<std::int32_t> out;
  if (!parseIntList(str, split, out)) {
    ZvLib::ZvDebug::WarnF("integer list \"{0}\" does not read; using the empty list", std::string(str));
  }
  return out;
}

}  // namespace ZvDict
