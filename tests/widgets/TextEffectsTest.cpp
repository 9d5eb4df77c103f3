// Link texts, letter spacing, gradients and sorting depth on the widget shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/render/Renderer.h"
#include "ui/TextEffects.h"
#include "ui/UIDepth.h"
#include "ui/ZvHreText.h"
#include "ui/ZvTextView.h"

namespace widgets {
namespace {

using engine::SceneObject;
using engine::ui::Color32;

// Builds single graphics under the fixture's scene canvas, asks them for their mesh and compares
// vertices, colours, link ranges and sizes with values worked out by hand. Effects are added as
// components on the graphic's own object, so BuildMesh returns the mesh after they have changed
// it. Link clicks and start-up behaviour go through the test host instead: touches are fed in and
// Step runs the frames that handle them. Tests that make a new object for each case destroy it and
// step once before the next.
class TextEffectsTest : public WidgetTest {
 protected:
  // T must be a component type. The rectangle is created and sized before the component is added,
  // so the graphic has its final size from the start.
  template <typename T>
  T* MakeGraphic(const std::string& name, engine::Vector2 size) {
    SceneObject* o = SceneObject::Create(name, sceneCanvas_);
    auto* rt = engine::ui::RectTransform::Ensure(o);
    rt->SetSizeDelta(size);
    return o->AddComponent<T>();
  }
};

// An empty links list means the input must be left as plain text; firstStart is then not looked
// at.
struct LinkCase {
  const char* input;
  std::vector<std::pair<std::string, std::string>> links;  // name shown, value sent
  // Counted in vertices, four to a character, and including the characters of the colour tag put
  // before the name. For "ab <a href=One>" that is 3 + 15 characters, so vertex 72.
  int firstStart;  // startIndex of the first link
};

// One text object is reused for all inputs, so links left over from an earlier input would show up
// as a wrong count in a later one.
TEST_F(TextEffectsTest, LinkMarkupIsParsedIntoNamesValuesAndVertexRanges) {
  const std::vector<LinkCase> cases = {
      {"plain text, no links", {}, 0},
      {"<a href=Go>http://x.test/a</a>", {{"Go", "http://x.test/a"}}, 15 * 4},  // after "<color=#RRGGBB>"
      {"ab <a href=One>u1</a> c <a href=Two>u2</a>!", {{"One", "u1"}, {"Two", "u2"}}, (3 + 15) * 4},
      // The value may span lines; the shortest value is taken.
      {"<a href=L>line1\nline2</a></a>", {{"L", "line1\nline2"}}, 15 * 4},
      // A space in the name is no link.
      {"<a href=a b>u</a>", {}, 0},
  };
  auto* text = MakeGraphic<ZvHreText>("link", {600, 100});
  text->SetHreColor(engine::Color{1, 0, 0, 1});
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.input);
    text->SetText(c.input);
    text->BuildMesh();
    EXPECT_EQ(text->text(), c.input);  // the coloured form is used for the mesh only
    // Fatal on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(text->hrefInfos().size(), c.links.size());
    for (size_t i = 0; i < c.links.size(); ++i) {
      const auto& info = text->hrefInfos()[i];
      EXPECT_EQ(info.name, c.links[i].first);
      EXPECT_EQ(info.url, c.links[i].second);
      // endIndex is inclusive and covers the name only, not the closing tag. "Go" starting at
      // vertex 60 has 2 * 4 = 8 vertices and ends at 67.
      EXPECT_EQ(info.endIndex, info.startIndex + static_cast<int>(info.name.size()) * 4 - 1);
    }
    // Guarded because hrefInfos() is empty for the inputs without a link, and element 0 would not
    // exist.
    if (!c.links.empty()) EXPECT_EQ(text->hrefInfos()[0].startIndex, c.firstStart);
  }
}

