// Buttons as tapped: sound, activity note, action and parameter callback in that order;
// enabling and greying; hall buttons that open windows; toggles.
#include "WidgetFixture.h"
#include "engine/render/Animator.h"
#include "engine/ui/Selectable.h"
#include "ui/TextEffects.h"
#include "ui/ZvButton.h"

namespace widgets {
namespace {

// Stands in for the activity manager: ActivityGame goes into the same log as sounds and actions,
// so their order can be compared, and the other hooks are empty.
class Activity : public ZvLib::IActivityGameManager {
 public:
  explicit Activity(Log* log) : log_(log) {}
  void ActivityGame() override { log_->push_back("activity"); }
  void Init() override {}
  void Release() override {}
  void Clear() override {}
  void OnConnect(const ZvLib::ServInfo&) override {}
  void OnDisconnect(const ZvLib::ServInfo&) override {}
  void OnConnectFailed(const ZvLib::ServInfo&) override {}
  void OnLogin() override {}
  void OnLogout() override {}
  void OnEnterHall() override {}
  void OnLeaveHall() override {}
  void OnEnterGame() override {}
  void OnLeaveGame() override {}

 private:
  Log* log_;
};

class Buttons : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    ZvLib::UiSound::SetPlayer([this](const std::string& name, float f) {
      // The float is logged times ten and cut to an int, so 1.0 reads as "10" at the end of a
      // sound entry.
      log_.push_back("sound " + name + " " + std::to_string(static_cast<int>(f * 10)));
    });
    ZvLib::IActivityGameManager::SetSource([this] { return &activity_; });
  }
  // Builds a 100 by 60 object with an Image, which is the background SetEnable tints. Buttons
  // tapped side by side need centres more than 100 apart, so that a tap hits one of them.
  engine::SceneObject* MakeButton(const std::string& name, float x) {
    engine::SceneObject* o = engine::SceneObject::Create(name, sceneCanvas_);
    auto* rt = engine::ui::RectTransform::Ensure(o);
    rt->SetAnchoredPosition({x, 0});
    rt->SetSizeDelta({100, 60});
    o->AddComponent<engine::ui::Image>();
    return o;
  }
  // log_ comes from the base class, which is constructed first, so its address can be taken here.
  Activity activity_{&log_};
};

TEST_F(Buttons, ATapPlaysTheSoundNotesActivityThenRunsTheActionAndTheCallback) {
  ZvButton* b = ZvButton::addButton(MakeButton("buy", 0), [this] { log_.push_back("action"); });
  // The payload is wrapped in std::string because any_cast needs the exact stored type; a bare
  // literal would be stored as const char* and make the cast throw.
  b->SetParamCallFunc([this](const std::any& p) { log_.push_back("param " + std::any_cast<std::string>(p)); },
                      std::string("gold"));
  host_.Step();
  Tap(b->gameObject());
  Tap(b->gameObject());
  const Log once{"sound ui/button 10", "activity", "action", "param gold"};
  // Two taps give the four entries twice, so the callback and its payload are not used up by the
  // first tap.
  Log twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(log_, twice);
  EXPECT_EQ(b->navigation(), engine::ui::Selectable::NavigationMode::None);
}

TEST_F(Buttons, SetEnableGreysTheBackgroundAndADisabledButtonIgnoresTaps) {
  ZvButton* b = ZvButton::addButton(MakeButton("gift", 0), [this] { log_.push_back("action"); });
  auto* bg = b->GetComponent<engine::ui::Image>();
  // The grey is the disabled tint drawn over the background's own colour, which stays.
  bg->SetColor({1, 0.5f, 0, 1});
  b->SetEnable(false);
  EXPECT_EQ(bg->rendererColor(), b->_disableColor);
  EXPECT_EQ(bg->color(), (engine::Color{1, 0.5f, 0, 1}));
  // The tint is applied when the state changes. The button is already disabled, so the new colour
  // is not picked up.
  b->_disableColor = engine::Color::black();
  b->SetEnable(false);  // no change: the tint stays as it was
  EXPECT_NE(bg->rendererColor(), engine::Color::black());
  Tap(b->gameObject());
  EXPECT_TRUE(log_.empty());
  b->SetEnable(true);
  EXPECT_EQ(bg->rendererColor(), engine::Color::white());
  // With false as the second argument the button is disabled but keeps its untinted renderer
  // colour.
  b->SetEnable(false, false);
  EXPECT_EQ(bg->rendererColor(), engine::Color::white());
  b->SetEnable(true);
  Tap(b->gameObject());
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.back(), "action");
}

