// The system's composite formatter: "{0}", "{1:N0}", "{0,5}", ... filled from an argument
// list. It never throws: a placeholder whose argument is missing, or a stray brace, stays as
// written.
//
// Number specifiers: G[n] (general; a float with 7 significant digits, a double with 15,
// exponents as "E+07"), R, N[n] (grouped, 2 decimals by default), F[n], D[n], X[n], P[n], and
// custom formats of "0", "#", ".", ",", "%", literals and ";" sections ("0.#", "#,##0.00",
// "0.### "). Decimals are rounded halves away from zero. Texts and flags ignore the
// specifier; flags are written "True" / "False".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ZvLib {

class FormatArg {
 public:
  using Value = std::variant<std::monostate, std::int64_t, std::uint64_t, double, float, bool, std::string>;

  FormatArg() = default;
  FormatArg(int v) : value_(std::int64_t{v}) {}
  FormatArg(long v) : value_(std::int64_t{v}) {}
  FormatArg(long long v) : value_(std::int64_t{v}) {}
  FormatArg(unsigned v) : value_(std::uint64_t{v}) {}
  FormatArg(unsigned long v) : value_(std::uint64_t{v}) {}
  FormatArg(unsigned long long v) : value_(std::uint64_t{v}) {}
  FormatArg(short v) : value_(std::int64_t{v}) {}
  FormatArg(unsigned short v) : value_(std::uint64_t{v}) {}
  FormatArg(signed char v) : value_(std::int64_t{v}) {}
  FormatArg(unsigned char v) : value_(std::uint64_t{v}) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(float v) : value_(v) {}
  FormatArg(bool v) : value_(v) {}
  FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
  FormatArg(std::string v) : value_(std::move(v)) {}
  FormatArg(std::string_view v) : value_(std::string(v)) {}

  const Value& value() const { return value_; }
  // The argument written with an optional format specifier ("N0", "0.#", "F2", "D3", ...).
  std::string ToString(std::string_view spec = {}) const;

 private:
  Value value_;
};

// Formats `format`, replacing "{index}" and "{index:spec}" with the arguments.
// "{{" and "}}" stand for single braces.
std::string Format(std::string_view format, const std::vector<FormatArg>& args);

template <typename... Args>
std::string FormatText(std::string_view format, Args&&... args) {
  return Format(format, std::vector<FormatArg>{FormatArg(std::forward<Args>(args))...});
}

}  // namespace ZvLib
