// Toasts and tips over their lifetime, and red dots counted by group and type and shown on
// their receivers.
#include "WidgetFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Font.h"
#include "framework/Events.h"
#include "ui/RedDotManager.h"
#include "ui/TipsManager.h"
#include "ui/ZvText.h"

namespace widgets {
namespace {

// Runs tips and red dots through whole frames of the test host and looks at the scene objects they
// leave behind. Tips are made by the tips manager, take their visible item from a pool and give it
// back when they end, so handles to the tip and to the item are watched separately. Red dot states
// are sent to the manager, which stores them by group and type, keeps a count for each group and
// pushes changes to the receivers of that type. Many checks depend on order, since a receiver or
// tip may have no visible object until a frame, a push or a press creates it.
class Tips : public WidgetTest {
 protected:
  ZvLib::TipsManager* tips() { return static_cast<ZvLib::TipsManager*>(ZvLib::TipsManager::Instance()); }
  // The path identifies the pool, so this reaches the one that the tips draw their items from.
  ZvLib::Pool* pool(const char* path) {
    return static_cast<ZvLib::PoolManager*>(ZvLib::PoolManager::Instance())->getPool(path, 20);
  }
};

TEST_F(Tips, AToastStandsStillRisesEightyUnitsAndGoesBackToThePool) {
  ZvLib::TipRef toast = tips()->CreateToast("Saved");
  ASSERT_TRUE(toast);
  // A Ref reads as false once its object is destroyed, so the test can ask about the toast after
  // its end, where a raw pointer would dangle.
  engine::Ref<engine::SceneObject> holder(toast->gameObject());
  EXPECT_EQ(holder->parent(), tips()->globalRoot()->gameObject());
  EXPECT_EQ(tips()->globalRoot()->gameObject()->GetName(), "TipsManager");
  EXPECT_EQ(tips()->globalRoot()->parent(), main_->GlobalUITrans());
  host_.Step();  // shown before its first frame
  // Held apart from the toast's own object because the two part ways at the end: one is destroyed,
  // the other returns to the pool.
  engine::Ref<engine::SceneObject> item(toast->tipObject());
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->activeInHierarchy());
  EXPECT_EQ(toast->text()->text(), "Saved");
  float frameWidth = toast->frame()->sizeDelta().x;
  // The frame fits the message, with 40 units added to the text's preferred width.
  EXPECT_FLOAT_EQ(frameWidth, toast->text()->preferredWidth() + 40);
  auto y = [&] { return item->GetComponent<engine::ui::RectTransform>()->anchoredPosition().y; };
  float y0 = y();
  host_.Step(28);  // about 0.97 s: still
  EXPECT_FLOAT_EQ(y(), y0);
  host_.Step(30);                              // about 1.97 s
  float t = engine::Time::time() - 1.0f / 30;  // the toast started in the first frame
  // After one second of standing still the toast rises 80 units over two seconds. At t of about
  // 1.93 that is 80 * 0.93 / 2, or roughly 37 units.
  EXPECT_NEAR(y(), y0 + 80 * (t - 1) / 2, 0.5f);
  EXPECT_GT(y(), y0 + 35);
  // 90 frames of 1/30 s have now run, but the toast started in the first of them, so it is one
  // frame short of its 3 seconds.
  host_.Step(31);  // 3 s: still there
  EXPECT_TRUE(holder);
  host_.Step(2);  // past 3 s
  EXPECT_FALSE(holder);
  EXPECT_FALSE(toast);  // the caller's handle reads as gone
  ASSERT_TRUE(item);    // the item waits in its pool
  // Back in the pool the item is a child of the pool's object and inactive, no longer part of the
  // toast.
  EXPECT_EQ(item->parent(), pool("UIItem/TipsItem")->gameObject());
  EXPECT_FALSE(item->activeSelf());
}

TEST_F(Tips, TimedTipsLastTheirTimeAndPressTipsFollowTheFinger) {
  ZvLib::TipRef timed = tips()->CreateTimeTip("Soon");
  ASSERT_TRUE(timed);
  engine::Ref<engine::SceneObject> tip(timed->gameObject());
  // 89 frames are about 2.97 s; the three that follow take it past the limit.
  host_.Step(89);  // under 3 s
  EXPECT_TRUE(tip);
  host_.Step(3);
  EXPECT_FALSE(tip);
  EXPECT_FALSE(timed);

  engine::SceneObject* icon = engine::SceneObject::Create("icon", sceneCanvas_);
  auto* rt = engine::ui::RectTransform::Ensure(icon);
  rt->SetSizeDelta({100, 100});
  icon->AddComponent<engine::ui::Image>();
  ZvLib::TipRef press = tips()->CreatePressTip("first", icon->transform());
  // A second call for the same target returns the existing tip and replaces its message, so the
  // icon does not collect several press handlers.
  EXPECT_EQ(tips()->CreatePressTip("A long explanation of the icon", icon->transform()), press);
  EXPECT_EQ(icon->GetComponents<ZvLib::TipItemDownUp>().size(), 1u);
  // Without a target there is nothing to press, and the result is null instead of an empty tip.
  EXPECT_EQ(tips()->CreatePressTip("x", nullptr), nullptr);
  host_.Step();
  // A frame alone does not create the visible item; the first press does.
  EXPECT_FALSE(press->tipObject());
  engine::Vector2 p = CentreOf(icon);
  host_.input().BeginTouch(0, p);
  host_.Step();
  ASSERT_TRUE(press->tipObject());
  EXPECT_TRUE(press->tipObject()->activeInHierarchy());
  EXPECT_EQ(press->text()->text(), "A long explanation of the icon");
  host_.input().EndTouch(0, p);
  host_.Step();
  // Releasing hides the item but keeps it, so tipObject() is still valid here.
  EXPECT_FALSE(press->tipObject()->activeSelf());
}

TEST_F(Tips, ACustomPressTipJoinsItsWordsWithCommasAndCapsItsWidth) {
  engine::SceneObject* icon = engine::SceneObject::Create("icon", sceneCanvas_);
  engine::ui::RectTransform::Ensure(icon);
  ZvLib::TipRef tip =
      tips()->CreatePressTipCustom("tap to collect " + std::string(60, 'w'), icon->transform());
  host_.Step();
  // Shown by a direct call, so this test needs no touch and the icon needs no image.
  tip->Show();
  EXPECT_EQ(tip->text()->text(), "tap,to,collect," + std::string(60, 'w'));
  // Sixty wide letters and the words before them would need more room than this, so the frame
  // stops at 400.
  EXPECT_FLOAT_EQ(tip->frame()->sizeDelta().x, 400);
}

// The estimate measures each line in the text's font; the default font has no Chinese
// characters, so each of them counts the font size (26) + 2.
TEST_F(Tips, TheSizeEstimateTakesTheWidestLineAndCountsEveryLine) {
  engine::SceneObject* icon = engine::SceneObject::Create("icon", sceneCanvas_);
  engine::ui::RectTransform::Ensure(icon);
  ZvLib::TipRef tip = tips()->CreatePressTip("", icon->transform());
  host_.Step();
  // The text component comes with the item, so before Show there is no font to measure with and
  // the estimate stays 0.
  tip->calSize();  // no item yet: nothing measured
  EXPECT_EQ(tip->estimatedWidth(), 0);
  tip->Show();
  ASSERT_TRUE(tip->text());
  ASSERT_EQ(tip->text()->fontSize(), 26);
  auto font = tip->text()->activeFont();
  ASSERT_TRUE(font);
  // A precondition of the expected numbers: if the font had this character, its own advance would
  // count instead of 28.
  ASSERT_FALSE(font->HasCharacter(U'确'));
  struct Case {
    std::string msg;
    std::string widestLatin;  // the widest line's Latin part
    int widestChinese;        // and its count of Chinese characters
    int lines;
  };
  const std::string longLine = "Collect five golden fish in one round to win the weekly prize";
  // The longest line is put in the middle of the three-line messages, so taking the first or last
  // line would give a wrong width.
  const Case cases[] = {
      {"OK", "OK", 0, 1},
      {"Short\n" + longLine + "\nend", longLine, 0, 3},
      {"确定", "", 2, 1},
      {"本周\n在一局中捕获五条金鱼即可赢得周奖\n好", "", 16, 3},
  };
  for (const Case& c : cases) {
    tip->SetMsg(c.msg);
    tip->calSize();
    float latin = 0;
    // The Latin parts are plain ASCII, so each char can be cast straight to a code point.
    for (char ch : c.widestLatin) latin += font->Glyph(static_cast<char32_t>(ch), 26).advance;
    // 20 units are added to the widest line: two Chinese characters give 2 * 28 + 20 = 76.
    EXPECT_FLOAT_EQ(tip->estimatedWidth(), latin + 28.0f * c.widestChinese + 20) << c.msg;
    // Each line counts 31 units and 20 are added once, so one line gives 51 and three give 113.
    EXPECT_FLOAT_EQ(tip->estimatedHeight(), (1 + 26 + 4) * c.lines + 20.0f) << c.msg;
    EXPECT_EQ(tip->text()->text(), c.msg);
  }
}

// Adds a listener that records every updateRedDot event of a test. It is registered after the base
// set-up and removed before the base tear-down, because its callback writes into this fixture.
class RedDots : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    counter_ = ZvLib::OnEventFunc::Make(this, &counter_, [this](int32_t, const std::any& p) {
      // An event whose parameter is not an int32 is recorded as -1.
      updates_.push_back(ZvLib::EventParamOr<int32_t>(p, -1));
    });
    ZvLib::EventSystem::Register(Event_Commen::updateRedDot, counter_);
  }
  void TearDown() override {
    ZvLib::EventSystem::UnRegisterEvent(Event_Commen::updateRedDot, counter_);
    WidgetTest::TearDown();
  }
  ZvLib::RedDotManager* mgr() { return static_cast<ZvLib::RedDotManager*>(ZvLib::RedDotManager::Instance()); }
  engine::Transform* Widget(const std::string& name) {
    engine::SceneObject* o = engine::SceneObject::Create(name, sceneCanvas_);
    engine::ui::RectTransform::Ensure(o)->SetSizeDelta({120, 60});
    return o->transform();
  }
  // A receiver has no dot object until one is first needed, so a missing object counts as not
  // shown.
  static bool DotShown(ZvLib::RedDotRecver* r) {
    return r->dotObject() && r->dotObject()->activeInHierarchy();
  }
  // Gives -1 for a group without a record, which keeps it apart from a group whose count has
  // dropped to 0.
  int32_t Count(RedDotGroup g) {
    ZvLib::RedDotGroupInfo* info = mgr()->GetGroup(g);
    return info ? info->_redDotCount : -1;
  }
  ZvLib::OnEventFunc counter_;
  std::vector<int32_t> updates_;
};

