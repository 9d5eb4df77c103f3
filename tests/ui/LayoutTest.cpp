/*
 * Checks where the layout groups and the content size fitter place and size rectangles. A test
 * puts a layout component and children on one group under a canvas, runs a pass with
 * ForceUpdateCanvases or by stepping the host, and then reads the children's or the group's
 * rectangle. Positions count from the group's top left corner with y pointing up, so a child
 * further down has a more negative y. Expected values are read only after a pass, because that is
 * when changed properties take effect.
 */
#include "UiFixture.h"
#include "engine/core/Routine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

class LayoutTest : public UiTest {
 protected:
  LayoutTest() {
    canvas_ = MakeCanvas();
    group_ = MakeRect(canvas_, "group", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
  }
  // The pivot is the child's middle, so once a group has anchored the child to the top left
  // corner, anchoredPosition is the distance from that corner to the child's centre.
  RectTransform* Child(const std::string& name, Vector2 size = {10, 10}) {
    return MakeRect(group_->gameObject(), name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  }
  SceneObject* canvas_;
  RectTransform* group_;
};

// The cases share one grid and run in order: each setup changes only some properties and inherits
// the rest from the cases before it, so reordering them changes the expected positions.
TEST_F(LayoutTest, GridPlacesCellsFromTheTopLeftInRowsOrColumns) {
  auto* grid = group_->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {200, 80};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Child("c" + std::to_string(i)));

  struct Case {
    const char* what;
    std::function<void()> setup;
    int cell;
    Vector2 pos;
  };
  // Without padding, 600 / 200 gives three columns, so cell 4 is second in the second row: x 200 +
  // 100 = 300, y -(80 + 40) = -120.
  const Case cases[] = {
      {"three columns fit", [] {}, 4, {300, -120}},
      {"padding and spacing",
       [&] {
         // Left 10 and top 5 leave a width of 590, enough for two columns with a gap of 10. Cell 3
         // is then second in the second row: x 10 + 210 + 100 = 320, y -(5 + 90 + 40) = -135.
         grid->padding = {10, 0, 5, 0};
         grid->spacing = {10, 10};
       },
       3,
       {320, -135}},
      {"columns first",
       [&] {
         // Padding and spacing must be cleared here: with the earlier values only four rows would
         // fit and cell 4 would open a second column.
         grid->padding = {};
         grid->spacing = {};
         grid->startAxis = GridLayoutGroup::Axis::Vertical;
       },
       4,
       {100, -360}},  // five rows fit in 400: cell 4 ends the first column
      {"one fixed column, centred",
       [&] {
         grid->startAxis = GridLayoutGroup::Axis::Horizontal;
         grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         grid->constraintCount = 1;
         // The column is 200 wide in 600, so centring starts it at 200 and puts its middle at 300.
         // Cell 1 is the second row, at -120.
         grid->childAlignment = TextAnchor::UpperCenter;
       },
       1,
       {300, -120}},
      {"from the lower right",
       [&] {
         grid->constraint = GridLayoutGroup::Constraint::Flexible;
         grid->childAlignment = TextAnchor::UpperLeft;
         // Three columns and two rows are filled from the lower right, so cell 0 takes the third
         // column of the second row: x 400 + 100 = 500. The block itself still sits at the top,
         // hence y -120 and not the group's bottom.
         grid->startCorner = GridLayoutGroup::Corner::LowerRight;
       },
       0,
       {500, -120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.setup();
    Canvas::ForceUpdateCanvases();
    RectTransform* rt = cells[static_cast<size_t>(c.cell)];
    // The children were created with centred anchors and a size of 10 by 10; the grid overwrites
    // both.
    EXPECT_EQ(rt->anchorMin(), (Vector2{0, 1}));
    EXPECT_EQ(rt->sizeDelta(), (Vector2{200, 80}));
    EXPECT_NEAR(rt->anchoredPosition().x, c.pos.x, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition().y, c.pos.y, 1e-3);
  }
}

TEST_F(LayoutTest, HorizontalGroupAlignsFixedSizeChildren) {
  auto* h = group_->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // With control and expansion off, the children keep their own sizes and the group only positions
  // them.
  h->childControlWidth = h->childControlHeight = false;
  h->childForceExpandWidth = h->childForceExpandHeight = false;
  h->spacing = 10;
  h->childAlignment = TextAnchor::MiddleCenter;
  group_->SetSizeDelta({400, 100});
  auto* a = Child("a", {100, 30});
  auto* b = Child("b", {50, 20});
  Canvas::ForceUpdateCanvases();
  // The row takes 100 + 10 + 50 = 160 of 400, so it starts at 120: a's centre is 120 + 50 = 170
  // and b's is 120 + 100 + 10 + 25 = 255.
  EXPECT_NEAR(a->anchoredPosition().x, 170, 1e-3);
  EXPECT_NEAR(b->anchoredPosition().x, 255, 1e-3);
  EXPECT_NEAR(a->anchoredPosition().y, -50, 1e-3);
  EXPECT_EQ(b->sizeDelta(), (Vector2{50, 20}));
  // Inactive children take no room.
  a->gameObject()->SetActive(false);
  Canvas::ForceUpdateCanvases();
  // Alone, b starts at (400 - 50) / 2 = 175, with no spacing left over from a.
  EXPECT_NEAR(b->anchoredPosition().x, 200, 1e-3);
  // Expanding children share the surplus.
  a->gameObject()->SetActive(true);
  h->childControlWidth = true;
  h->childForceExpandWidth = true;
  Canvas::ForceUpdateCanvases();
  // Only the total is checked: both widths and the one gap of 10 must fill the group's 400.
  EXPECT_NEAR(a->sizeDelta().x + b->sizeDelta().x + 10, 400, 1e-3);
}

// A pass is skipped while no group or fitter is enabled anywhere: a fitter is laid out again
// after its object went inactive and back, after it was switched off and on, and after
// controllers elsewhere were destroyed.
TEST_F(LayoutTest, AFitterIsLaidOutAgainAfterControllersCameAndWent) {
  auto* fitter = group_->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  group_->gameObject()->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
  auto* text = Child("t")->gameObject()->AddComponent<Text>();
  text->SetText("some text");
  text->SetFontSize(24);
  // The height goes back to 10 before each pass, so a skipped pass shows up as 10 instead of
  // passing on the height fitted earlier.
  auto fittedHeight = [&] {
    group_->SetSizeDelta({200, 10});
    Canvas::ForceUpdateCanvases();
    return group_->rect().height;
  };
  const float fitted = fittedHeight();
  ASSERT_GT(fitted, 10);
  group_->gameObject()->SetActive(false);
  group_->gameObject()->SetActive(true);
  EXPECT_NEAR(fittedHeight(), fitted, 1e-3);
  fitter->SetEnabled(false);
  // The vertical group is still enabled, but it does not resize its own rectangle, so the height
  // stays as set.
  EXPECT_NEAR(fittedHeight(), 10, 1e-3);
  fitter->SetEnabled(true);
  EXPECT_NEAR(fittedHeight(), fitted, 1e-3);
  auto* elsewhere = MakeRect(canvas_, "elsewhere", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  elsewhere->gameObject()->AddComponent<ContentSizeFitter>();
  elsewhere->gameObject()->AddComponent<GridLayoutGroup>();
  engine::DestroyImmediate(elsewhere->gameObject());
  EXPECT_NEAR(fittedHeight(), fitted, 1e-3);
}

TEST_F(LayoutTest, VerticalGroupOfTextsGrowsItsFitterToThePreferredHeight) {
  auto* v = group_->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  v->spacing = 5;
  // The third value is the top padding and the fourth the bottom one, as the first child's start
  // at -7 below shows.
  v->padding = {0, 0, 7, 3};
  auto* fitter = group_->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<Text*> texts;
  for (const char* s : {"one", "two lines of text that wrap at the group's width", "three"}) {
    auto* t = Child(s)->gameObject()->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(24);
    texts.push_back(t);
  }
  group_->SetSizeDelta({200, 10});
  Canvas::ForceUpdateCanvases();
  // Widths come first (the group's width), so the wrapped text reports its height at it.
  float sum = 0;
  for (Text* t : texts) {
    EXPECT_NEAR(t->rectTransform()->rect().width, 200, 1e-3);
    sum += t->preferredHeight();
  }
  EXPECT_GT(texts[1]->preferredHeight(), texts[0]->preferredHeight() * 1.5f);
  // Three texts have two gaps of 5, and the padding adds 7 + 3 = 10.
  EXPECT_NEAR(group_->rect().height, sum + 2 * 5 + 10, 1e-2);
  float y = -7;
  for (Text* t : texts) {
    RectTransform* rt = t->rectTransform();
    // The pivot is in the middle, so each centre lies half its own height below the running top
    // edge y.
    EXPECT_NEAR(rt->anchoredPosition().y, y - rt->rect().height / 2, 1e-2);
    y -= rt->rect().height + 5;
  }
}

class EndOfFrameProbe : public Component {
 public:
  // No grid cell has this position, so a routine that never resumed cannot pass for a laid out
  // one.
  Vector2 seen{-1, -1};
  RectTransform* target = nullptr;
  Routine Watch() {
    co_await EndOfFrame{};
    seen = target->anchoredPosition();
  }
};

TEST_F(LayoutTest, LayoutRunsBeforeEndOfFrameRoutines) {
  auto* grid = group_->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 100};
  auto* probe = canvas_->AddComponent<EndOfFrameProbe>();
  // Fills the first cell so that the watched child lands in the second, at x 100 + 50 = 150, away
  // from its starting position of zero.
  Child("first");
  probe->target = Child("second");
  probe->StartRoutine(probe->Watch());
  host_.Step();
  EXPECT_EQ(probe->seen, (Vector2{150, -50}));
}

}  // namespace
}  // namespace uitest
