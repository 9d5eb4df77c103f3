/*
 * Turns the packed text columns of fish, path, shoal and room rows into typed lists while a row is
 * read, so later readers get ready vectors. Each AfterRead needs the row's text members filled
 * first. Bad text does not reject the row: a fish target is dropped silently, while a bad path
 * point or integer list is reported.
 */
#include "config/dict/DictRows.h"

#include "config/TextParse.h"

namespace ZvDict {

namespace {
// Reads a list column once at load; a bad text is reported with its table, row and column.
std::vector<std::int32_t> ReadIntList(const std::string& text, const RowContext& ctx, std::string_view column) {
  std::vector<std::int32_t> out;
  if (!tDictBase::parseIntList(text, ';', out)) {
    WarnCell(ctx, column, "\"" + text + "\" is not a list of integers separated by ';'; using the empty list");
  }
  return out;
}
}  // namespace

void tDictFish::AfterRead(const RowContext& ctx) {
  targetIds_.clear();
  std::string_view rest = Target_;
  // "3;5;" gives 3 and 5: nothing is left after the last ';', so the loop ends.
  while (!rest.empty()) {
    std::size_t pos = rest.find(';');
    std::string_view item = rest.substr(0, pos);
    if (auto id = ZvLib::TextParse::ToUInt32(item)) targetIds_.push_back(*id);
    if (pos == std::string_view::npos) break;
    rest.remove_prefix(pos + 1);
  }
}

bool tDictPath::parsePoint(std::string_view text, PathPoint& out) {
  float v[3] = {0.0f, 0.0f, 0.0f};
  int n = 0;
  while (true) {
    std::size_t pos = text.find(';');
    // Tested before the write, so a fourth part, as in "1;2;3;4", fails instead of running past
    // v[2].
    if (n == 3) return false;
    auto f = ZvLib::TextParse::ToFloat(text.substr(0, pos));
    if (!f) return false;
    v[n++] = *f;
    if (pos == std::string_view::npos) break;
    text.remove_prefix(pos + 1);
  }
  if (n < 2) return false;
  // Written only on success; "1;2" leaves z at 0.
  out = PathPoint{v[0], v[1], v[2]};
  return true;
}

void tDictPath::AfterRead(const RowContext& ctx) {
  points_.clear();
  const std::string* texts[] = {&Point1_, &Point2_, &Point3_, &Point4_, &Point5_, &Point6_};
  static constexpr const char* kNames[] = {"Point1", "Point2", "Point3", "Point4", "Point5", "Point6"};
  for (int i = 0; i < 6; ++i) {
    // An unused column is skipped without a warning, so list positions can differ from column
    // numbers: with Point1 read and Point2 empty, Point3 lands at index 1.
    if (texts[i]->empty()) continue;
    PathPoint p;
    if (parsePoint(*texts[i], p)) {
      points_.push_back(p);
    } else {
      WarnCell(ctx, kNames[i], "\"" + *texts[i] + "\" is not a point x;y or x;y;z; left out");
    }
  }
}

void tDictSceneShoal::AfterRead(const RowContext& ctx) { formationIds_ = ReadIntList(Formation_, ctx, "Formation"); }

void tdictroom::AfterRead(const RowContext& ctx) { gunIds_ = ReadIntList(GUN_LIST_, ctx, "GUN_LIST"); }

}  // namespace ZvDict