// The link sits in the middle of a sentence, so there is ordinary text beside it to tap on within
// the same graphic.
TEST_F(TextEffectsTest, ClickOnLinkRaisesItsValueAndClickBesideItRaisesNothing) {
  auto* text = MakeGraphic<ZvHreText>("notice", {600, 100});
  text->SetFontSize(20);
  text->SetText("Read <a href=HERE>https://news.test/1</a> now, then play.");
  std::vector<std::string> clicked;
  text->onHrefClick().AddListener([&](const std::string& url) { clicked.push_back(url); });
  std::vector<std::string> second;  // every listener hears the click
  text->onHrefClick().AddListener([&](const std::string& url) { second.push_back(url); });
  host_.Step();
  text->BuildMesh();
  ASSERT_EQ(text->hrefInfos().size(), 1u);
  ASSERT_EQ(text->hrefInfos()[0].boxes.size(), 1u);
  // The box is in the text's local space, which is why tapAt converts it before touching.
  const engine::Rect box = text->hrefInfos()[0].boxes[0];
  ASSERT_GT(box.width, 0);

  // Turns a local point into a world point and uses its x and y as the touch position. Down and up
  // fall in separate frames, as in the fixture's Tap.
  auto tapAt = [&](engine::Vector2 local) {
    engine::Vector3 w = text->transform()->TransformPoint({local.x, local.y, 0});
    engine::Vector2 p{w.x, w.y};
    host_.input().BeginTouch(0, p);
    host_.Step();
    host_.input().EndTouch(0, p);
    host_.Step();
  };
  tapAt(box.center());
  EXPECT_EQ(clicked, std::vector<std::string>{"https://news.test/1"});
  EXPECT_EQ(second, clicked);
  // Starts at the link's right edge and goes 40 units further at the same height, so only the
  // horizontal position decides that nothing is raised.
  tapAt({box.xMax() + 40, box.center().y});  // on "now", still inside the text
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(TextEffectsTest, LinkWrappingOntoTwoLinesHasTwoBoxesBothClickable) {
  // A name wider than the text is broken inside the word, so the link covers two lines.
  auto* text = MakeGraphic<ZvHreText>("wrap", {90, 200});
  text->SetFontSize(20);
  // Sixteen characters without a space at font size 20 cannot fit a width of 90, and there is no
  // gap at which to wrap.
  text->SetText("<a href=linklinklinklink>https://two.test</a>");
  std::vector<std::string> clicked;
  text->onHrefClick().AddListener([&](const std::string& url) { clicked.push_back(url); });
  host_.Step();
  text->BuildMesh();
  ASSERT_EQ(text->hrefInfos().size(), 1u);
  // Copied rather than referenced, so the loop keeps its boxes even if the frames it runs rebuild
  // the link list.
  const std::vector<engine::Rect> boxes = text->hrefInfos()[0].boxes;
  ASSERT_EQ(boxes.size(), 2u);
  // Local y grows upwards, so the second line's box has the smaller y.
  EXPECT_LT(boxes[1].center().y, boxes[0].center().y);
  for (const engine::Rect& box : boxes) {
    engine::Vector3 w = text->transform()->TransformPoint({box.center().x, box.center().y, 0});
    host_.input().BeginTouch(0, {w.x, w.y});
    host_.Step();
    host_.input().EndTouch(0, {w.x, w.y});
    host_.Step();
  }
  // Both boxes belong to one link, so each tap raises the same value and the list holds it twice.
  EXPECT_EQ(clicked, (std::vector<std::string>{"https://two.test", "https://two.test"}));
}

// The first character stays in place and the shift grows along the line: with spacing -1.5 the
// characters move by 0, -1.5 and -3. Spacing 0 must leave the mesh as it was.
TEST_F(TextEffectsTest, TextSpaceMovesEachCharacterBySpacingTimesIndex) {
  for (float spacing : {2.f, -1.5f, 0.f}) {
    SCOPED_TRACE(spacing);
    auto* text = MakeGraphic<engine::ui::Text>("spaced", {400, 60});
    text->SetText("abc");
    // Taken before TextSpace is added, as the baseline; the same text object is then built again
    // with the effect on it.
    const engine::ui::VertexHelper plain = text->BuildMesh();
    text->gameObject()->AddComponent<TextSpace>()->_textSpacing = spacing;
    const engine::ui::VertexHelper spaced = text->BuildMesh();
    ASSERT_EQ(plain.currentVertCount(), 12);
    ASSERT_EQ(spaced.currentVertCount(), 12);
    for (int i = 0; i < 12; ++i) {
      // Integer division maps vertices 0 to 3 to character 0, 4 to 7 to character 1 and 8 to 11 to
      // character 2, so all four corners of a character share one shift.
      const int character = i / 4;
      EXPECT_FLOAT_EQ(spaced.vertices()[i].position.x, plain.vertices()[i].position.x + spacing * character)
          << "vertex " << i;
      EXPECT_FLOAT_EQ(spaced.vertices()[i].position.y, plain.vertices()[i].position.y);
    }
    engine::Destroy(text->gameObject());
    host_.Step();
  }
}

TEST_F(TextEffectsTest, GradientColoursBottomToTop) {
  auto* image = MakeGraphic<engine::ui::Image>("bar", {100, 40});
  auto* g = image->gameObject()->AddComponent<Gradient>();
  g->setTopColor(engine::Color{1, 0, 0, 1});
  // Alpha 0 here against 1 at the top shows that the gradient drives the alpha channel as well as
  // the colour.
  g->setBottomColor(engine::Color{0, 0, 1, 0});
  const engine::ui::VertexHelper vh = image->BuildMesh();
  ASSERT_GT(vh.currentVertCount(), 0);
  float top = vh.vertices()[0].position.y, bottom = top;
  // The extremes are copied from the vertices themselves, so the exact float comparisons below are
  // bound to match at least one vertex each.
  for (const auto& v : vh.vertices()) top = std::max(top, v.position.y), bottom = std::min(bottom, v.position.y);
  for (const auto& v : vh.vertices()) {
    if (v.position.y == top) EXPECT_EQ(v.color, (Color32{255, 0, 0, 255}));
    if (v.position.y == bottom) EXPECT_EQ(v.color, (Color32{0, 0, 255, 0}));
  }
}

// The gradient itself is never set, so the black-to-white one is the component's default. With the
// graphic at 0.5, Multiply gives 0.5 * 1 = 0.5, or 128, at the high end; Override ignores the
// graphic's colour; Add gives 0.5 + 1, which is capped at 255. Alpha stays 255 throughout, capped
// in the Add case.
TEST_F(TextEffectsTest, GradientV2BlendsAlongItsAxis) {
  struct Case {
    Gradient_V2::Typeg type;
    Gradient_V2::Blend blend;
    Color32 atLow, atHigh;  // vertex colours at the lowest and highest coordinate
  };
  // Graphic colour (0.5, 0.5, 0.5, 1); gradient black (alpha 1) at 0 to white at 1.
  const std::vector<Case> cases = {
      {Gradient_V2::Typeg::Horizontal, Gradient_V2::Blend::Multiply, {0, 0, 0, 255}, {128, 128, 128, 255}},
      {Gradient_V2::Typeg::Vertical, Gradient_V2::Blend::Override, {0, 0, 0, 255}, {255, 255, 255, 255}},
      {Gradient_V2::Typeg::Horizontal, Gradient_V2::Blend::Add, {128, 128, 128, 255}, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.blend));
    auto* image = MakeGraphic<engine::ui::Image>("bar", {100, 40});
    image->SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1});
    auto* g = image->gameObject()->AddComponent<Gradient_V2>();
    g->SetGradientType(c.type);
    g->SetBlendMode(c.blend);
    const engine::ui::VertexHelper vh = image->BuildMesh();
    ASSERT_GT(vh.currentVertCount(), 0);
    const bool horizontal = c.type == Gradient_V2::Typeg::Horizontal;
    // Picks the axis the gradient runs along, so the same search for low and high serves both
    // directions.
    auto coord = [&](const engine::ui::UIVertex& v) { return horizontal ? v.position.x : v.position.y; };
    float low = coord(vh.vertices()[0]), high = low;
    for (const auto& v : vh.vertices()) low = std::min(low, coord(v)), high = std::max(high, coord(v));
    for (const auto& v : vh.vertices()) {
      if (coord(v) == low) EXPECT_EQ(v.color, c.atLow);
      if (coord(v) == high) EXPECT_EQ(v.color, c.atHigh);
    }
    engine::Destroy(image->gameObject());
    host_.Step();
  }
}

