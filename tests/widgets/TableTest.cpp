// A virtualised table of 1000 rows scrolled end to end: only the cells in view hold items,
// items come from the pool and carry their cell's element, refreshes show current rows.
#include <set>

#include "WidgetFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "ui/RedDotManager.h"
#include "ui/TipsManager.h"
#include "ui/UITable.h"

namespace widgets {
namespace {

constexpr float kRow = 100;
constexpr float kView = 400;

class RowItem : public UITableItemBase {
 public:
  static inline int inits = 0;
  std::string value;
  void init(const std::any& data) override {
    ++inits;
    if (auto* i = std::any_cast<int32_t>(&data))
      value = std::to_string(*i);
    else if (auto* s = std::any_cast<std::string>(&data))
      value = *s;
  }
};

class Table : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    engine::ComponentRegistry::Instance().Register<RowItem>("RowItem", nullptr, nullptr);
    Write("UIItem/Row.tpl.json", R"({"format": "template/1", "root": {"name": "Row",
      "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "RowItem"}]}})");
    RowItem::inits = 0;
    // Scroll view (400 x 400) > content (top-left pivot, one column of 100-unit rows).
    engine::SceneObject* view = engine::SceneObject::Create("List", sceneCanvas_);
    auto* viewRect = engine::ui::RectTransform::Ensure(view);
    viewRect->SetSizeDelta({kView, kView});
    view->AddComponent<engine::ui::Image>();
    view->AddComponent<engine::ui::RectMask2D>();
    scroll_ = view->AddComponent<engine::ui::ScrollRect>();
    scroll_->horizontal = false;
    scroll_->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
    scroll_->inertia = false;
    engine::SceneObject* content = engine::SceneObject::Create("Content", view);
    content_ = engine::ui::RectTransform::Ensure(content);
    content_->SetAnchorMin({0, 1});
    content_->SetAnchorMax({1, 1});
    content_->SetPivot({0, 1});
    content_->SetSizeDelta({0, 0});
    auto* grid = content->AddComponent<engine::ui::GridLayoutGroup>();
    grid->cellSize = {kView, kRow};
    grid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    auto* fitter = content->AddComponent<engine::ui::ContentSizeFitter>();
    fitter->verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll_->SetContent(content_);
    table_ = content->AddComponent<UITable>();
    table_->SetItemTemplate("UIItem/Row", "Cell");
  }

  // Scrolled so that the view's top is `top` units below the content's top.
  void ScrollTo(float top) {
    content_->SetAnchoredPosition({0, top});
    host_.Step();
  }
  // The indices of cells holding items, and a check that each holds its own element.
  std::set<int> WithItems(const std::vector<std::string>* values = nullptr) {
    std::set<int> out;
    for (int i = 0; i < table_->cellCount(); ++i) {
      UITableItemContainer* c = table_->cell(i);
      if (!c || !c->hasItem()) continue;
      out.insert(i);
      auto* row = dynamic_cast<RowItem*>(c->item());
      std::string expect = values ? (*values)[i] : std::to_string(i + 1);
      EXPECT_EQ(row ? row->value : "", expect) << "cell " << i;
    }
    return out;
  }
  // The cells that overlap the view when its top is at `top` (a row touching an edge counts).
  static std::set<int> InView(float top, int count) {
    std::set<int> out;
    for (int i = 0; i < count; ++i) {
      float rowTop = i * kRow, rowBottom = rowTop + kRow;
      if (rowBottom >= top && rowTop <= top + kView) out.insert(i);
    }
    return out;
  }

  engine::ui::ScrollRect* scroll_ = nullptr;
  engine::ui::RectTransform* content_ = nullptr;
  UITable* table_ = nullptr;
};

TEST_F(Table, AThousandRowsScrolledEndToEndKeepItemsOnlyInTheVisibleCells) {
  table_->ShowTable(1000);
  EXPECT_EQ(table_->cellCount(), 1000);
  EXPECT_TRUE(WithItems().empty());  // items come at the end of the frame, after layout
  host_.Step();
  EXPECT_EQ(WithItems(), InView(0, 1000));
  size_t most = 0;
  const float end = 1000 * kRow - kView;
  // Fine steps over the first rows, then strides of about two views (each layout pass walks
  // every cell, so a thousand fine steps cost minutes under the sanitizers).
  for (float top = 0; top <= end; top += top < 1000 ? 37 : 790) {
    ScrollTo(top);
    std::set<int> items = WithItems();
    ASSERT_EQ(items, InView(top, 1000)) << "top " << top;
    most = std::max(most, items.size());
  }
  ScrollTo(end);
  EXPECT_EQ(WithItems(), InView(end, 1000));
  EXPECT_TRUE(WithItems().count(999));
  EXPECT_LE(most, 6u);
  // Items are reused: a few objects serve the whole list.
  auto* pools = static_cast<ZvLib::PoolManager*>(ZvLib::PoolManager::Instance());
  EXPECT_LE(pools->getPool("UIItem/Row", 20)->gameObject()->childCount(), 20);
  // A jump back to the top.
  ScrollTo(0);
  EXPECT_EQ(WithItems(), InView(0, 1000));
}