TEST_F(RedDots, TheServerListIsCountedByGroupAndShownOnTheReceiversOfEachType) {
  ZvLib::RedDotRecver* mail = mgr()->CreateRecver(5, Widget("mail"), {-10, -10}, RedDotGroup::Mail);
  ZvLib::RedDotRecver* free =
      mgr()->CreateRecver(RedDotType::FreeCoinButton, Widget("free"), RedDotGroup::FreeCoin);
  ZvLib::RedDotRecver* task =
      mgr()->CreateRecver(RedDotType::FreeCoinDailyTask, Widget("task"), RedDotGroup::FreeCoin);
  host_.Step();
  using R = ZvLib::RedPointRecord;
  // Each record starts with group and type, followed by the shown state and the clear flag. Type 5
  // in group 1 thus becomes the mail point, and the last record creates its group without adding
  // to the count.
  mgr()->RecvRedDotInfo(
      {R{1, 5, 1, 0}, R{2, 60, 1, 1}, R{3, 102, 1, 0}, R{3, 2, 1, 0}, R{9, 7, 1, 0}, R{6, 202, 0, 0}});
  EXPECT_EQ(Count(RedDotGroup::Mail), 1);
  EXPECT_EQ(Count(RedDotGroup::Activity), 1);
  EXPECT_EQ(Count(RedDotGroup::FreeCoin), 2);
  EXPECT_EQ(Count(RedDotGroup::RechargeFund), 0);  // first reported hidden
  EXPECT_EQ(Count(RedDotGroup::Default), -1);      // type 9 is not a group
  EXPECT_TRUE(mgr()->GetDataItem(60, RedDotGroup::Activity)->clearFlag);
  EXPECT_TRUE(ZvLib::IsRedDotShow(mgr(), 5, RedDotGroup::Mail));
  // Items are looked up by group and type together, so type 5 being shown for Mail says nothing
  // about Activity.
  EXPECT_FALSE(ZvLib::IsRedDotShow(mgr(), 5, RedDotGroup::Activity));
  EXPECT_EQ(updates_, (std::vector<int32_t>{-1}));  // once, after the list
  EXPECT_TRUE(DotShown(mail));
  EXPECT_TRUE(DotShown(free));
  EXPECT_FALSE(task->dotObject());  // a FreeCoin point other than the button is not pushed
  // The dot sits at the widget's top right, offset by pos, with an empty number text.
  engine::ui::RectTransform* dot = mail->DotTrans();
  EXPECT_EQ(dot->gameObject()->parent(), mail->gameObject());
  EXPECT_EQ(dot->anchorMin(), engine::Vector2(1, 1));
  EXPECT_EQ(dot->anchoredPosition(), engine::Vector2(-10, -10));
  EXPECT_EQ(dot->gameObject()->FindChild("Text")->GetComponent<engine::ui::Text>()->text(), "");

  struct Step {
    bool show;
    int32_t sent;
    int32_t count;
    bool dot;
    int32_t number;  // what the item keeps
  };
  // Same state again: nothing changes, not even the stored number; hidden: the count drops
  // and the dot hides.
  for (Step s : {Step{true, 4, 1, true, 0}, Step{false, 5, 0, false, 5}, Step{false, 6, 0, false, 5},
                 Step{true, 7, 1, true, 7}}) {
    SCOPED_TRACE(s.sent);
    // Starting from shown with number 0: sending 4 repeats the state and is dropped, hiding stores
    // 5, hiding again drops 6, and showing stores 7.
    mgr()->SendEvent(5, s.show, s.sent, RedDotGroup::Mail);
    EXPECT_EQ(Count(RedDotGroup::Mail), s.count);
    EXPECT_EQ(DotShown(mail), s.dot);
    EXPECT_EQ(mgr()->GetDataItem(5, RedDotGroup::Mail)->number, s.number);
  }
  ASSERT_FALSE(updates_.empty());
  // The event carries the point's type, not the number sent last, which was 7.
  EXPECT_EQ(updates_.back(), 5);
}

