/*
 * Presses Escape on a stepped test host and checks which registered cancel action runs. The
 * fixture builds a "MainController" object with a "GlobalManagers" child and hands that child to
 * the manager registry before the cancel manager is first used. Results are read from a string
 * log, from the manager's entry count, and from the calls recorded by a fake main controller.
 * Controllers take part as well: adding one creates a cancel entry that leads to its back action,
 * and destroying it takes that entry away.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestHost.h"
#include "framework/CancelManager.h"
#include "framework/ControllerBase.h"
#include "framework/testing/FakeMainController.h"

namespace {

using Log = std::vector<std::string>;

class CancelFixture : public ::testing::Test {
 protected:
  // The registry needs its root before the first Cancel(), because the cancel manager lives under
  // root_ and goes when root_ is destroyed.
  void SetUp() override {
    ZvLib::testing::FakeMainController::ResetForTests();
    main_ = engine::SceneObject::Create("MainController");
    root_ = engine::SceneObject::Create("GlobalManagers", main_);
    ZvLib::Manager::Instance()->MgrList()->Init(root_);
  }
  // Resetting after the test as well as before it keeps one test's fake controller from being seen
  // by the next.
  void TearDown() override { ZvLib::testing::FakeMainController::ResetForTests(); }
  // One call is one press: the tap is only input, and the step that follows lets the cancel
  // manager act on it.
  void Back() {
    host.input().TapKey(engine::KeyCode::Escape);
    host.Step();
  }
  ZvLib::ICancelManager* Cancel() { return ZvLib::CancelManager::Instance(); }

  Log log;
  // Declared after log, so it is destroyed before it; the log that the callbacks write to outlives
  // the host.
  engine::testing::TestHost host;
  engine::SceneObject* main_ = nullptr;
  engine::SceneObject* root_ = nullptr;
};

class HallController : public ZvLib::ControllerBase<HallController> {
 public:
  Log* log = nullptr;
  // The null check matters because AddComponent creates the controller before a test can set log.
  void onBack() override {
    if (log) log->push_back("hall back");
  }
};

// Leaves onBack as inherited, so a press reaches the default back action.
class PlainController : public ZvLib::ControllerBase<PlainController> {};

// A window manager the controller can find; it opens nothing.
struct FakeWindowManager : engine::Component, ZvLib::IWindowManager {
  engine::Transform* effectList() override { return nullptr; }
  WindowBase* CurWindow() const override { return nullptr; }
  OnCloseWindow& onCloseFunc() override { return onClose; }
  void CloseAllWindow() override {}
  WindowBase* CreateWindowBase(const std::string&, const std::string&, CreateWinMode, std::any) override {
    return nullptr;
  }
  WindowBase* CreateSubWindowBase(const std::string&, const std::string&, std::any) override {
    return nullptr;
  }
  WindowBase* CreateSubWindowOfClass(const std::string&, std::any) override { return nullptr; }
  // Kept as a member because onCloseFunc hands out a reference, which needs storage that lives as
  // long as the component.
  OnCloseWindow onClose;
};

}  // namespace

TEST_F(CancelFixture, NewestEntryActsOnePressAtATime) {
  auto controller = Cancel()->Register([&] { log.push_back("controller"); }, false);
  auto window = Cancel()->Register([&] { log.push_back("window"); }, false);
  // Declared ahead of the registration because the action reads it through a reference. By the
  // time a key is pressed, the assignment is done and it holds the item to remove.
  std::shared_ptr<ZvLib::CancelItem> box;
  box = Cancel()->Register(
      [&] {
        log.push_back("box");
        Cancel()->UnRegister(box);  // the message box hides itself
      },
      false);
  Back();
  EXPECT_EQ(log, (Log{"box"}));
  // The box removed its own entry while its action ran, so the window is now the newest.
  Back();
  EXPECT_EQ(log, (Log{"box", "window"}));  // not auto-released: stays
  Cancel()->UnRegister(window);
  Cancel()->UnRegister(window);  // already gone: nothing
  Back();
  EXPECT_EQ(log, (Log{"box", "window", "controller"}));
  host.Step(3);  // no key: nothing
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(CancelFixture, BlockedEmptyNullAndAutoRelease) {
  Back();  // empty list: nothing
  EXPECT_EQ(Cancel()->Register(nullptr, false), nullptr);
  auto a = Cancel()->Register([&] { log.push_back("a"); }, true);
  EXPECT_EQ(a->id, 0);  // the null registration used no id
  // A press made while cancelling is blocked is dropped, not stored: the entry is still counted,
  // and it takes a new press after unblocking to run it.
  Cancel()->SetCanCancel(false);
  Back();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(static_cast<ZvLib::CancelManager*>(Cancel())->Count(), 1u);
  Cancel()->SetCanCancel(true);
  Back();
  EXPECT_EQ(log, (Log{"a"}));
  EXPECT_EQ(static_cast<ZvLib::CancelManager*>(Cancel())->Count(), 0u);  // auto-released
  // Clear keeps the running number.
  Cancel()->Register([] {}, false);
  Cancel()->Clear();
  // Entry "a" took id 0 and the one cleared above took 1, so the next is 2 although the list was
  // emptied.
  EXPECT_EQ(Cancel()->Register([] {}, false)->id, 2);
}

TEST_F(CancelFixture, AThrowingActionIsContainedAndItsEntryStays) {
  Cancel()->Register([] { throw std::runtime_error("back failed"); }, false);
  // Returning from this call is half of the test: the exception must not escape the host's step.
  Back();
  EXPECT_EQ(static_cast<ZvLib::CancelManager*>(Cancel())->Count(), 1u);
}

TEST_F(CancelFixture, ControllerBackActionOverrideDefaultAndSecondController) {
  auto* fakeMain = main_->AddComponent<ZvLib::testing::FakeMainController>();
  engine::SceneObject* hallObj = engine::SceneObject::Create("HallController");
  // The window manager sits two levels below the controller's object and is in place before the
  // controller is added, so the controller can find it.
  engine::SceneObject* wm =
      engine::SceneObject::Create("WindowMgr", engine::SceneObject::Create("Windows", hallObj));
  auto* fakeWm = wm->AddComponent<FakeWindowManager>();
  auto* hall = hallObj->AddComponent<HallController>();
  hall->log = &log;
  // The casts turn both sides into the same interface pointer type, so addresses are compared
  // after any base class adjustment.
  EXPECT_EQ(IMainController::Get(), static_cast<IMainController*>(fakeMain));
  EXPECT_EQ(ZvLib::testing::FakeMainController::Instance(), static_cast<IMainController*>(fakeMain));
  EXPECT_EQ(HallController::Instance(), hall);
  EXPECT_EQ(fakeMain->curController(), hall);
  EXPECT_EQ(hall->windowMgr(), static_cast<ZvLib::IWindowManager*>(fakeWm));
  EXPECT_EQ(fakeMain->windowMgr(), static_cast<ZvLib::IWindowManager*>(fakeWm));
  EXPECT_EQ(hall->nextScene(), ZvLib::SCENE::NONE);
  Back();
  EXPECT_EQ(log, (Log{"hall back"}));  // the override, not the quit question
  EXPECT_TRUE(fakeMain->calls.empty());

  // A second controller of the same type: the instance stays, the current controller moves.
  auto* second = engine::SceneObject::Create("Hall2")->AddComponent<HallController>();
  second->log = &log;
  EXPECT_EQ(HallController::Instance(), hall);
  EXPECT_EQ(fakeMain->curController(), second);
  EXPECT_EQ(static_cast<ZvLib::CancelManager*>(Cancel())->Count(), 2u);
  // "Hall2" has no window manager beneath it, so the lookup gives null and does not borrow the
  // first controller's.
  EXPECT_EQ(second->windowMgr(), nullptr);

  // The default back action asks to quit with confirmation; destruction removes the entry.
  auto* plain = engine::SceneObject::Create("Plain")->AddComponent<PlainController>();
  // The plain controller's entry is the newest of three, so neither hall controller hears this
  // press.
  Back();
  EXPECT_EQ(fakeMain->calls, (std::vector<std::string>{"quitGame confirm"}));
  engine::Destroy(plain->gameObject());
  // Destroy is deferred, so the step is needed before the count falls from three to two.
  host.Step();
  EXPECT_EQ(static_cast<ZvLib::CancelManager*>(Cancel())->Count(), 2u);
  // The destroyed controller stays current but reads as null; it is never handed out.
  EXPECT_EQ(fakeMain->curController(), nullptr);
}

// The shared item outlives its manager here. Its release must not go through a lookup that creates
// the manager on demand, or a new one would appear after shutdown.
TEST_F(CancelFixture, CancelItemReleaseDoesNotCreateAManager) {
  auto item = Cancel()->Register([] {}, false);
  engine::DestroyImmediate(root_);  // the managers go with their root
  EXPECT_FALSE(ZvLib::CancelManager::IsCreatedInstance());
  item->Release();
  EXPECT_FALSE(ZvLib::CancelManager::IsCreatedInstance());
}

namespace {
class AutoLoginController : public ZvLib::ControllerBase<AutoLoginController> {};
// Shares the auto-login controller's base without being one.
class LoginController_SdkAndGuest : public ZvLib::ControllerBase<AutoLoginController> {};
}  // namespace

// Both classes derive from the same ControllerBase specialization and so share its one instance
// slot. The slot must stay empty for the class that is not an AutoLoginController, since handing
// it out as one would be a bad cast, yet that controller still becomes the current one.
TEST_F(CancelFixture, AControllerSharingAnotherClassesBaseIsNotItsInstance) {
  auto* fakeMain = main_->AddComponent<ZvLib::testing::FakeMainController>();
  auto* sdk = engine::SceneObject::Create("Login")->AddComponent<LoginController_SdkAndGuest>();
  EXPECT_EQ(AutoLoginController::Instance(), nullptr);
  EXPECT_EQ(fakeMain->curController(), sdk);
  auto* autoLogin = engine::SceneObject::Create("AutoLogin")->AddComponent<AutoLoginController>();
  EXPECT_EQ(AutoLoginController::Instance(), autoLogin);
}
