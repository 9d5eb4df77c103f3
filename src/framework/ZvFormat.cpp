/*
 * Expands brace placeholders by writing each argument as text and copying the rest through. Format
 * parses index, width and specifier and calls FormatArg::ToString, which answers texts and flags
 * itself and hands numbers to NumberText. There a standard letter picks the writer, and other
 * specifiers go to Custom. Fixed and custom output share one path: the value becomes a Decimal,
 * Split rounds its decimal digits, and the writer adds padding, grouping and sign. No state is
 * kept between calls.
 */
#include "framework/ZvFormat.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ZvLib {
namespace {

// Largest field width taken from a format text; texts come from servers and
// tables, so a huge number must not allocate without bound.
constexpr int kMaxWidth = 1000;

// A number as decimal digits: value = 0.digits x 10^exp (digits without leading zeros, or
// empty for zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  // Position of the decimal point relative to the start of `digits`: 12.5 is "125" with exp 2,
  // 0.05 is "5" with exp -1.
  int exp = 0;
};

Decimal FromUnsigned(std::uint64_t v, bool negative) {
  Decimal d;
  d.negative = negative;
  if (v == 0) return d;
  // Trailing zeros stay (120 is "120", exp 3), and the D format relies on that to use `digits` as
  // the whole number.
  d.digits = std::to_string(v);
  d.exp = static_cast<int>(d.digits.size());
  return d;
}

Decimal FromSigned(std::int64_t v) {
  // Negated as unsigned because the magnitude of the smallest int64 does not fit the signed type.
  std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  return FromUnsigned(mag, v < 0);
}

// A finite double with `significant` digits (15 for a double, 7 for a float), the precision
// the system's number texts are written with.
Decimal FromDouble(double v, int significant) {
  Decimal d;
  d.negative = std::signbit(v);
  if (v == 0) return d;
  char buf[64];
  // %e puts one digit before the point, hence `significant - 1`. 1234.5 prints as 1.2345...e+03,
  // which becomes digits "12345" and exp 4. Limiting a float to 7 digits hides the noise of its
  // widening to double, so 0.1f reads as 0.1.
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
  std::string_view s(buf);
  size_t e = s.find('e');
  // Keeping only digits drops the decimal separator, whichever character the locale uses.
  for (char c : s.substr(0, e))
    if (c >= '0' && c <= '9') d.digits += c;
  int exponent = std::atoi(buf + e + 1);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.exp = exponent + 1;
  return d;
}