TEST_F(RedDots, ALateReceiverShowsTheStoredStateAndFollowsOnlyItsCurrentType) {
  // Sent before any receiver exists, so the state can only reach the later one from the manager's
  // store.
  mgr()->SendEvent(RedDotType::MailButton, true, 2, RedDotGroup::Default);
  engine::Transform* w = Widget("late");
  ZvLib::RedDotRecver* r = mgr()->CreateRecver(static_cast<int32_t>(RedDotType::MailButton), w);
  EXPECT_FALSE(r->dotObject());
  host_.Step();  // before its first frame
  EXPECT_TRUE(DotShown(r));
  // Moved to another type: the old type's pushes no longer reach it.
  EXPECT_EQ(mgr()->CreateRecver(static_cast<int32_t>(RedDotType::ActivityButton), w), r);
  mgr()->SendEvent(RedDotType::ActivityButton, false, 0, RedDotGroup::Default);
  mgr()->SendEvent(RedDotType::MailButton, true, 0, RedDotGroup::Default);
  // The show just before repeats the stored state and changes nothing. Hiding and then showing
  // makes two real changes, neither of which may reach the receiver.
  mgr()->SendEvent(RedDotType::MailButton, false, 0, RedDotGroup::Default);
  EXPECT_FALSE(DotShown(r));
  mgr()->SendEvent(RedDotType::MailButton, true, 0, RedDotGroup::Default);
  EXPECT_FALSE(DotShown(r));
  // Receivers without a type get fresh ones.
  ZvLib::RedDotRecver* a = mgr()->CreateRecver(Widget("a"));
  ZvLib::RedDotRecver* b = mgr()->CreateRecver(Widget("b"));
  // Generated types start at a million or above and go up by one, so two receivers without a type
  // do not share one.
  EXPECT_GE(a->dotType(), 1000000);
  EXPECT_EQ(b->dotType(), a->dotType() + 1);
  // A widget naming its dot's place.
  engine::Transform* hooked = Widget("hooked");
  engine::SceneObject* place = engine::SceneObject::Create("RedDot", hooked->gameObject());
  engine::ui::RectTransform::Ensure(place);
  hooked->gameObject()->AddComponent<RedDotTrans>();
  ZvLib::RedDotRecver* h = mgr()->CreateRecver(7, hooked);
  h->Show(true, 0);
  // With RedDotTrans on the widget, the dot hangs under the child named "RedDot" instead of under
  // the widget itself.
  EXPECT_EQ(h->dotObject()->parent(), place);
}