TEST_F(Table, ARefreshShowsTheCurrentRowsAndFillsNewOnesWithoutAScroll) {
  table_->ShowTable(3);
  host_.Step();
  EXPECT_EQ(WithItems(), (std::set<int>{0, 1, 2}));
  // Reusing the cells: the visible rows show the new elements, the added rows get items,
  // all without the user scrolling.
  std::vector<std::string> values{"c", "b", "a", "new"};
  std::vector<std::any> data(values.begin(), values.end());
  table_->ShowTable(data, true);
  host_.Step();
  EXPECT_EQ(WithItems(&values), (std::set<int>{0, 1, 2, 3}));
  // Fewer elements: the extra cells go.
  values = {"x"};
  table_->ShowTable(std::vector<std::any>(values.begin(), values.end()), true);
  host_.Step();
  EXPECT_EQ(table_->cellCount(), 1);
  EXPECT_EQ(WithItems(&values), (std::set<int>{0}));
  table_->ShowTable(std::vector<std::any>{});
  EXPECT_EQ(table_->cellCount(), 0);
}

TEST_F(Table, RowsFilledWhileTheListIsHiddenShowWhenItIsShownAgain) {
  // Filled while hidden, then shown: the rows appear without a scroll.
  scroll_->gameObject()->SetActive(false);
  table_->ShowTable(3);
  host_.Step();
  scroll_->gameObject()->SetActive(true);
  host_.Step();
  EXPECT_EQ(WithItems(), (std::set<int>{0, 1, 2}));
  // Hidden in the frame it was filled, before its end-of-frame pass: the next fill still lays out.
  std::vector<std::string> values{"a", "b"};
  table_->ShowTable(std::vector<std::any>(values.begin(), values.end()), true);
  scroll_->gameObject()->SetActive(false);
  host_.Step();
  scroll_->gameObject()->SetActive(true);
  values = {"c"};
  table_->ShowTable(std::vector<std::any>(values.begin(), values.end()), true);
  host_.Step();
  EXPECT_EQ(WithItems(&values), (std::set<int>{0}));
}

TEST_F(Table, AViewScrolledPastEveryRowShowsThemAgainWhenScrolledBack) {
  table_->ShowTable(20);
  host_.Step();
  ScrollTo(800);
  ScrollTo(5000);  // nothing in view
  EXPECT_TRUE(WithItems().empty());
  ScrollTo(300);
  EXPECT_EQ(WithItems(), InView(300, 20));
  ScrollTo(-3000);  // past the top
  EXPECT_TRUE(WithItems().empty());
  ScrollTo(0);
  EXPECT_EQ(WithItems(), InView(0, 20));
}

TEST_F(Table, DestroyingTheTableReleasesTheItemPool) {
  table_->ShowTable(10);
  host_.Step();
  auto* pools = static_cast<ZvLib::PoolManager*>(ZvLib::PoolManager::Instance());
  engine::Ref<engine::SceneObject> pool(pools->getPool("UIItem/Row", 20)->gameObject());
  engine::Destroy(table_->gameObject());
  host_.Step();
  EXPECT_FALSE(pool);
}

// The overlays can be used before the component managers have their root (early start-up, or
// after the root went away): a toast, a table and a red dot then show nothing, and nothing
// breaks.
TEST_F(Table, AToastATableAndARedDotWithoutTheManagersRootShowNothing) {
  engine::DestroyImmediate(managers_);
  ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
  host_.Step();
  ASSERT_EQ(ZvLib::PoolManager::Instance(), nullptr);

  ZvLib::TipRef toast = ZvLib::TipsManager::Instance()->CreateToast("Saved");
  ASSERT_TRUE(toast);
  table_->ShowTable(10);
  engine::SceneObject* widget = engine::SceneObject::Create("mail", sceneCanvas_);
  engine::ui::RectTransform::Ensure(widget);
  ZvLib::RedDotRecver* dot = ZvLib::RedDotManager::Instance()->CreateRecver(5, widget->transform());
  ASSERT_TRUE(dot);
  ZvLib::RedDotManager::Instance()->SendEvent(5, true, 0, RedDotGroup::Default);
  host_.Step(2);

  EXPECT_FALSE(toast->tipObject());
  EXPECT_EQ(table_->cellCount(), 10);
  EXPECT_TRUE(WithItems().empty());
  EXPECT_TRUE(dot->isShow());
  EXPECT_EQ(widget->transform()->childCount(), 0);
  ScrollTo(300);
  EXPECT_TRUE(WithItems().empty());
  host_.Step(100);  // the toast still ends on time
  EXPECT_FALSE(toast);
}

}  // namespace
}  // namespace widgets