// Disabling fades the label's gradient with the button; the label's other effects stay.
TEST_F(Buttons, SetEnableSwitchesTheLabelsGradientAndNoOtherEffect) {
  engine::SceneObject* o = MakeButton("buy", 0);
  engine::SceneObject* label = engine::SceneObject::Create("ZvText", o);
  engine::ui::RectTransform::Ensure(label);
  label->AddComponent<ZvText>();
  auto* spacing = label->AddComponent<TextSpace>();
  auto* gradient = label->AddComponent<Gradient>();
  ZvButton* b = ZvButton::addButton(o, {});
  b->SetEnable(false);
  EXPECT_FALSE(gradient->enabled());
  EXPECT_TRUE(spacing->enabled());
  b->SetEnable(true);
  EXPECT_TRUE(gradient->enabled());
}

TEST_F(Buttons, AMainButtonOpensItsWindowAndAnUnknownOneOnlyClicks) {
  engine::SceneObject* o = MakeButton("mail", 0);
  auto* main = o->AddComponent<MainButton>();
  main->initPanel("B");
  engine::SceneObject* o2 = MakeButton("none", 200);
  auto* unknown = o2->AddComponent<MainButton>();
  unknown->initPanel("Unregistered");
  host_.Step();
  Tap(o);
  ASSERT_TRUE(sceneMgr_->CurWindow());
  EXPECT_EQ(sceneMgr_->CurWindow()->key(), "B");
  // Closes B and clears the log, so that the null window and the two entries below belong to the
  // second tap.
  sceneMgr_->CloseAllWindow();
  log_.clear();
  Tap(o2);
  EXPECT_EQ(sceneMgr_->CurWindow(), nullptr);
  EXPECT_EQ(log_, (Log{"sound ui/button 10", "activity"}));
}

TEST_F(Buttons, AToggleGroupReportsOnlyTheToggleThatTurnsOn) {
  engine::SceneObject* groupObj = engine::SceneObject::Create("tabs", sceneCanvas_);
  // Stays inactive until toggleList and onFunc are filled in, so the group is complete when it is
  // activated.
  groupObj->SetActive(false);
  auto* group = groupObj->AddComponent<ZvToggleGroup>();
  std::vector<engine::ui::Toggle*> toggles;
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* t = MakeButton("tab" + std::to_string(i), i * 150.f);
    t->SetParent(groupObj);
    toggles.push_back(t->AddComponent<engine::ui::Toggle>());
    group->toggleList.emplace_back(toggles.back());
  }
  Log on;
  group->onFunc = [&](engine::ui::Toggle* t) { on.push_back(t->GetName()); };
  groupObj->SetActive(true);
  host_.Step();
  // Drops reports made during activation or the first frame; the tap alone is compared.
  on.clear();
  Tap(toggles[1]->gameObject());
  EXPECT_EQ(on, (Log{"tab1"}));
  EXPECT_FALSE(toggles[0]->isOn());
}

}  // namespace
}  // namespace widgets

#include "framework/Events.h"
#include "ui/RedDotManager.h"

