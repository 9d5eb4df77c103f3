#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "UiFixture.h"
#include "engine/io/Resources.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

class TextTest : public UiTest {
 protected:
  TextTest() {
    canvas_ = MakeCanvas();
    auto* rt = MakeRect(canvas_, "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    text_ = rt->gameObject()->AddComponent<Text>();
    text_->SetFontSize(20);
    font_ = text_->activeFont();
  }
  float Advance(char32_t c, float size) { return font_->Glyph(c, size).advance; }
  float LineHeight(float size) { return font_->LineHeight(size); }

  SceneObject* canvas_;
  Text* text_;
  std::shared_ptr<Font> font_;
};

// Advances straight from the font file, without the toolkit.
float FreeTypeWidth(const char* text, float size) {
  FT_Library lib;
  EXPECT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  auto file = engine::Resources::LoadFont(Font::kDefaultPath);
  EXPECT_TRUE(file);
  EXPECT_EQ(FT_New_Face(lib, file->filePath.c_str(), 0, &face), 0);
  long units = 0;
  for (const char* p = text; *p; ++p) {
    FT_Load_Char(face, static_cast<FT_ULong>(*p), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
    units += face->glyph->metrics.horiAdvance;
  }
  float em = face->units_per_EM;
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return static_cast<float>(units) * size / em;
}

TEST_F(TextTest, PreferredWidthIsTheBundledFontsAdvancesWithoutTags) {
  ASSERT_TRUE(font_) << "DejaVu Sans is missing (fonts-dejavu-core)";
  text_->SetText("Hello, World");
  EXPECT_NEAR(text_->preferredWidth(), FreeTypeWidth("Hello, World", 20), 1e-3);
  float plain = text_->preferredWidth();
  text_->SetText("Hello, <color=#ff0000>World</color>");
  EXPECT_NEAR(text_->preferredWidth(), plain, 1e-3);
  // A tag that is not a colour tag is text.
  text_->SetText("Hello, <b>World</b>");
  EXPECT_GT(text_->preferredWidth(), plain + 10);
  // Twice the size, twice the width; the widest line counts.
  text_->SetText("Hello, World");
  text_->SetFontSize(40);
  EXPECT_NEAR(text_->preferredWidth(), 2 * plain, 1e-3);
  text_->SetFontSize(20);
  text_->SetText("Hi\nHello, World\nHo");
  EXPECT_NEAR(text_->preferredWidth(), plain, 1e-3);
}

TEST_F(TextTest, CharactersTheFontLacksAreMeasuredFromTheFallbackFont) {
  ASSERT_TRUE(font_);
  std::shared_ptr<Font> fallback = Font::Fallback();
  if (!fallback) GTEST_SKIP() << "no fallback font (fonts-wqy-microhei)";
  ASSERT_FALSE(font_->HasCharacter(U'\u4E2D'));
  ASSERT_TRUE(fallback->HasCharacter(U'\u4E2D'));
  GlyphMetrics g = font_->Glyph(U'\u4E2D', 20);
  EXPECT_FALSE(g.missing);
  EXPECT_NEAR(g.advance, fallback->Glyph(U'\u4E2D', 20).advance, 1e-3);
  EXPECT_GT(g.width, 5);
  // What the main font has is still its own.
  EXPECT_NEAR(Advance(U'H', 20), FreeTypeWidth("H", 20), 1e-3);
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksLongWords) {
  float line = LineHeight(20);
  float space = Advance(' ', 20);
  float word = FreeTypeWidth("aaaa", 20);
  auto* rt = text_->rectTransform();
  rt->SetSizeDelta({word * 2 + space + 1, 200});
  text_->SetText("aaaa aaaa aaaa");
  EXPECT_NEAR(text_->preferredHeight(), 2 * line, 1e-3);
  ASSERT_EQ(text_->layout().lines.size(), 2u);
  EXPECT_EQ(text_->layout().lines[1].startUnit, 10);
  // Line spacing stretches the step between lines only.
  text_->SetLineSpacing(1.5f);
  EXPECT_NEAR(text_->preferredHeight(), line + 1.5f * line, 1e-3);
  text_->SetLineSpacing(1);
  // A word wider than the rectangle is cut between characters.
  rt->SetSizeDelta({word * 0.6f, 200});
  text_->SetText("aaaa");
  EXPECT_EQ(text_->layout().lines.size(), 2u);
  // No wrapping: one line whatever the width.
  text_->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  text_->SetText("aaaa aaaa aaaa");
  EXPECT_NEAR(text_->preferredHeight(), line, 1e-3);
}

TEST_F(TextTest, OneQuadPerUtf16UnitAndTruncatedLinesHaveNone) {
  // Tags, spaces, a CJK character (one unit) and an emoji (two units).
  text_->SetText("<color=#00ff00>a b</color>\xE4\xB8\xAD\xF0\x9F\x98\x80");
  const std::u16string units = Utf8ToUtf16(text_->text());
  VertexHelper vh = text_->BuildMesh();
  EXPECT_EQ(units.size(), 15u + 3 + 8 + 1 + 2);
  EXPECT_EQ(vh.currentVertCount(), static_cast<int>(units.size()) * 4);
  // Tag characters are zero-size quads; visible glyphs are not.
  UIVertex v0, v2;
  vh.PopulateUIVertex(v0, 0);
  vh.PopulateUIVertex(v2, 2);
  EXPECT_EQ(v0.position, v2.position);
  vh.PopulateUIVertex(v0, 15 * 4);
  vh.PopulateUIVertex(v2, 15 * 4 + 2);
  EXPECT_LT(v0.position.x, v2.position.x);

  // Only the lines that fit keep their quads.
  float line = LineHeight(20);
  text_->rectTransform()->SetSizeDelta({400, line * 2 + 1});
  text_->SetText("one\ntwo\nthree");
  EXPECT_EQ(text_->BuildMesh().currentVertCount(), 8 * 4);
  text_->SetVerticalOverflow(VerticalWrapMode::Overflow);
  EXPECT_EQ(text_->BuildMesh().currentVertCount(), 13 * 4);
}

TEST_F(TextTest, ColourTagsColourTheirRunsAndMalformedTagsStayText) {
  struct Case {
    const char* text;
    int unit;       // a visible unit to look at
    Color32 color;  // its vertex colour
  };
  const Color32 white{255, 255, 255, 255}, red{255, 0, 0, 255}, green{0, 128, 0, 255}, blue{0, 0, 255, 128};
  const Case cases[] = {
      {"a<color=#ff0000>b</color>c", 16, red},
      {"a<color=#ff0000>b</color>c", 25, white},
      {"<color=green>x</color>", 13, green},
      {"<color=#0000ff80>x</color>", 17, blue},
      {"<color=#ff0000>a<color=green>b</color>c</color>", 29, green},
      {"<color=#ff0000>a<color=green>b</color>c</color>", 38, red},
      {"<color=#12>x</color>", 11, white},  // not a colour: all text
      {"x</color>", 1, white},              // closing without opening
      {"<color=#ff0000>open", 17, red},     // left open to the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    text_->SetText(c.text);
    VertexHelper vh = text_->BuildMesh();
    UIVertex v;
    vh.PopulateUIVertex(v, c.unit * 4);
    EXPECT_EQ(v.color, c.color);
  }
  RichText rt = ParseRichText(Utf8ToUtf16("<color=#12>x</color>"), true);
  for (bool tag : rt.isTag) EXPECT_FALSE(tag);
  rt = ParseRichText(Utf8ToUtf16("<color=red>ab</color>cd"), true);
  ASSERT_EQ(rt.runs.size(), 1u);
  EXPECT_EQ(rt.runs[0].start, 11);
  EXPECT_EQ(rt.runs[0].end, 13);
  EXPECT_EQ(ParseRichText(Utf8ToUtf16("<color=red>ab</color>"), false).runs.size(), 0u);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
  text_->SetText("ab");
  float w = text_->preferredWidth();
  Rect r = text_->rectTransform()->rect();
  struct Case {
    TextAnchor a;
    float left;
    float top;
  };
  float line = LineHeight(20);
  const Case cases[] = {
      {TextAnchor::UpperLeft, r.xMin(), r.yMax()},
      {TextAnchor::MiddleCenter, -w / 2, line / 2},
      {TextAnchor::LowerRight, r.xMax() - w, r.yMin() + line},
  };
  for (const auto& c : cases) {
    text_->SetAlignment(c.a);
    const TextLayout& l = text_->layout();
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_NEAR(l.lines[0].top, c.top, 1e-3);
    // The first glyph's pen is the line's left edge (its outline starts at its bearing).
    float bearing = font_->Glyph('a', 20).bearingX;
    ASSERT_FALSE(l.vertices.empty());
    EXPECT_NEAR(l.vertices[0].position.x, c.left + bearing, 1e-3);
  }
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
  text_->SetResizeTextForBestFit(true);
  text_->SetResizeTextMinSize(10);
  text_->SetResizeTextMaxSize(60);
  text_->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  text_->rectTransform()->SetSizeDelta({150, 200});
  text_->SetText("Best fit");
  int used = text_->fontSizeUsedForBestFit();
  float width = FreeTypeWidth("Best fit", static_cast<float>(used));
  float wider = FreeTypeWidth("Best fit", static_cast<float>(used + 1));
  EXPECT_LT(used, 60);
  EXPECT_LE(width, 150.f);
  EXPECT_GT(wider, 150.f);
  // A short text in a tall box reaches the maximum; an impossible one takes the minimum.
  text_->SetText("a");
  EXPECT_EQ(text_->fontSizeUsedForBestFit(), 60);
  text_->rectTransform()->SetSizeDelta({1, 1});
  EXPECT_EQ(text_->fontSizeUsedForBestFit(), 10);
  // Preferred sizes ignore best fit.
  text_->SetText("Best fit");
  EXPECT_NEAR(text_->preferredWidth(), FreeTypeWidth("Best fit", 20), 1e-3);
}

TEST(Utf, MalformedUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(engine::ui::Utf8ToUtf16("a\xff"
                                    "b"),
            (std::u16string{u'a', 0xFFFD, u'b'}));
  EXPECT_EQ(engine::ui::Utf8ToUtf16("\xE4\xB8"), (std::u16string{0xFFFD, 0xFFFD}));
  EXPECT_EQ(engine::ui::Utf16ToUtf8(engine::ui::Utf8ToUtf16("x\xF0\x9F\x98\x80")), "x\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace uitest