// In these cases a non-zero uiOrder is what brings a canvas, and a non-zero order is what passes
// the layer on to the renderers; the last case has neither and changes nothing.
TEST_F(TextEffectsTest, UIDepthSetsCanvasSortingAndRendererLayersAtStart) {
  struct Case {
    UIDepth::SortingLayerName layer;
    int uiOrder, order;
    bool canvas;
    std::string canvasLayer, rendererLayer;
  };
  const std::vector<Case> cases = {
      {UIDepth::SortingLayerName::GameUI, 5, 0, true, "GameUI", "Default"},
      {UIDepth::SortingLayerName::Effect, 0, 3, false, "", "Effect"},
      {UIDepth::SortingLayerName::Default, 7, 3, true, "Default", "Default"},  // layer 0 keeps the layers
      {UIDepth::SortingLayerName::UI, 0, 0, false, "", "Default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layer));
    SceneObject* o = SceneObject::Create("depth", sceneCanvas_);
    engine::ui::RectTransform::Ensure(o);
    SceneObject* child = SceneObject::Create("fx", o);
    // Placed on a child, so the layer has to reach renderers below the object that holds UIDepth.
    auto* renderer = child->AddComponent<engine::SpriteRenderer>();
    auto* depth = o->AddComponent<UIDepth>();
    // The fields are filled in before the first Step, because they are read when the component
    // starts.
    depth->sortLayerNameKey = c.layer;
    depth->uiOrder = c.uiOrder;
    depth->order = c.order;
    host_.Step();
    auto* canvas = o->GetComponent<engine::ui::Canvas>();
    ASSERT_EQ(canvas != nullptr, c.canvas);
    if (canvas) {
      // A nested canvas follows its parent's sorting unless it overrides it, so the layer and
      // order would have no effect without this.
      EXPECT_TRUE(canvas->overrideSorting());
      EXPECT_EQ(canvas->sortingLayerName(), c.canvasLayer);
      EXPECT_EQ(canvas->sortingOrder(), c.uiOrder);
    }
    EXPECT_EQ(renderer->sortingLayerName(), c.rendererLayer);
    engine::Destroy(o);
    host_.Step();
  }
}

TEST_F(TextEffectsTest, TextViewSizesContentToTextAndScrollsOnlyWhenTaller) {
  SceneObject* viewObj = SceneObject::Create("view", sceneCanvas_);
  engine::ui::RectTransform::Ensure(viewObj)->SetSizeDelta({300, 100});
  SceneObject* contentObj = SceneObject::Create("content", viewObj);
  auto* content = engine::ui::RectTransform::Ensure(contentObj);
  content->SetSizeDelta({300, 10});
  SceneObject* textObj = SceneObject::Create("body", contentObj);
  engine::ui::RectTransform::Ensure(textObj)->SetSizeDelta({300, 10});
  // The text begins 8 units below the top of the content; the expected content height further down
  // includes this gap.
  textObj->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0, -8});
  auto* text = textObj->AddComponent<engine::ui::Text>();
  text->SetFontSize(20);
  auto* view = viewObj->AddComponent<ZvTextView>();
  view->SetContent(content);
  host_.Step();

  struct Case {
    std::string text;
    bool scrolls;
  };
  std::string tall;
  for (int i = 0; i < 12; ++i) tall += "line " + std::to_string(i) + "\n";
  // The tall text comes first, so the short one also proves that the content shrinks again and
  // that scrolling is switched back off.
  for (const Case& c : std::vector<Case>{{tall, true}, {"short", false}}) {
    view->SetText(c.text);
    EXPECT_EQ(text->text(), c.text);
    // The height follows the text's preferred height, not its old size of 10, plus the gap of 8
    // above it. The width must stay at 300.
    EXPECT_FLOAT_EQ(content->rect().height, text->preferredHeight() + 8);
    EXPECT_FLOAT_EQ(content->rect().width, 300);
    EXPECT_EQ(view->vertical, c.scrolls);
  }
}

