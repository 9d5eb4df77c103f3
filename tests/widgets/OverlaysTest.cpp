// The message box and the busy overlay as a user meets them: buttons, labels and callbacks
// over an open window; a busy overlay that swallows taps and the back key and times out.
#include "WidgetFixture.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "ui/MessageNotify.h"
#include "ui/WaitWindow.h"
#include "ui/ZvButton.h"

namespace widgets {
namespace {

using Btn = IMessageNotify::ButtonType;

class Overlays : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    window_ = WindowManager::AddWindow<LoggingWindow>("A");
    ASSERT_TRUE(window_);
    ZvButton::initButton(window_->transform(), "window/btnAction",
                         [this] { log_.push_back("window action"); });
    log_.clear();
  }
  engine::SceneObject* Box(const std::string& path) {
    return MessageNotify::Instance()->gameObject()->FindChild("window/" + path);
  }
  std::string Label(const std::string& path) { return Box(path)->GetComponent<engine::ui::Text>()->text(); }
  engine::SceneObject* Wait(const std::string& path) {
    return WaitWindow::Instance()->gameObject()->FindChild(path.empty() ? std::string("window")
                                                                        : "window/" + path);
  }
  engine::Ref<WindowBase> window_;
};

TEST_F(Overlays, TheMessageBoxShowsThePreparedButtonsAboveAWindowAndRunsTheTappedOne) {
  MessageNotify* box = MessageNotify::Instance();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->gameObject()->parent(), main_->GlobalUITrans()->gameObject());
  EXPECT_FALSE(Shown(box->gameObject()));
  box->setButton(Btn::Cancel, "No", [this] { log_.push_back("no"); });
  box->setButton(Btn::OK, "Yes", [this] { log_.push_back("yes"); });
  box->showNotify("Quit the game?", "", false, true);
  host_.Step();
  EXPECT_TRUE(Shown(Box("Icon/btnOK")));
  EXPECT_TRUE(Shown(Box("Icon/btnCancel")));
  EXPECT_FALSE(Shown(Box("Icon/btnConfirm")));
  EXPECT_FALSE(Shown(Box("Icon/btnClose")));
  EXPECT_EQ(Label("TextInfo/textOK"), "Yes");
  EXPECT_EQ(Label("TextInfo/textCancel"), "No");
  EXPECT_EQ(Label("TextInfo/context"), "Quit the game?");
  EXPECT_EQ(Label("TextInfo/title"), "");

  // The window's button lies under the box: the box takes the tap.
  log_.clear();

  Tap(window_, "window/btnAction");
  EXPECT_TRUE(log_.empty());
  Tap(Box("Icon/btnOK"));
  EXPECT_EQ(log_, (Log{"yes"}));
  EXPECT_FALSE(Shown(box->gameObject()));
  EXPECT_TRUE(window_->gameObject()->activeInHierarchy());

  // Shown again without preparing: no buttons at all.
  box->showNotify("again");
  EXPECT_FALSE(Shown(Box("Icon/btnOK")));
  EXPECT_FALSE(Shown(Box("Icon/btnCancel")));
  box->hide();
  Tap(window_, "window/btnAction");
  EXPECT_EQ(log_, (Log{"yes", "window action"}));
}

TEST_F(Overlays, AButtonHidesTheBoxBeforeItsActionSoTheActionCanAskAgain) {
  MessageNotify* box = MessageNotify::Instance();
  box->setButtonWithParam(
      Btn::Confirm, "Next",
      [this, box](const std::any& p) {
        log_.push_back("confirm " + std::to_string(std::any_cast<int>(p)));
        box->setButton(Btn::Cancel, "Stop", [this] { log_.push_back("stop"); });
        box->showNotify("second", "Title");
      },
      7);
  box->showNotify("first");
  Tap(Box("Icon/btnConfirm"));
  EXPECT_EQ(log_, (Log{"confirm 7"}));
  EXPECT_TRUE(Shown(box->gameObject()));
  EXPECT_EQ(Label("TextInfo/context"), "second");
  EXPECT_EQ(Label("TextInfo/title"), "Title");
  EXPECT_FALSE(Shown(Box("Icon/btnConfirm")));
  EXPECT_TRUE(Shown(Box("Icon/btnCancel")));
  Tap(Box("Icon/btnCancel"));
  EXPECT_EQ(log_, (Log{"confirm 7", "stop"}));
  // The shortcut: the Confirm button with the OK text (a key without a text shows its number).
  box->showMessageNotify("done");
  EXPECT_TRUE(Shown(Box("Icon/btnConfirm")));
  EXPECT_EQ(Label("TextInfo/texConfirm"), "150236");
}

TEST_F(Overlays, ALongMessageSetUpOnceDoesNotChangeHowTheNextMessageIsLaidOut) {
  MessageNotify* box = MessageNotify::Instance();
  box->setButton(Btn::OK, "OK", [this] { log_.push_back("ok"); });
  box->SetContextFit(true);
  box->SetContentAlignment(engine::ui::TextAnchor::UpperLeft);
  box->showNotify(std::string(400, 'x'));
  auto* context = Box("TextInfo/context")->GetComponent<engine::ui::Text>();
  EXPECT_TRUE(context->resizeTextForBestFit());
  EXPECT_EQ(context->alignment(), engine::ui::TextAnchor::UpperLeft);
  Tap(Box("Icon/btnOK"));
  EXPECT_EQ(log_, (Log{"ok"}));
  // Hidden: best fit off and centred again, for whatever the box shows next.
  EXPECT_FALSE(context->resizeTextForBestFit());
  EXPECT_EQ(context->alignment(), engine::ui::TextAnchor::MiddleCenter);
  box->showMessageNotify("short");
  EXPECT_FALSE(context->resizeTextForBestFit());
  EXPECT_EQ(context->alignment(), engine::ui::TextAnchor::MiddleCenter);
}

