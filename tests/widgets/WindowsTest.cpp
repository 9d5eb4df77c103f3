// Windows opened in each mode and closed back, through taps on their close buttons and the
// back key.
#include "WidgetFixture.h"
#include "engine/render/ParticleSystem.h"

namespace widgets {
namespace {

class Windows : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    sceneMgr_->onCloseFunc().AddListener(
        [this](const std::string& cur, const std::string& next) { closed_.push_back(cur + ">" + next); });
  }
  // Windows are held by weak handle across frames: a window closed by mistake then fails a
  // check instead of being read after it was freed.
  engine::Ref<WindowBase> Open(const char* name, CreateWinMode mode) {
    return WindowManager::AddWindow<LoggingWindow>(name, "", mode);
  }
  std::string Stack() const {
    std::string s;
    for (WindowBase* w : sceneMgr_->windows()) s += w->key();
    return s;
  }
  static bool Visible(const engine::Ref<WindowBase>& w) {
    return w && Shown(w->gameObject()->FindChild("window"));
  }
  Log closed_;
};

TEST_F(Windows, EachModeActsOnTheTopWindowAndClosingShowsTheNextOneAgain) {
  struct Case {
    CreateWinMode mode;
    const char* stackAfterOpen;
    bool aShownUnderB;
    Log closedAtOpen;
    // After B's close button is tapped.
    const char* stackAfterClose;
    Log closedAfter;
  };
  const Case cases[] = {
      {CreateWinMode::KeepCurWin, "AB", true, {}, "A", {"B>A"}},
      {CreateWinMode::HideCurWin, "AB", false, {}, "A", {"B>A"}},
      {CreateWinMode::CloseCurWin, "B", false, {"A>"}, "", {"A>", "B>"}},
      {CreateWinMode::CloseAllWin, "B", false, {}, "", {"B>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    closed_.clear();
    engine::Ref<WindowBase> a(Open("A", CreateWinMode::CloseCurWin));
    ASSERT_TRUE(a);
    EXPECT_TRUE(Visible(a.get()));
    engine::Ref<WindowBase> b(Open("B", c.mode));
    ASSERT_TRUE(b);
    host_.Step();
    EXPECT_EQ(Stack(), c.stackAfterOpen);
    EXPECT_EQ(closed_, c.closedAtOpen);
    EXPECT_EQ(Visible(a.get()), c.aShownUnderB);
    EXPECT_EQ(sceneMgr_->CurWindow(), b.get());
    EXPECT_EQ(WindowManager::GetCurWindow(), b.get());

    Tap(b.get(), "window/btnClose");
    EXPECT_FALSE(b);  // destroyed at the end of the frame
    EXPECT_EQ(Stack(), c.stackAfterClose);
    EXPECT_EQ(closed_, c.closedAfter);
    if (a) {
      EXPECT_TRUE(Visible(a.get()));
      EXPECT_EQ(sceneMgr_->CurWindow(), a.get());
      sceneMgr_->CloseAllWindow();
    }
    host_.Step();
  }
}

TEST_F(Windows, HideCurWinBringsTheWindowBackWithTheFlagsOfItsLastShow) {
  engine::Ref<WindowBase> a =
      WindowManager::AddWindow<LoggingWindow>("A", "", CreateWinMode::CloseCurWin, false, false);
  engine::SceneObject* mask = a->gameObject()->FindChild("mask");
  engine::SceneObject* close = a->gameObject()->FindChild("window/btnClose");
  EXPECT_FALSE(Shown(mask));
  EXPECT_FALSE(Shown(close));
  log_.clear();
  Open("B", CreateWinMode::HideCurWin);
  EXPECT_EQ(log_, (Log{"B:key", "A:hide", "B:show"}));
  Escape();  // the newest back-key entry is B's
  EXPECT_EQ(Stack(), "A");
  EXPECT_TRUE(Visible(a));
  EXPECT_FALSE(Shown(mask));
  EXPECT_FALSE(Shown(close));
  EXPECT_EQ(closed_, (Log{"B>A"}));
}

TEST_F(Windows, TheBackKeyClosesTheNewestWindowAndAWindowThatRefusesItStopsThere) {
  Open("A", CreateWinMode::CloseCurWin);
  engine::Ref<WindowBase> b = Open("B", CreateWinMode::KeepCurWin);
  b->SetCanCancel(false);
  Escape();
  EXPECT_EQ(Stack(), "AB");
  b->SetCanCancel(true);
  Escape();
  EXPECT_EQ(Stack(), "A");
  Escape();
  EXPECT_EQ(Stack(), "");
  EXPECT_EQ(closed_, (Log{"B>A", "A>"}));
}

TEST_F(Windows, OpeningAnOpenWindowMovesItUpWithoutClosingTheOneBelow) {
  engine::Ref<WindowBase> a = Open("A", CreateWinMode::CloseCurWin);
  Open("B", CreateWinMode::KeepCurWin);
  // A again, over B: the mode acts on B, which stays (Keep).
  EXPECT_EQ(WindowManager::AddWindow<LoggingWindow>("A", "", CreateWinMode::KeepCurWin, true, true,
                                                    std::string("x")),
            a);
  EXPECT_EQ(Stack(), "BA");
  EXPECT_EQ(std::any_cast<std::string>(a->data()), "x");
  EXPECT_EQ(a->gameObject()->GetSiblingIndex(), a->gameObject()->parent()->childCount() - 1);
  // A is on top already: opening it again with the default mode leaves B alone.
  EXPECT_EQ(Open("A", CreateWinMode::CloseCurWin), a);
  EXPECT_EQ(Stack(), "BA");
  EXPECT_TRUE(closed_.empty());
  // The back key follows the stack: A first.
  Escape();
  EXPECT_EQ(Stack(), "B");
}

TEST_F(Windows, MissingNamesTemplatesAndManagersOpenNothing) {
  EXPECT_EQ(WindowManager::AddWindow<LoggingWindow>(), nullptr);  // never registered
  EXPECT_EQ(WindowManager::AddWindow<LoggingWindow>("", "UIPanel/WinA"), nullptr);
  EXPECT_EQ(WindowManager::AddWindow<LoggingWindow>("Z"), nullptr);
  EXPECT_EQ(WindowManager::AddWindow<LoggingWindow>("Z", "UIPanel/NoSuchPanel"), nullptr);
  Write("UIPanel/Plain.tpl.json", R"({"format": "template/1", "root": {"name": "Plain"}})");
  EXPECT_EQ(WindowManager::AddWindow<LoggingWindow>("P", "UIPanel/Plain"), nullptr);
  host_.Step();
  EXPECT_EQ(engine::SceneObject::Find("Plain"), nullptr);  // the clone without a window is gone
  WindowManager::RegistWindow("", "UIPanel/WinA");
  WindowManager::RegistWindow("Q", "");
  EXPECT_EQ(WindowManager::GetWindowPath("Q"), "");
  WindowManager::RegistWindow<LoggingWindow>("UIPanel/WinC");
  EXPECT_EQ(WindowManager::GetWindowPath<LoggingWindow>(), "UIPanel/WinC");
  EXPECT_TRUE(WindowManager::AddWindow<LoggingWindow>());
}

TEST_F(Windows, ASubWindowReplacesTheLastOneAtOnceAndClosesBackToItsParent) {
  engine::Ref<WindowBase> a = Open("A", CreateWinMode::CloseCurWin);
  engine::Ref<WindowBase> s1(WindowManager::AddSubWindow<LoggingWindow>("S1", "UIPanel/WinB"));
  ASSERT_TRUE(s1);
  EXPECT_TRUE(s1->isSubwindow());
  EXPECT_EQ(s1->parentWindow(), a);
  EXPECT_EQ(s1->gameObject()->parent(), a->subWindowHolder());
  log_.clear();
  engine::Ref<WindowBase> s2(WindowManager::AddSubWindow<LoggingWindow>("S2", "UIPanel/WinC"));
  EXPECT_FALSE(s1);  // destroyed at once, without its onClose
  EXPECT_EQ(log_, (Log{"S2:key", "S2:show"}));
  EXPECT_EQ(Stack(), "A");
  Tap(s2.get(), "window/btnClose");
  EXPECT_FALSE(s2);
  EXPECT_EQ(closed_, (Log{"S2>A"}));
  EXPECT_EQ(Stack(), "A");
  EXPECT_EQ(sceneMgr_->CurWindow(), a);
  EXPECT_TRUE(Visible(a));
}

// A close that did nothing for a sub-window never shown would leave it on screen with its
// back-key entry already gone: it closes like any other.
TEST_F(Windows, ASubWindowNeverShownStillClosesBackToItsParent) {
  engine::Ref<WindowBase> a = Open("A", CreateWinMode::CloseCurWin);
  engine::Ref<WindowBase> sub(sceneMgr_->CreateSubWindow<LoggingWindow>("S", "UIPanel/WinB"));
  ASSERT_TRUE(sub);
  EXPECT_FALSE(Visible(sub));
  sub->Close();
  host_.Step();
  EXPECT_FALSE(sub);
  EXPECT_EQ(closed_, (Log{"S>A"}));
  EXPECT_EQ(sceneMgr_->CurWindow(), a);
  EXPECT_TRUE(Visible(a));
}

// The effects of a window stop and hide while a sub-window covers them and play again when
// it closes; the sub-window's own effects keep playing.
TEST_F(Windows, ASubWindowPausesTheEffectsItCoversUntilItCloses) {
  engine::Ref<WindowBase> a = Open("A", CreateWinMode::CloseCurWin);
  auto addEffect = [](engine::Transform* parent, const char* name) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent->gameObject());
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->loop = true;
    return engine::Ref<engine::ParticleSystem>(ps);
  };
  engine::Ref<engine::ParticleSystem> fx = addEffect(a->gameObject()->FindChild("window")->transform(), "fx");
  ASSERT_TRUE(fx->isEmitting());
  engine::Ref<WindowBase> sub(sceneMgr_->CreateSubWindow<LoggingWindow>("S", "UIPanel/WinB"));
  ASSERT_TRUE(sub);
  engine::Ref<engine::ParticleSystem> own = addEffect(sub->transform(), "ownFx");
  EXPECT_TRUE(fx->isEmitting());  // nothing covers it before the sub-window shows
  sub->show();
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_FALSE(fx->gameObject()->activeSelf());
  EXPECT_TRUE(own->isEmitting());
  EXPECT_TRUE(own->gameObject()->activeSelf());
  int plays = fx->playCount();
  Tap(sub.get(), "window/btnClose");
  EXPECT_FALSE(sub);
  ASSERT_TRUE(fx);
  EXPECT_TRUE(fx->gameObject()->activeSelf());
  EXPECT_TRUE(fx->isEmitting());
  EXPECT_EQ(fx->playCount(), plays + 1);  // played once, not once more on top of its activation
  EXPECT_TRUE(Visible(a));
}

