/*
 * Pins down the text that ZvLib makes from format strings and values, in the style of .NET
 * composite and numeric formats. Format and FormatText fill placeholders from a list or from
 * direct arguments, while FormatArg holds one value and its ToString applies a single specifier.
 * Tables of cases fix the exact output, and the last test feeds generated texts to both routes to
 * show that neither throws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "framework/ZvFormat.h"

using ZvLib::FormatArg;
using ZvLib::FormatText;

TEST(ZvFormat, CompositeFormatNeverThrowsAndKeepsWhatItCannotFill) {
  struct Case {
    const char* format;
    const char* want;
  } cases[] = {
      {"{0} and {1}", "a and 7"},
      {"{1}{0}{1}", "7a7"},
      {"{2}", "{2}"},                 // too few arguments: the placeholder stays
      {"x {0} {5:N0} y", "x a {5:N0} y"},
      {"{", "{"},
      {"}", "}"},
      {"{}", "{}"},
      {"{x}", "{x}"},
      {"{-1}", "{-1}"},
      {"{0", "{0"},
      {"{{0}}", "{0}"},
      {"{{{0}}}", "{a}"},
      {"{ {0}", "{ a"},
      {"a}b{", "a}b{"},
      {"{0,3}|{0,-3}|", "  a|a  |"},
      {"{1,99999999}", "{1,99999999}"},
      {"{99999999999999999999}", "{99999999999999999999}"},
  };
  // Each row gets the same two arguments, so index 2 is the first without a value. In "{{{0}}}"
  // the outer pairs become single braces around the filled "a". A width of 3 pads on the left and
  // -3 on the right; a huge width leaves the placeholder as it stands.
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, "a", 7), c.want) << c.format;
  // A null argument fills its place with nothing, whereas an empty argument list leaves the
  // placeholder in the text.
  EXPECT_EQ(FormatText("{0}", nullptr), "");
  EXPECT_EQ(ZvLib::Format("{0}", {}), "{0}");
}

TEST(ZvFormat, ValuesInTheirDefaultTextForms) {
  EXPECT_EQ(FormatArg(true).ToString(), "True");
  EXPECT_EQ(FormatArg(false).ToString(), "False");
  EXPECT_EQ(FormatArg(-42).ToString(), "-42");
  EXPECT_EQ(FormatArg(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
  EXPECT_EQ(FormatArg(1.5f).ToString(), "1.5");
  EXPECT_EQ(FormatArg(1234.5678f).ToString(), "1234.568");  // seven significant digits
  EXPECT_EQ(FormatArg(0.1f).ToString(), "0.1");
  // Ten million needs eight digits, one more than a float's seven, so the exponent form takes
  // over; 1e15 does the same for a double's fifteen.
  EXPECT_EQ(FormatArg(1e7f).ToString(), "1E+07");
  EXPECT_EQ(FormatArg(0.00001f).ToString(), "1E-05");
  EXPECT_EQ(FormatArg(12.0).ToString(), "12");
  EXPECT_EQ(FormatArg(0.1 + 0.2).ToString(), "0.3");  // fifteen significant digits
  EXPECT_EQ(FormatArg(1e15).ToString(), "1E+15");
  EXPECT_EQ(FormatArg(-0.0).ToString(), "0");
  // Infinity has no digits to group, so the specifier has no effect, just as with the string
  // below.
  EXPECT_EQ(FormatArg(std::numeric_limits<double>::infinity()).ToString("N2"), "Infinity");
  EXPECT_EQ(FormatArg(std::numeric_limits<double>::quiet_NaN()).ToString(), "NaN");
  EXPECT_EQ(FormatArg("text").ToString("N0"), "text");
}

TEST(ZvFormat, StandardNumberSpecifiers) {
  struct Case {
    FormatArg value;
    const char* spec;
    const char* want;
  } cases[] = {
      {1234567, "N0", "1,234,567"},
      {-1234567, "N0", "-1,234,567"},
      {999, "N0", "999"},
      {0, "N0", "0"},
      {std::int64_t{9223372036854775807}, "N0", "9,223,372,036,854,775,807"},
      {std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
      {1234.5, "N", "1,234.50"},
      {1234.5, "N0", "1,235"},   // halves away from zero
      {-2.5, "N0", "-3"},
      {0.125, "N2", "0.13"},
      {-0.001, "N2", "0.00"},
      {3.14159, "F2", "3.14"},
      {2.0f, "F3", "2.000"},
      {7, "F1", "7.0"},
      {7, "D3", "007"},
      {-7, "D3", "-007"},
      {255, "X", "FF"},
      {255, "x4", "00ff"},
      {-1, "X", "FFFFFFFF"},
      {0.256, "P1", "25.6 %"},
      {1.23456789, "G3", "1.23"},
      {2.5, "D3", "2.5"},  // not an integer: the general form
      {99.5, "F0", "100"},
  };
  // The lowest int64 has a magnitude that int64 cannot hold, so plain negation would overflow. A
  // value that rounds to zero loses its sign (-0.001 gives "0.00"), D counts digits without the
  // sign (-7 gives "-007"), and -1 in hex has the eight digits of a 32-bit int.
  for (const auto& c : cases) EXPECT_EQ(c.value.ToString(c.spec), c.want) << c.spec;
  EXPECT_EQ(FormatText("{0:N0}", std::int64_t{1000000}), "1,000,000");
}

TEST(ZvFormat, CustomNumberFormats) {
  struct Case {
    FormatArg value;
    const char* spec;
    const char* want;
  } cases[] = {
      {1.5, "0.#", "1.5"},
      {1.0, "0.#", "1"},
      {1.25, "0.#", "1.3"},
      {1.04, "0.#", "1"},
      {0.96, "0.#", "1"},
      {1.17676, "0.### ", "1.177 "},
      {2.0, "0.### ", "2 "},
      {512, "0 B", "512 B"},
      {0.5, "#.#", ".5"},
      {0, "#", ""},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {5, "00.0", "05.0"},
      {-5, "$0", "-$5"},
      {0.256, "0%", "26%"},
      {5, "'#'0", "#5"},
      {-3, "0;(0)", "(3)"},
      {0, "0;(0);zero", "zero"},
      {42, "abc", "abc"},
  };
  // A '#' drops a digit that is not needed and a '0' forces one, so 0.5 gives ".5" with "#.#".
  // Semicolons part the positive, negative and zero forms, quotes make '#' literal, and '%'
  // multiplies by 100 before rounding: 0.256 becomes 25.6, then "26%".
  for (const auto& c : cases) EXPECT_EQ(c.value.ToString(c.spec), c.want) << c.spec;
}

// Server and table texts reach the formatter unchecked: any mix of braces, indexes, widths
// and specifiers must come back as text, never as a throw or a bad read.
TEST(ZvFormat, ArbitraryFormatTextsAreSafe) {
  static constexpr char kAlphabet[] = "{}0123,:-+NnFfDdXxGgRP#.;'\"\\%E e9";
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    // The low bits of this kind of generator repeat in short cycles, so the upper half is used.
    return seed >> 16;
  };
  std::vector<FormatArg> args{FormatArg(-1234567), FormatArg(0.5f), FormatArg(-2.5e300), FormatArg("s"),
                              FormatArg(std::numeric_limits<std::uint64_t>::max())};
  for (int round = 0; round < 20000; ++round) {
    std::string format;
    size_t len = next() % 24;
    // The minus one keeps the literal's terminating zero out of the draw.
    for (size_t i = 0; i < len; ++i) format += kAlphabet[next() % (sizeof kAlphabet - 1)];
    std::string out;
    EXPECT_NO_THROW(out = ZvLib::Format(format, args)) << format;
    // The same text also serves as a bare specifier, which reaches the number formatting without
    // needing a well-formed placeholder.
    for (const auto& a : args) EXPECT_NO_THROW((void)a.ToString(format)) << format;
  }
}
