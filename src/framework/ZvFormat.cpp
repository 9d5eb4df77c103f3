#include "framework/ZvFormat.h"

#include <charconv>
#include <cstdio>

namespace ZvLib {
namespace {

std::string GeneralDouble(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

std::string GeneralFloat(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

}  // namespace

std::string FormatArg::ToString(std::string_view spec) const {
  (void)spec;
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(std::uint64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return GeneralDouble(v); }
    std::string operator()(float v) const { return GeneralFloat(v); }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value_);
}

std::string Format(std::string_view format, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '{') {
      if (i + 1 < format.size() && format[i + 1] == '{') {
        out += '{';
        i += 2;
        continue;
      }
      size_t close = format.find('}', i + 1);
      if (close != std::string_view::npos) {
        std::string_view inner = format.substr(i + 1, close - i - 1);
        std::string_view indexText = inner;
        std::string_view spec;
        if (size_t colon = inner.find(':'); colon != std::string_view::npos) {
          indexText = inner.substr(0, colon);
          spec = inner.substr(colon + 1);
        }
        size_t index = 0;
        auto [p, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        if (ec == std::errc() && p == indexText.data() + indexText.size() && !indexText.empty() &&
            index < args.size()) {
          out += args[index].ToString(spec);
          i = close + 1;
          continue;
        }
      }
      out += c;
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace ZvLib