namespace widgets {
namespace {

// Builds a group with a button, an anchor and a list of two members, then walks through two, one
// and no active members. With one left, that member moves under the anchor and the group button
// hides; with none, the whole group hides. A single member becoming active brings the group back.
TEST_F(Buttons, AButtonGroupFollowsItsActiveMembersAndTheirRedDots) {
  engine::SceneObject* g = engine::SceneObject::Create("group", sceneCanvas_);
  engine::ui::RectTransform::Ensure(g);
  engine::SceneObject* own = MakeButton("button", 0);
  own->SetParent(g);
  own->AddComponent<ZvButton>();
  engine::SceneObject* anchor = engine::SceneObject::Create("anchor", g);
  engine::ui::RectTransform::Ensure(anchor)->SetSizeDelta({100, 60});
  engine::SceneObject* list = engine::SceneObject::Create("list", g);
  engine::ui::RectTransform::Ensure(list);
  std::vector<engine::SceneObject*> members;
  for (const char* name : {"mail", "shop"}) {
    engine::SceneObject* m = MakeButton(name, 0);
    m->SetParent(list);
    m->AddComponent<ZvButton>();
    members.push_back(m);
  }
  g->AddComponent<ZvLib::RedDotRecver>();
  auto controller = std::make_shared<engine::AnimatorController>();
  // The group flips this Bool on each press of its own button, and the test reads it back.
  controller->parameters.push_back({"show", engine::AnimatorController::ParameterType::Bool, 0});
  controller->states.push_back({"closed", nullptr, 1});
  g->AddComponent<engine::Animator>()->SetController(controller);
  auto* group = g->AddComponent<ButtonGroup>();
  auto* dots = ZvLib::RedDotManager::Instance();
  // Ties id 100 to the mail button; raising that id shows both this dot and the group's own.
  ZvLib::RedDotRecver* mailDot = dots->CreateRecver(100, members[0]->transform());
  host_.Step();
  // The group works out its layout when this event arrives, so the test sends it after changing
  // which members are active.
  auto send = [] { ZvLib::EventSystem::SendEvent(Event_UI::OnButtonActiveChange); };

  ZvButton* ownButton = own->GetComponent<ZvButton>();
  ownButton->Press();  // the group button expands and collapses the list through the animator
  EXPECT_TRUE(group->isShow());
  EXPECT_TRUE(group->animator()->GetBool("show"));
  ownButton->Press();
  EXPECT_FALSE(group->isShow());
  EXPECT_FALSE(group->animator()->GetBool("show"));

  send();  // both active: the group button shows, the members stay in the list in order
  EXPECT_TRUE(own->activeSelf());
  EXPECT_EQ(members[0]->parent(), list);
  EXPECT_LT(members[0]->GetSiblingIndex(), members[1]->GetSiblingIndex());
  dots->SendEvent(100, true, 0, RedDotGroup::Default);
  EXPECT_TRUE(mailDot->isShow());
  EXPECT_TRUE(group->redDot->isShow());

  members[1]->SetActive(false);
  send();  // one active: it takes the group button's place, the group dot hides
  EXPECT_FALSE(own->activeSelf());
  EXPECT_EQ(members[0]->parent(), anchor);
  EXPECT_FALSE(group->redDot->isShow());

  members[0]->SetActive(false);
  send();  // none: the group hides
  EXPECT_FALSE(g->activeSelf());
  members[1]->SetActive(true);
  // The event still reaches the group while its object is inactive; a subscription dropped on
  // hiding would leave it hidden for good.
  send();  // and comes back with a member
  EXPECT_TRUE(g->activeSelf());
  // Mail is inactive but goes back to the list, because shop is now the single active member and
  // takes the anchor.
  EXPECT_EQ(members[0]->parent(), list);
  EXPECT_EQ(members[1]->parent(), anchor);
}

}  // namespace
}  // namespace widgets

#include "ui/UITools.h"

namespace widgets {
namespace {

TEST_F(Buttons, APressHeldPastTheThresholdIsALongPressAndAShortOneAClick) {
  // At 30 frames a second, 18 frames are 0.6 s and 6 are 0.2 s, so the threshold must lie between
  // the two.
  struct Case {
    int frames;  // held for frames / 30 s
    Log expect;
  };
  const Case cases[] = {{18, {"long", "long end"}}, {6, {"click"}}};
  engine::SceneObject* o = MakeButton("hold", 0);
  auto* trigger = o->AddComponent<LongPressOrClickEventTrigger>();
  Log got;
  trigger->onClick = [&] { got.push_back("click"); };
  trigger->onLongPress = [&] { got.push_back("long"); };
  trigger->onLongPressEnd = [&] { got.push_back("long end"); };
  host_.Step();
  for (const Case& c : cases) {
    got.clear();
    engine::Vector2 p = CentreOf(o);
    host_.input().BeginTouch(0, p);
    host_.Step(c.frames);
    host_.input().EndTouch(0, p);
    // The extra frame lets the release be handled before the log is compared. A long press ends
    // with "long end" and gives no click.
    host_.Step();
    EXPECT_EQ(got, c.expect) << c.frames;
  }
}

}  // namespace
}  // namespace widgets