// What a feature holds of the scene's manager is the interface; it opens, reports and closes
// windows without knowing the toolkit's class.
TEST_F(Windows, TheManagerInterfaceOpensReportsAndClosesWindows) {
  IWindowManager* m = main_->windowMgr();
  ASSERT_TRUE(m);
  Log seen;
  m->onCloseFunc().AddListener(
      [&](const std::string& cur, const std::string& next) { seen.push_back(cur + ">" + next); });
  engine::Ref<WindowBase> a(m->CreateWindow<LoggingWindow>("A"));
  ASSERT_TRUE(a);
  EXPECT_EQ(m->CurWindow(), a.get());
  engine::Ref<WindowBase> b(m->CreateWindow<LoggingWindow>("B", "", CreateWinMode::KeepCurWin));
  EXPECT_EQ(m->CurWindow(), b.get());
  engine::Ref<WindowBase> sub(m->CreateSubWindow<LoggingWindow>("S", "UIPanel/WinC"));
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->parentWindow(), b.get());
  EXPECT_EQ(m->CreateWindow<LoggingWindow>(CreateWinMode::KeepCurWin), nullptr);  // no template for the class
  ASSERT_TRUE(m->effectList());
  EXPECT_EQ(m->effectList()->parent(), sceneMgr_->transform());
  b->Close();
  EXPECT_EQ(seen, (Log{"B>A"}));
  m->CloseAllWindow();
  EXPECT_EQ(m->CurWindow(), nullptr);
  host_.Step();
  EXPECT_FALSE(a);
  EXPECT_EQ(seen, (Log{"B>A"}));  // closing all reports nothing
}

TEST_F(Windows, TheGlobalManagerLivesUnderGlobalUIAndKeepsItsOwnStack) {
  engine::Ref<WindowBase> g = WindowManager::AddGlobalWindow<LoggingWindow>("A");
  ASSERT_TRUE(g);
  auto* global = static_cast<WindowManager*>(WindowManager::GlobalMgr());
  EXPECT_EQ(global->gameObject()->GetName(), "GlobalWindowManger");
  EXPECT_EQ(global->gameObject()->parent(), main_->GlobalUITrans()->gameObject());
  EXPECT_EQ(global->gameObject()->GetSiblingIndex(), 0);
  EXPECT_EQ(WindowManager::GetGlobalCurWindow(), g);
  EXPECT_EQ(WindowManager::GetCurWindow(), nullptr);
  EXPECT_TRUE(global->effectList());
  EXPECT_EQ(global->effectList(), global->effectList());
  WindowManager::ClearCacheWindows();  // the scene's windows only
  EXPECT_EQ(WindowManager::GetGlobalCurWindow(), g);
}

}  // namespace
}  // namespace widgets