// What is drawn and measured is the shown string: each link by its name, not its address.
TEST_F(TextEffectsTest, ALinkTextIsDrawnAndMeasuredByItsShownString) {
  auto* link = MakeGraphic<ZvHreText>("shown", {600, 100});
  auto* plain = MakeGraphic<engine::ui::Text>("plain", {600, 100});
  link->SetFontSize(20);
  plain->SetFontSize(20);
  // The address is far longer than the name, so measuring the raw markup would give a clearly
  // different width from the plain text.
  link->SetText("Go <a href=Home>https://a-very-long-address.test/with/a/path</a> now");
  plain->SetText("Go Home now");
  EXPECT_EQ(link->shownText().find("https"), std::string::npos);
  EXPECT_NE(link->shownText().find("Home"), std::string::npos);
  // No frame has run and BuildMesh was not called, so the layout has to be worked out on request.
  EXPECT_FALSE(link->shownLayout().vertices.empty());
  // Equal widths also mean that the colour tags around the name take up no room.
  EXPECT_FLOAT_EQ(link->preferredWidth(), plain->preferredWidth());
  // text() still gives back the markup as it was set.
  EXPECT_EQ(link->text(), "Go <a href=Home>https://a-very-long-address.test/with/a/path</a> now");
}

}  // namespace
}  // namespace widgets

