// A scroll view dragged past its ends reports a page up or down once per drag.
#include "WidgetFixture.h"
#include "ui/ZvScrollRect.h"

namespace widgets {
namespace {

class PagingScroll : public WidgetTest {
 protected:
  // A 400 x 400 view over a content of the given size, pinned at the view's top left.
  void Make(engine::Vector2 contentSize, bool vertical) {
    engine::SceneObject* view = engine::SceneObject::Create("List", sceneCanvas_);
    engine::ui::RectTransform::Ensure(view)->SetSizeDelta({400, 400});
    view->AddComponent<engine::ui::Image>();
    scroll_ = view->AddComponent<ZvScrollRect>();
    scroll_->horizontal = !vertical;
    scroll_->vertical = vertical;
    scroll_->inertia = false;
    engine::SceneObject* content = engine::SceneObject::Create("Content", view);
    auto* rt = engine::ui::RectTransform::Ensure(content);
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta(contentSize);
    scroll_->SetContent(rt);
    scroll_->PageUpFunc = [this] { pages_.push_back("up"); };
    scroll_->PageDownFunc = [this] { pages_.push_back("down"); };
    host_.Step();
  }
  // A finger drag from the view's centre by `by` screen units, in small steps.
  void Drag(engine::Vector2 by) {
    engine::Vector2 p = CentreOf(scroll_->gameObject());
    host_.input().BeginTouch(0, p);
    host_.Step();
    for (int i = 1; i <= 10; ++i) {
      host_.input().MoveTouch(0, p + by * (i / 10.f));
      host_.Step();
    }
    host_.input().EndTouch(0, p + by);
    host_.Step();
    host_.Step(30);  // the content springs back
  }
  ZvScrollRect* scroll_ = nullptr;
  Log pages_;
};

TEST_F(PagingScroll, PullsPastEitherEndOfAColumnReportOncePerDrag) {
  Make({400, 1000}, true);
  Drag({0, -150});  // the content pulled down past its top
  EXPECT_EQ(pages_, (Log{"up"}));
  Drag({0, 8});    // within the margin: nothing
  Drag({0, 300});  // scrolled, not yet at the bottom (600 units of overhang)
  EXPECT_EQ(pages_, (Log{"up"}));
  Drag({0, 800});  // up past its bottom, far: still one report
  EXPECT_EQ(pages_, (Log{"up", "down"}));
  Drag({0, -800});  // from the bottom back past the top
  EXPECT_EQ(pages_, (Log{"up", "down", "up"}));
}

TEST_F(PagingScroll, PullsPastEitherEndOfARowReportToo) {
  Make({1000, 400}, false);
  Drag({-800, 0});  // the content pulled left past its right end
  EXPECT_EQ(pages_, (Log{"down"}));
  Drag({800, 0});  // right, back past its left end
  EXPECT_EQ(pages_, (Log{"down", "up"}));
  scroll_->PageUpFunc = nullptr;  // an action not set is skipped
  Drag({150, 0});
  EXPECT_EQ(pages_, (Log{"down", "up"}));
}

}  // namespace
}  // namespace widgets
