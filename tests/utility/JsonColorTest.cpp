/*
 * Covers two groups of helpers: lenient typed reads from JSON, and conversions from colours to
 * numbers, hex and markup. ToJsonData gives a document or nothing, and the getters accept that
 * result directly as well as pointers to nodes. A key that is missing or a value that does not fit
 * gives the type's default, so callers need no checks before reading.
 */
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "framework/ColorTools.h"
#include "framework/JsonExtension.h"
#include "framework/StringTools.h"

TEST(JsonExtension, ParsesOrLogsAndGivesNull) {
  engine::Console::Capture capture;
  // Empty text counts as no data and logs nothing, whereas the cut-off text below logs an error.
  EXPECT_FALSE(JsonExtension::ToJsonData(""));
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_FALSE(JsonExtension::ToJsonData("{\"a\":"));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "ToJsonData error:"));
  EXPECT_TRUE(JsonExtension::ToJsonData("[1,2]"));
}

TEST(JsonExtension, TypedReadsWithDefaults) {
  auto data = JsonExtension::ToJsonData(R"({
    "i": 12, "neg": -1, "s": "12", "f": 12.5, "whole": 12.0, "big": 5000000000, "b": true,
    "sb": "true", "null": null, "obj": {"k": 1}, "space": " 7 ", "u": 3000000000, "huge": 18446744073709551615
  })");
  ASSERT_TRUE(data);
  // One row holds the expected result of reading the same key as signed 32-bit, unsigned 32-bit
  // and signed 64-bit.
  struct IntCase {
    const char* key;
    std::int32_t i;
    std::uint32_t u;
    std::int64_t l;
  } cases[] = {
      {"i", 12, 12, 12},
      {"neg", -1, 4294967295u, -1},
      {"s", 12, 12, 12},
      {"f", 0, 0, 0},
      {"whole", 12, 12, 12},
      {"big", 0, 0, 5000000000LL},
      {"u", 0, 3000000000u, 3000000000LL},
      {"huge", 0, 0, 0},
      {"b", 0, 0, 0},
      {"null", 0, 0, 0},
      {"missing", 0, 0, 0},
      {"space", 7, 7, 7},
      {"obj", 0, 0, 0},
  };
  // Values that do not fit become 0; they are neither clamped nor cut. So 5000000000 survives only
  // as a long, 3000000000 also as unsigned, and 12.5 gives 0 while 12.0 gives 12. The exception is
  // -1, which wraps to 4294967295 as unsigned.
  for (const auto& c : cases) {
    EXPECT_EQ(JsonExtension::GetInt(data, c.key), c.i) << c.key;
    EXPECT_EQ(JsonExtension::GetUInt(data, c.key), c.u) << c.key;
    EXPECT_EQ(JsonExtension::GetLong(data, c.key), c.l) << c.key;
  }
  EXPECT_EQ(JsonExtension::GetString(data, "s"), "12");
  EXPECT_EQ(JsonExtension::GetString(data, "i"), "12");
  EXPECT_EQ(JsonExtension::GetString(data, "f"), "12.5");
  EXPECT_EQ(JsonExtension::GetString(data, "b"), "True");
  EXPECT_EQ(JsonExtension::GetString(data, "null"), "");
  EXPECT_EQ(JsonExtension::GetString(data, "missing"), "");
  EXPECT_TRUE(JsonExtension::GetBool(data, "b"));
  // GetBool converts nothing: neither the text "true" nor a non-zero number counts as true.
  EXPECT_FALSE(JsonExtension::GetBool(data, "sb"));
  EXPECT_FALSE(JsonExtension::GetBool(data, "i"));

  // A null member is present yet reads as nullptr, so Contains is the way to tell it from a
  // missing key.
  EXPECT_TRUE(JsonExtension::Contains(data, "null"));
  EXPECT_EQ(JsonExtension::GetJsonData(data, "null"), nullptr);
  const auto* obj = JsonExtension::GetJsonData(data, "obj");
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(JsonExtension::GetInt(obj, "k"), 1);
  EXPECT_FALSE(JsonExtension::Contains(data, ""));
}

TEST(JsonExtension, WronglyShapedDataGivesDefaultsNeverThrows) {
  auto array = JsonExtension::ToJsonData("[1, 2, 3]");
  ASSERT_TRUE(array);
  EXPECT_FALSE(JsonExtension::Contains(array, "a"));
  EXPECT_EQ(JsonExtension::GetInt(array, "a"), 0);
  EXPECT_EQ(JsonExtension::GetString(array, "a"), "");
  const nlohmann::json* none = nullptr;
  EXPECT_FALSE(JsonExtension::Contains(none, "a"));
  EXPECT_EQ(JsonExtension::GetLong(none, "a"), 0);
  std::optional<nlohmann::json> empty;
  EXPECT_FALSE(JsonExtension::GetBool(empty, "a"));
  // Ordered documents read the same way.
  nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(R"({"z": 1, "a": "2"})");
  // An ordered document is a different C++ type, so this also checks that the getters compile for
  // it.
  EXPECT_EQ(JsonExtension::GetInt(&ordered, "a"), 2);
}

TEST(ColorTools, IntsAndHexTexts) {
  EXPECT_EQ(ColorTools::toHex16(engine::Color{1, 0, 0, 1}), "FF0000");
  // Half of 255 is 127.5, which rounds to 128, hex 80.
  EXPECT_EQ(ColorTools::toHex16(engine::Color{0, 0.5f, 1, 1}), "0080FF");
  // Red fills the top byte and alpha the lowest, so white is 0xFFFFFFFF, which is -1 as a signed
  // int, and opaque black is just the alpha, 255.
  EXPECT_EQ(ColorTools::ColorToInt(engine::Color{1, 1, 1, 1}), -1);
  EXPECT_EQ(ColorTools::ColorToInt(engine::Color{0, 0, 0, 1}), 255);
  // A channel landing on 2.5 goes to the even 2, not away from zero.
  EXPECT_EQ(ColorTools::ColorToInt(engine::Color{0, 0, 2.5f / 255.f, 0}) >> 8 & 0xFF, 2);
  // Only the low 24 bits are kept, so the leading 12 disappears; short values are padded to six
  // digits.
  EXPECT_EQ(ColorTools::DecimalToHex(0x12ABCDEF), "ABCDEF");
  EXPECT_EQ(ColorTools::DecimalToHex(255), "0000FF");
  EXPECT_EQ(StringTools::setRGB("hi", "00FF00"), "<color=#00FF00>hi</color>");
  EXPECT_EQ(StringTools::setRGB("hi", engine::Color{0, 0, 1, 1}), "<color=#0000FF>hi</color>");
}