// Splits into integer and fraction digits, the fraction rounded (halves away from zero) to
// at most `decimals` digits. The integer part has no leading zeros ("" for zero).
void Split(const Decimal& d, int decimals, std::string& intPart, std::string& frac) {
  intPart.clear();
  frac.clear();
  if (d.digits.empty()) return;
  if (d.exp > 0) {
    size_t n = static_cast<size_t>(d.exp);
    intPart = d.digits.substr(0, std::min(n, d.digits.size()));
    // The digits may end before the decimal point: "12" with exp 4 is 1200.
    if (n > d.digits.size()) intPart.append(n - d.digits.size(), '0');
    if (n < d.digits.size()) frac = d.digits.substr(n);
  } else {
    // The value is below 1, so zeros follow the point first: "123" with exp -2 gives the fraction
    // "00123".
    frac.assign(static_cast<size_t>(-d.exp), '0');
    frac += d.digits;
  }
  if (frac.size() > static_cast<size_t>(decimals)) {
    // Only the first dropped digit decides, which is what rounds halves away from zero. The sign
    // plays no part here.
    bool up = frac[static_cast<size_t>(decimals)] >= '5';
    frac.resize(static_cast<size_t>(decimals));
    if (up) {
      // Both parts are joined so that a carry can cross the point. 0.995 at two decimals keeps
      // "99", which turns to "00" and gets a leading 1; cutting "100" by the fraction's length
      // gives "1" and "00". With 0.7 at no decimals the joined text is empty and becomes "1".
      std::string all = intPart + frac;
      int i = static_cast<int>(all.size()) - 1;
      for (; i >= 0; --i) {
        if (all[static_cast<size_t>(i)] == '9') {
          all[static_cast<size_t>(i)] = '0';
        } else {
          ++all[static_cast<size_t>(i)];
          break;
        }
      }
      if (i < 0) all.insert(all.begin(), '1');
      intPart = all.substr(0, all.size() - frac.size());
      frac = all.substr(all.size() - frac.size());
    }
  }
  size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// Empty strings count as zero. The writers use this on rounded digits to drop the minus sign of a
// value that rounds to nothing.
bool AllZero(const std::string& a, const std::string& b) {
  return a.find_first_not_of('0') == std::string::npos && b.find_first_not_of('0') == std::string::npos;
}

std::string Group(const std::string& digits) {
  std::string out;
  size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three:
    // 1234567 gives 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// "F" and "N": fixed decimals, optionally grouped.
std::string Fixed(const Decimal& d, int decimals, bool grouped) {
  std::string ip, fr;
  Split(d, decimals, ip, fr);
  // Split returns at most `decimals` digits, so the unsigned subtraction cannot wrap. `decimals`
  // must not be negative; NumberText replaces a missing precision with 2 first.
  fr.append(static_cast<size_t>(decimals) - fr.size(), '0');
  if (ip.empty()) ip = "0";
  // Tested after rounding, so -0.001 with two decimals is "0.00" and not "-0.00".
  std::string out = (d.negative && !AllZero(ip, fr)) ? "-" : "";
  out += grouped ? Group(ip) : ip;
  if (decimals > 0) out += "." + fr;
  return out;
}

// The general form with `significant` digits: like printf's %g, with the exponent written
// "E+07" / "E-05".
std::string General(double v, int significant) {
  // Handled before printf, whose spelling of these values differs.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", significant, v);
  std::string s(buf);
  if (size_t e = s.find('e'); e != std::string::npos) s[e] = 'E';
  if (s == "-0") s = "0";
  return s;
}

std::string ShortestDouble(double v) {
  if (std::isnan(v) || std::isinf(v)) return General(v, 15);
  char buf[64];
  // Without a precision, to_chars gives the shortest text that reads back as the same double.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Parses a standard specifier: a letter and at most two digits. False when it is not one.
bool StandardSpec(std::string_view spec, char& letter, int& precision) {
  if (spec.empty() || spec.size() > 3) return false;
  char c = spec[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  // -1 tells the caller that no precision was given, which differs from an explicit 0 as in "N0".
  precision = -1;
  if (spec.size() > 1) {
    int p = 0;
    auto [ptr, ec] = std::from_chars(spec.data() + 1, spec.data() + spec.size(), p);
    if (ec != std::errc() || ptr != spec.data() + spec.size()) return false;
    precision = p;
  }
  // Upper-cased so that callers switch on one case; X looks at the specifier itself to choose the
  // case of its digits.
  letter = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
  return true;
}

// Custom numeric formats: "0", "#", ".", ",", "%", quoted and escaped literals, and up to
// three ";" sections (positive, negative, zero).
std::vector<std::string_view> Sections(std::string_view format) {
  std::vector<std::string_view> out;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      // Skips the escaped character, so neither "\;" nor a quoted semicolon ends a section.
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      out.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  // The tail is added even when empty, so the result has at least one section and Custom may read
  // the first unchecked.
  out.push_back(format.substr(start));
  return out;
}

// Works in two passes: the format is read into tokens while its placeholders are counted, then the
// number is rounded to those counts and written through the tokens. `withSign` is false for a
// section that supplies its own sign.
std::string CustomOne(Decimal d, std::string_view fmt, bool withSign) {
  struct Token {
    enum Kind { Literal, IntDigit, Point, FracDigit } kind;
    std::string text;
  };
  std::vector<Token> tokens;
  bool seenPoint = false, grouping = false, percent = false, sawIntDigit = false;
  int intCount = 0, minInt = 0, fracCount = 0, minFrac = 0;
  bool firstZeroSeen = false;
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c == '0' || c == '#') {
      if (!seenPoint) {
        ++intCount;
        sawIntDigit = true;
        if (c == '0') firstZeroSeen = true;
        // From the first "0" on, each integer placeholder demands a digit: "#,##0" needs one,
        // "0##" three.
        if (firstZeroSeen) ++minInt;
        tokens.push_back({Token::IntDigit, {}});
      } else {
        ++fracCount;
        // The last "0" after the point sets the minimum, so "0.0#" keeps one decimal and allows
        // two.
        if (c == '0') minFrac = fracCount;
        tokens.push_back({Token::FracDigit, {}});
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      tokens.push_back({Token::Point, {}});
    } else if (c == ',') {
      // A comma between integer placeholders turns grouping on.
      if (!seenPoint && sawIntDigit && i + 1 < fmt.size() && (fmt[i + 1] == '0' || fmt[i + 1] == '#')) grouping = true;
    } else if (c == '\\' && i + 1 < fmt.size()) {
      tokens.push_back({Token::Literal, std::string(1, fmt[++i])});
    } else if (c == '\'' || c == '"') {
      size_t end = fmt.find(c, i + 1);
      // An unclosed quote takes the rest of the format as literal text.
      if (end == std::string_view::npos) end = fmt.size();
      tokens.push_back({Token::Literal, std::string(fmt.substr(i + 1, end - i - 1))});
      i = end;
    } else {
      if (c == '%') percent = true;
      tokens.push_back({Token::Literal, std::string(1, c)});
    }
  }
  // Applied after the scan, because a percent sign at any position scales the number: 0.256 with
  // "0.#%" gives 25.6%.
  if (percent && !d.digits.empty()) d.exp += 2;
  std::string ip, fr;
  Split(d, fracCount, ip, fr);
  while (fr.size() > static_cast<size_t>(minFrac) && !fr.empty() && fr.back() == '0') fr.pop_back();
  // Optional zeros were trimmed first, so 1.999 with "0.##" rounds to 2.00 and is written "2";
  // this then restores the zeros the format demands.
  fr.append(static_cast<size_t>(minFrac) > fr.size() ? static_cast<size_t>(minFrac) - fr.size() : 0, '0');
  // Must come before Group, whose commas AllZero would not take for zeros.
  bool zero = AllZero(ip, fr);
  // Padding precedes grouping so that the added zeros are grouped too: 12 with "0,000" gives
  // 0,012.
  if (ip.size() < static_cast<size_t>(minInt)) ip.insert(0, static_cast<size_t>(minInt) - ip.size(), '0');
  if (grouping) ip = Group(ip);

  std::string out = (withSign && d.negative && !zero) ? "-" : "";
  bool intWritten = false;
  size_t fracIndex = 0;
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Token::Literal: out += t.text; break;
      case Token::IntDigit:
        // All integer digits go at the first integer placeholder.
        if (!intWritten) out += ip;
        intWritten = true;
        break;
      case Token::Point:
        // A format such as ".00" has no integer placeholder, so the integer digits go before the
        // point: 12.5 gives 12.50.
        if (!intWritten && intCount == 0) {
          out += ip;
          intWritten = true;
        }
        // The point is left out when no decimals remain, so 3 with "0.#" is "3".
        if (!fr.empty()) out += '.';
        break;
      case Token::FracDigit:
        if (fracIndex < fr.size()) out += fr[fracIndex];
        ++fracIndex;
        break;
    }
  }
  // A format without placeholders is literal text only: the number does not appear.
  return out;
}

std::string Custom(const Decimal& d, std::string_view format) {
  std::vector<std::string_view> sections = Sections(format);
  if (sections.size() == 1) return CustomOne(d, sections[0], true);
  // Zero is decided on the value as the first section rounds it.
  bool isZero = d.digits.empty();
  if (isZero && sections.size() >= 3 && !sections[2].empty()) return CustomOne(d, sections[2], false);
  // The negative section gets no automatic minus: -5 with "0;(0)" gives (5). An empty section
  // falls back to the first, which does write the sign.
  if (d.negative && !isZero && !sections[1].empty()) return CustomOne(d, sections[1], false);
  return CustomOne(d, sections[0], true);
}

bool IsIntegral(const FormatArg::Value& v) {
  return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<std::uint64_t>(v);
}

// Accepts numbers only: std::get throws for other kinds, which ToString has already answered.
Decimal ToDecimal(const FormatArg::Value& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return FromSigned(*i);
  if (auto* u = std::get_if<std::uint64_t>(&v)) return FromUnsigned(*u, false);
  if (auto* f = std::get_if<float>(&v)) return FromDouble(static_cast<double>(*f), 7);
  return FromDouble(std::get<double>(v), 15);
}

std::string NumberText(const FormatArg::Value& v, std::string_view spec) {
  bool isFloat = std::holds_alternative<float>(v);
  double real = 0;
  if (auto* f = std::get_if<float>(&v)) real = static_cast<double>(*f);
  if (auto* dv = std::get_if<double>(&v)) real = *dv;
  bool integral = IsIntegral(v);
  // Integers are written directly and never pass through a double, so large 64-bit values keep all
  // their digits.
  auto general = [&]() -> std::string {
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto* u = std::get_if<std::uint64_t>(&v)) return std::to_string(*u);
    return General(real, isFloat ? 7 : 15);
  };
  if (spec.empty()) return general();
  // Must precede the conversions below, since FromDouble takes finite values only.
  if (!integral && (std::isnan(real) || std::isinf(real))) return General(real, 15);

  char letter = 0;
  int precision = -1;
  if (StandardSpec(spec, letter, precision)) {
    switch (letter) {
      case 'G':
        if (integral || precision <= 0) return general();
        return General(real, precision);
      case 'R':
        // Nine significant digits are enough to tell any two floats apart; a double uses the
        // shortest exact form.
        return integral ? general() : (isFloat ? General(real, 9) : ShortestDouble(real));
      case 'N':
        return Fixed(ToDecimal(v), precision < 0 ? 2 : precision, true);
      case 'F':
        return Fixed(ToDecimal(v), precision < 0 ? 2 : precision, false);
      case 'P': {
        Decimal d = ToDecimal(v);
        // Raising the exponent by two multiplies by 100 without a rounding error: 0.5 gives "50.00
        // %".
        if (!d.digits.empty()) d.exp += 2;
        return Fixed(d, precision < 0 ? 2 : precision, true) + " %";
      }
      case 'D': {
        if (!integral) return general();
        Decimal d = ToDecimal(v);
        std::string digits = d.digits.empty() ? "0" : d.digits;
        // Zeros are added before the sign is put in front, so -7 with D3 gives -007.
        if (precision > 0 && digits.size() < static_cast<size_t>(precision))
          digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return (d.negative ? "-" : "") + digits;
      }
      case 'X': {
        if (!integral) return general();
        // FormatArg widens signed integers to 64 bits, so the original width is unknown here: -1
        // gives FFFFFFFF, while a value below INT32_MIN shows 16 digits.
        std::uint64_t bits = 0;
        if (auto* i = std::get_if<std::int64_t>(&v)) {
          // A negative value that fits 32 bits is written as its 32-bit pattern.
          bits = (*i < 0 && *i >= INT32_MIN) ? static_cast<std::uint32_t>(*i) : static_cast<std::uint64_t>(*i);
        } else {
          bits = std::get<std::uint64_t>(v);
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, spec[0] == 'x' ? "%llx" : "%llX", static_cast<unsigned long long>(bits));
        std::string out(buf);
        if (precision > 0 && out.size() < static_cast<size_t>(precision))
          out.insert(0, static_cast<size_t>(precision) - out.size(), '0');
        return out;
      }
      default:
        break;  // other letters read as a custom format (literal text)
    }
  }
  return Custom(ToDecimal(v), spec);
}

}  // namespace