TEST_F(RedDots, TheListIsRequestedOnceUntilLogout) {
  int sent = 0;
  // The first callback stands for sending the request, and here it only counts.
  ZvLib::RedDotManager::SetRequestSender({[&] { ++sent; }, nullptr});
  mgr()->ReqRedDotInfo();
  mgr()->ReqRedDotInfo();
  EXPECT_EQ(sent, 1);
  mgr()->SendEvent(5, true, 0, RedDotGroup::Mail);
  // Logging out drops the stored items and also lets the next request go out again.
  mgr()->OnLogout();
  EXPECT_EQ(mgr()->GetDataItem(5, RedDotGroup::Mail), nullptr);
  mgr()->ReqRedDotInfo();
  EXPECT_EQ(sent, 2);
}

TEST_F(RedDots, TheGroupButtonsReportTheirGroupsCountUnderTheActivityGroup) {
  ZvLib::RedDotRecver* activity =
      mgr()->CreateRecver(RedDotType::ActivityButton, Widget("activity"), RedDotGroup::Default);
  ZvLib::RedDotRecver* free =
      mgr()->CreateRecver(RedDotType::FreeCoinButton, Widget("free"), RedDotGroup::Default);
  // Without a record for their group both calls do nothing, so no dot object is created.
  mgr()->SetActivityRedDot();  // no group record yet: nothing
  mgr()->SetFreeCoinRedDot();
  EXPECT_FALSE(activity->dotObject());
  EXPECT_FALSE(free->dotObject());
  using R = ZvLib::RedPointRecord;
  // Type 2 gives the FreeCoin group a count without being the button's own type, which is why the
  // button has no item in that group below.
  mgr()->RecvRedDotInfo({R{2, 60, 1, 0}, R{3, 2, 1, 0}});
  mgr()->SetActivityRedDot();
  mgr()->SetFreeCoinRedDot();
  // The receiver was made under Default while the button is reported under Activity, so it is the
  // type that links them.
  EXPECT_TRUE(DotShown(activity));
  EXPECT_TRUE(DotShown(free));
  ASSERT_TRUE(mgr()->GetDataItem(RedDotType::FreeCoinButton, RedDotGroup::Activity));
  EXPECT_EQ(mgr()->GetDataItem(RedDotType::FreeCoinButton, RedDotGroup::FreeCoin), nullptr);
  // The buttons are stored as items of the Activity group themselves and so raise its count from 1
  // to 3.
  EXPECT_EQ(Count(RedDotGroup::Activity), 3);  // point 60 and the two buttons
}

// Asking twice must neither drop the receiver's subscription nor give it a second dot.
TEST_F(RedDots, AReceiverCreatedTwiceForOneTypeStillFollowsEveryPush) {
  engine::Transform* w = Widget("twice");
  ZvLib::RedDotRecver* r = mgr()->CreateRecver(5, w);
  EXPECT_EQ(mgr()->CreateRecver(5, w), r);
  for (bool show : {true, false, true}) {
    mgr()->SendEvent(5, show, 0, RedDotGroup::Default);
    // No frame runs between push and check, so a push has to act on the receiver at once, even
    // before its first frame.
    EXPECT_EQ(DotShown(r), show);
  }
  EXPECT_EQ(w->childCount(), 1);  // one dot, however often it is pushed
}

}  // namespace
}  // namespace widgets