TEST_F(Overlays, TheBackKeyClosesTheBoxOnlyWhenAllowedAndNeverReachesTheWindowBelow) {
  MessageNotify* box = MessageNotify::Instance();
  box->SetCloseCallback([this] { log_.push_back("closed"); });
  box->showNotify("locked", "", false, false);
  Escape();
  EXPECT_TRUE(Shown(box->gameObject()));
  EXPECT_EQ(sceneMgr_->CurWindow(), window_);
  EXPECT_TRUE(log_.empty());
  box->showNotify("open", "", true, true);
  EXPECT_TRUE(Shown(Box("Icon/btnClose")));
  Escape();
  EXPECT_FALSE(Shown(box->gameObject()));
  EXPECT_EQ(log_, (Log{"closed"}));
  EXPECT_EQ(sceneMgr_->CurWindow(), window_);  // the window below stayed
  // The callback ran once; the next close runs nothing.
  box->showNotify("again", "", true, true);
  Tap(Box("Icon/btnClose"));
  EXPECT_EQ(log_, (Log{"closed"}));
  // A callback left by a box that was closed by its button does not follow a later message.
  box->SetCloseCallback([this] { log_.push_back("stale"); });
  box->setButton(Btn::OK, "OK");
  box->showNotify("with button");
  Tap(Box("Icon/btnOK"));
  box->showNotify("later", "", true, true);
  Escape();
  EXPECT_EQ(log_, (Log{"closed"}));
  // Now the back key reaches the window.
  Escape();
  EXPECT_EQ(sceneMgr_->CurWindow(), nullptr);
}

TEST_F(Overlays, TheBusyOverlaySwallowsTapsAndTheBackKeyUntilHidden) {
  WaitWindow* wait = WaitWindow::Instance();
  ASSERT_TRUE(wait);
  EXPECT_EQ(wait->gameObject()->GetSiblingIndex(), main_->GlobalUITrans()->childCount() - 1);
  wait->show("Loading");
  host_.Step();
  EXPECT_TRUE(Shown(Wait("")));
  EXPECT_EQ(Wait("Describe")->GetComponent<engine::ui::Text>()->text(), "Loading");
  Tap(window_, "window/btnAction");
  Escape();
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(sceneMgr_->CurWindow(), window_);
  wait->hide();
  Tap(window_, "window/btnAction");
  EXPECT_EQ(log_, (Log{"window action"}));
  Escape();
  EXPECT_EQ(sceneMgr_->CurWindow(), nullptr);
}

TEST_F(Overlays, TheBusyOverlayCountsDownAndTimesOutOnTheHostClock) {
  WaitWindow* wait = WaitWindow::Instance();
  auto countdown = [&] { return Wait("Time")->GetComponent<engine::ui::Text>()->text(); };
  wait->show(5, true, [this] { log_.push_back("first"); });
  host_.Step(10);
  // A second show restarts the time-out; the first callback never runs.
  wait->showWithParam(
      3, true, [this](const std::any& p) { log_.push_back(std::any_cast<std::string>(p)); },
      std::string("timed out"));
  host_.Step(15);  // 0.5 s
  EXPECT_EQ(countdown(), "2");
  host_.Step(72);  // 2.9 s
  EXPECT_EQ(countdown(), "0");
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(Shown(wait->gameObject()));
  host_.Step(6);  // past 3 s
  EXPECT_EQ(log_, (Log{"timed out"}));
  EXPECT_FALSE(Shown(wait->gameObject()));
  Escape();  // unblocked again
  EXPECT_EQ(sceneMgr_->CurWindow(), nullptr);
}

TEST_F(Overlays, TheBoxHidesTheOverlayAndBothGoOnReleaseAndComeBackOnNextUse) {
  WaitWindow* wait = WaitWindow::Instance();
  wait->show();
  MessageNotify::Instance()->showMessageNotify("error");
  EXPECT_FALSE(Shown(wait->gameObject()));
  Escape();  // the back key works again: it closes the box
  EXPECT_FALSE(Shown(MessageNotify::Instance()->gameObject()));
  engine::Ref<MessageNotify> box(MessageNotify::Instance());
  engine::Ref<WaitWindow> overlay(wait);
  ZvLib::EventSystem::SendEvent(Event_Frame::OnRelease);
  host_.Step();
  EXPECT_FALSE(box);
  EXPECT_FALSE(overlay);
  EXPECT_FALSE(MessageNotify::IsCreatedInstance());
  MessageNotify* fresh = MessageNotify::Instance();
  ASSERT_TRUE(fresh);
  EXPECT_NE(static_cast<const void*>(fresh), box.address());
  EXPECT_TRUE(WaitWindow::Instance());
}

}  // namespace
}  // namespace widgets