// An empty argument gives an empty text. These kinds must be answered here, because NumberText
// expects a number.
std::string FormatArg::ToString(std::string_view spec) const {
  if (std::holds_alternative<std::monostate>(value_)) return {};
  if (auto* s = std::get_if<std::string>(&value_)) return *s;
  if (auto* b = std::get_if<bool>(&value_)) return *b ? "True" : "False";
  return NumberText(value_, spec);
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
      size_t nextOpen = format.find('{', i + 1);
      // The closing brace must come before the next opening one. In "{a {0}" the first brace is
      // therefore copied and the later placeholder is still filled.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
        std::string_view inner = format.substr(i + 1, close - i - 1);
        std::string_view head = inner;
        std::string_view spec;
        // The colon is found before the comma, so the comma in "{0:#,##0}" stays in the specifier
        // and is not read as a width.
        if (size_t colon = inner.find(':'); colon != std::string_view::npos) {
          head = inner.substr(0, colon);
          spec = inner.substr(colon + 1);
        }
        std::string_view indexText = head;
        int width = 0;
        bool ok = true;
        if (size_t comma = head.find(','); comma != std::string_view::npos) {
          indexText = head.substr(0, comma);
          std::string_view w = head.substr(comma + 1);
          while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
          while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
          auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), width);
          // The whole width text must be a number within the limit, which also makes the negation
          // of `width` below free of overflow.
          ok = !w.empty() && ec == std::errc() && p == w.data() + w.size() && width <= kMaxWidth && width >= -kMaxWidth;
        }
        size_t index = 0;
        // from_chars skips no spaces and takes no minus sign for an unsigned type, so "{ 0}" and
        // "{-1}" stay as written.
        auto [p, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        ok = ok && ec == std::errc() && p == indexText.data() + indexText.size() && !indexText.empty() &&
             index < args.size();
        if (ok) {
          std::string text = args[index].ToString(spec);
          size_t w = static_cast<size_t>(width < 0 ? -width : width);
          if (text.size() < w) {
            // A positive width aligns right and a negative one left. Longer text is never cut.
            if (width > 0) text.insert(0, w - text.size(), ' ');
            else text.append(w - text.size(), ' ');
          }
          // The text goes straight to the output and is not scanned again, so braces inside an
          // argument are not expanded.
          out += text;
          i = close + 1;
          continue;
        }
      }
      // Not a placeholder we can fill (a stray brace, or too few arguments): kept as written.
      out += c;
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    // A single closing brace also ends up here and is copied.
    out += c;
    ++i;
  }
  return out;
}

}  // namespace ZvLib
