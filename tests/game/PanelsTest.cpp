// The game scene's button panels on the headless host: the main panel's kind by room, the
// recharge button by the shop switch, the auto-fire buttons following the input's events, the
// exit question, the experience room's time-out, the hall windows opened by class name, and
// the panels as the scene template builds them.
#include "../room/RoomFixture.h"
#include "GameFixture.h"
#include "data/DataSwitch.h"
#include "data/MessageBox.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/Utility/Utility.h"
#include "game/scene/GameController.h"
#include "game/scene/GameMainPanel.h"
#include "game/scene/IdleCountdown.h"
#include "ui/WidgetRegistration.h"
#include "ui/WindowManager.h"

namespace gametest {
namespace {

// The input as the real one behaves: switching auto-fire raises the autoFire event.
class FakeInput : public engine::Component, public IUserInputMgr {
 public:
  // The fixture sets this right after creating the component; setAutoFire writes through it
  // without a null check, so a FakeInput built elsewhere needs its log first.
  Log* log = nullptr;
  bool on = false;
  void pause() override {}
  void resume() override {}
  // The value is stored and logged before the event goes out, so a listener that reads autoFire()
  // from its handler already sees the new state, and whatever a listener logs comes after this
  // entry. The event is sent even when the value doesn't change.
  void setAutoFire(bool value) override {
    on = value;
    log->push_back(value ? "input.auto on" : "input.auto off");
    ZvLib::EventSystem::SendEvent(Event_GAME::autoFire, value);
  }
  bool autoFire() const override { return on; }
};

// The scene's windows come from the game controller's window manager.
class PanelMain : public roomtest::RecordingMain {
 public:
  // Looked up on each call rather than kept, because some tests destroy the controller and build
  // another. With no controller it answers null instead of a stale manager.
  IWindowManager* windowMgr() override {
    GameController* c = GameController::Instance();
    return c ? c->windowMgr() : nullptr;
  }
};

// Keeps the OK action so that a test can answer the question itself by calling ok(). Actions for
// other buttons are dropped, and of the show calls only showNotify leaves a trace, its content
// without the title.
class RecordingBox : public ZvLib::IMessageBox {
 public:
  Log* log = nullptr;
  std::function<void()> ok;
  void hide() override {}
  void setButton(ButtonType type, const std::string&, std::function<void()> action) override {
    if (type == ButtonType::OK) ok = std::move(action);
  }
  void showNotify(const std::string& content, const std::string&, bool, bool) override {
    log->push_back("box.notify " + content);
  }
  void showMessageNotify(const std::string&, std::function<void()>) override {}
  void SetContextFit(bool) override {}
};

// The busy overlay stands for leaving the room: its show is logged as "leave" and the callback is
// dropped, so nothing that would follow the overlay runs in these tests.
class RecordingBusy : public ZvLib::IBusyOverlay {
 public:
  Log* log = nullptr;
  void show(float, bool, std::function<void()>) override { log->push_back("leave"); }
  void hide() override {}
};

class RecordingShop : public ZvLib::IHallShopOffer {
 public:
  Log* log = nullptr;
  void OpenShopAtHallEntry() override { log->push_back("shop.afterGame"); }
};

// Fixture for panels built by hand. The input, message box, overlay and shop write into one shared
// log_, so a test can compare the order of calls across services as well as the calls themselves.
class Panels : public GameWorld {
 protected:
  // The base set-up must come first, since sceneRoot_ and the log are used below. The component
  // types are registered before the scene objects that carry them are made.
  void SetUp() override {
    GameWorld::SetUp();
    engine::RegisterUiComponents();
    ZvLib::RegisterWidgetComponents();
    auto* main = engine::SceneObject::Create("Main")->AddComponent<PanelMain>();
    main->log = &log_;
    ZvLib::InterfaceInstance<IMainController>::Set(main, main);
    box_.log = busy_.log = shop_.log = &log_;
    // The three sources capture this and hand out addresses of fixture members, so they are valid
    // only as long as the fixture; TearDown replaces them with empty ones.
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set([this] { return &box_; });
    ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Set([this] { return &busy_; });
    ZvLib::ServiceSource<ZvLib::IHallShopOffer>::Set([this]() -> ZvLib::IHallShopOffer* { return &shop_; });
    GameController::SetHallAliveSource({});
    // The switches live in a process-wide instance. One left over from another test would change
    // whether the recharge button shows, so they are cleared both here and in TearDown.
    ZvData::DataSwitch::Instance()->Clear();
    ZvData::DataSwitch::Instance()->ClearAllCache();
    engine::SceneObject* ui = engine::SceneObject::Create("GameUI", sceneRoot_);
    // The input must exist before MakePanels adds the controller, which picks it up from the
    // scene. The test without an input destroys this object first and then finds inputMgr() null.
    input_ = engine::SceneObject::Create("InputPanel", ui)->AddComponent<FakeInput>();
    input_->log = &log_;
    engine::SceneObject* windows = engine::SceneObject::Create("Windows", sceneRoot_);
    engine::ui::RectTransform::Ensure(windows);
    engine::SceneObject* mgr = engine::SceneObject::Create("WindowMgr", windows);
    engine::ui::RectTransform::Ensure(mgr);
    mgr->AddComponent<WindowManager>();
  }
  void TearDown() override {
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set({});
    ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Set({});
    ZvLib::ServiceSource<ZvLib::IHallShopOffer>::Set({});
    ZvLib::InterfaceInstance<IMainController>::Set(nullptr, nullptr);
    ZvData::DataSwitch::Instance()->Clear();
    ZvData::DataSwitch::Instance()->ClearAllCache();
    // WindowTemplate registers class names in a static registry. Without this, a name from one
    // test would still point at a template in a package that belongs to that test.
    WindowManager::ClearRegistryForTests();
    GameWorld::TearDown();
  }

  // The last argument makes FindChildObj create the nodes missing along the path, so
  // "LeftListPanel/AutoFire/BtnOpen" builds three levels under an empty panel. Paths with a common
  // beginning share the parents already made.
  static ZvButton* MakeButton(engine::SceneObject* root, const std::string& path) {
    engine::SceneObject* o = ZvLib::Extension::FindChildObj(root->transform(), path, true);
    engine::ui::RectTransform::Ensure(o);
    return o->AddComponent<ZvButton>();
  }
  // Must be called before MakePanels, since the room type decides which panel is built. leftTime
  // is in seconds. A failing ASSERT here leaves only this helper, and the calling test goes on.
  void Room(ZvData::RoomType type, std::uint32_t leftTime = 0) {
    auto* room = dynamic_cast<ZvData::RoomInfo*>(ZvData::DataGame::Instance()->room());
    ASSERT_NE(room, nullptr);
    room->roomType(type);
    room->leftTime(leftTime);
  }
  // The controller, then the main panel's nodes and its holder, then the first frames.
  BaseGameMainPanel* MakePanels() {
    controller_ = sceneRoot_->AddComponent<GameController>();
    engine::SceneObject* panel = engine::SceneObject::Create("GameMainPanel", sceneRoot_);
    engine::ui::RectTransform::Ensure(panel);
    for (const char* path : {"BtnExit", "LeftListPanel/AutoFire/BtnOpen", "LeftListPanel/AutoFire/BtnClose",
                             "LeftListPanel/BtnRecharge", "LeftListPanel/BtnLock/Button"})
      MakeButton(panel, path);
    ZvLib::Extension::FindChildObj(panel->transform(), "LeftListPanel/BtnLock/Button/flash", true);
    // Added after the buttons and the flash node exist, so the panel finds them when it looks up
    // its children.
    holder_ = panel->AddComponent<GameMainPanel>();
    engine::SceneObject* list = engine::SceneObject::Create("BtnListPanel", sceneRoot_);
    engine::ui::RectTransform::Ensure(list);
    for (const char* path : {"BtnExit", "Help", "BtnReport", "BtnSettings"}) MakeButton(list, path);
    list_ = list->AddComponent<BtnListPanel>();
    // No template fills in this reference here, so it is set by hand, before the frames below give
    // the list its first update.
    list_->btnSettings.Reset(list->FindChild("BtnSettings")->GetComponent<ZvButton>());
    // After these frames the holder has its panel and the auto-fire has been switched off once,
    // which is why logs in the tests below begin with "input.auto off".
    Step(2);
    return holder_->panel();
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log_.begin(), log_.end(), line));
  }
  // Registers a window template for a class name in the test package.
  void WindowTemplate(const std::string& className) {
    // The file is written with the ending .tpl.json but registered without it. A class name that
    // never goes through here has no window to open, which one of the tests relies on.
    package_->Write("UIPanel/" + className + ".tpl.json",
                    R"({"format": "template/1", "root": {"name": ")" + className +
                        R"(", "components": [{"type": "RectTransform"}, {"type": "WindowBase"}],
                        "children": [{"name": "window", "components": [{"type": "RectTransform"}]}]}})");
    WindowManager::RegistWindow(className, "UIPanel/" + className);
  }

  RecordingBox box_;
  RecordingBusy busy_;
  RecordingShop shop_;
  FakeInput* input_ = nullptr;
  GameController* controller_ = nullptr;
  GameMainPanel* holder_ = nullptr;
  BtnListPanel* list_ = nullptr;
};

TEST_F(Panels, TheRoomKindChoosesTheMainPanelAndTheControllerHoldsIt) {
  struct Case {
    ZvData::RoomType type;
    bool experience;
  } cases[] = {{ZvData::RoomType::Normal, false},
               {ZvData::RoomType::Master, false},
               {ZvData::RoomType::Match, false},
               {ZvData::RoomType::Unknown, false},
               {ZvData::RoomType::Experience, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.type));
    // The same time is given to all kinds, so the type is the only thing that differs between the
    // cases.
    Room(k.type, 300);
    BaseGameMainPanel* panel = MakePanels();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(dynamic_cast<ExperienceGameMainPanel*>(panel) != nullptr, k.experience);
    EXPECT_EQ(dynamic_cast<NormalGameMainPanel*>(panel) != nullptr, !k.experience);
    // The cast gives both sides the same interface type, so the comparison is between addresses of
    // the same base part of the object.
    EXPECT_EQ(controller_->GameMainUI(), static_cast<IGameMainPanel*>(panel));
    ASSERT_NE(panel->btnLock(), nullptr);
    EXPECT_EQ(panel->btnLock()->GetName(), "BtnLock");
    // The next case builds its scene afresh.
    engine::Destroy(controller_->gameObject()->FindChild("GameMainPanel"));
    engine::Destroy(controller_->gameObject()->FindChild("BtnListPanel"));
    // The controller goes last because the two lookups above start from its object. Destroy takes
    // effect later, so the Step lets the old panels go before the next case looks for its own.
    engine::Destroy(controller_);
    Step();
  }
}

TEST_F(Panels, TheRechargeButtonShowsOnlyWithTheShopSwitch) {
  struct Case {
    const char* name;
    // Three outcomes are told apart: a missing switch and a 0 hide the button, 1 shows it, and 2
    // hides it as well, so the test is for exactly 1 and not for any non-zero value.
    int value;  // -1: the server's list has no such switch
    bool shown;
  } cases[] = {{"no switch", -1, false}, {"on", 1, true}, {"off", 0, false}, {"other value", 2, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ZvData::DataSwitch::Instance()->Clear();
    ZvData::DataSwitch::Instance()->ClearAllCache();
    // The check also keeps -1 from being cast to unsigned, where it would become 4294967295 and
    // add a switch instead of leaving it out.
    if (k.value >= 0) ZvData::DataSwitch::Instance()->add(1200, static_cast<std::uint32_t>(k.value));
    BaseGameMainPanel* panel = MakePanels();
    ASSERT_NE(panel->btnRecharge(), nullptr);
    EXPECT_EQ(panel->btnRecharge()->gameObject()->activeSelf(), k.shown);
    engine::Destroy(controller_->gameObject()->FindChild("GameMainPanel"));
    engine::Destroy(controller_->gameObject()->FindChild("BtnListPanel"));
    engine::Destroy(controller_);
    Step();
  }
}

TEST_F(Panels, TheAutoFireButtonsFollowTheInputsEvents) {
  BaseGameMainPanel* panel = MakePanels();
  ZvButton* open = panel->btnAutoOpen();
  ZvButton* close = panel->btnAutoClose();
  ASSERT_TRUE(open && close);
  // The first frame switches auto-fire off.
  EXPECT_EQ(log_, (Log{"input.auto off"}));
  // Joins the names of the visible buttons, so one comparison checks both: if both showed, the
  // text would be "openclose", and if neither did, it would be empty.
  auto shown = [&] {
    return std::string(open->gameObject()->activeSelf() ? "open" : "") +
           (close->gameObject()->activeSelf() ? "close" : "");
  };
  EXPECT_EQ(shown(), "open");
  // The press reaches the input, whose event comes back to the panel and swaps the buttons, all
  // within the call; no frame is needed before the check.
  open->Press();
  EXPECT_TRUE(input_->on);
  EXPECT_EQ(shown(), "close");
  close->Press();
  EXPECT_FALSE(input_->on);
  EXPECT_EQ(shown(), "open");
  // The input switching by itself (the balance ran out) moves the buttons too.
  ZvLib::EventSystem::SendEvent(Event_GAME::autoFire, true);
  EXPECT_EQ(shown(), "close");

  // A lock-on makes both unclickable until it ends.
  ZvLib::EventSystem::SendEvent(Event_GAME::autoFireAvailable, false);
  EXPECT_FALSE(open->interactable());
  EXPECT_FALSE(close->interactable());
  ZvLib::EventSystem::SendEvent(Event_GAME::autoFireAvailable, true);
  EXPECT_TRUE(open->interactable());
  EXPECT_TRUE(close->interactable());
}

TEST_F(Panels, WithoutAnInputTheAutoFireButtonsDoNothing) {
  engine::DestroyImmediate(input_->gameObject());
  BaseGameMainPanel* panel = MakePanels();
  ASSERT_EQ(controller_->inputMgr(), nullptr);
  panel->btnAutoOpen()->Press();
  panel->setAutoFire(true);
  // Even the switch-off of the first frame is missing, as there is nobody to receive it. The
  // buttons keep their starting state because they move on the event, and no event was sent.
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(panel->btnAutoOpen()->gameObject()->activeSelf());
  EXPECT_FALSE(panel->btnAutoClose()->gameObject()->activeSelf());
}

TEST_F(Panels, BothExitButtonsAskTheQuestionAndYesLeaves) {
  BaseGameMainPanel* panel = MakePanels();
  for (ZvButton* exit : {panel->btnExit(), list_->btnExit()}) {
    ASSERT_NE(exit, nullptr);
    // Drops the first frame's entry in the first round and the "leave" of the previous button in
    // the second, so the exact comparison below sees this press alone.
    log_.clear();
    // Without this the second button could pass with the action the first one had left behind.
    box_.ok = nullptr;
    exit->Press();
    EXPECT_EQ(log_, (Log{"box.notify 200426014"}));
    ASSERT_TRUE(box_.ok);
    box_.ok();
    // back() on an empty vector is undefined, so this has to stop the test. Only the last entry is
    // compared, which leaves room for other calls before the leaving.
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), "leave");
  }
}

TEST_F(Panels, TheExperienceRoomLeavesOnceWhenItsTimeIsUp) {
  Room(ZvData::RoomType::Experience, 300);
  auto* panel = dynamic_cast<ExperienceGameMainPanel*>(MakePanels());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->leftTime(), 300u);
  // The room's end follows the monotonic clock: a jump of the wall clock changes nothing.
  const std::int64_t wallJump = ZvLib::Utility::DateTimeTool::TimeSpan() + 3600LL * 1000;
  // The wall clock is set one hour ahead (3600 * 1000 ms), far past the 300 seconds of the room.
  // If the panel measured by it, the room would end at the next step.
  ZvLib::Utility::DateTimeTool::SetClocks([wallJump] { return wallJump; }, {});
  host_->AdvanceClock(299.5);
  Step();
  // The clocks are shared by the whole process, so they are put back before the checks.
  ZvLib::Utility::DateTimeTool::SetClocks({}, {});
  EXPECT_EQ(Count("leave"), 0);
  EXPECT_FALSE(ZvData::DataGame::Instance()->IsExpRoomTimeOut());
  // About half a second is left and the answer is 1: the seconds are rounded up, so 0 appears only
  // when the time is really over.
  EXPECT_EQ(panel->secondsLeft(), 1u);
  host_->AdvanceClock(0.5);
  Step();
  EXPECT_EQ(Count("leave"), 1);  // without the question
  EXPECT_EQ(Count("box.notify 200426014"), 0);
  EXPECT_TRUE(panel->isExitRoom());
  EXPECT_TRUE(ZvData::DataGame::Instance()->IsExpRoomTimeOut());
  host_->AdvanceClock(20);
  // Thirty more frames, long after the end, must not leave a second time. The unsigned count of
  // seconds has to stay at 0 as well and not wrap around below it.
  Step(30);
  EXPECT_EQ(Count("leave"), 1);
  EXPECT_EQ(panel->secondsLeft(), 0u);
}

TEST_F(Panels, TheExperienceRechargeLeavesAndHasTheHallOpenTheShop) {
  Room(ZvData::RoomType::Experience, 300);
  // Registered although it must not open: without the template GetCurWindow() would be null
  // anyway, and the last check would prove nothing.
  WindowTemplate("MallWindow");
  ZvData::DataSwitch::Instance()->add(1200, 1);
  BaseGameMainPanel* panel = MakePanels();
  panel->btnRecharge()->Press();
  // The order matters: first the leaving, then the request for the shop. The exit question does
  // not appear in between.
  EXPECT_EQ(log_, (Log{"input.auto off", "leave", "shop.afterGame"}));
  EXPECT_EQ(WindowManager::GetCurWindow(), nullptr);  // the shop opens in the hall, not here
}

TEST_F(Panels, ThePanelsOpenHallWindowsByClassNameAndAMissingOneOpensNothing) {
  WindowTemplate("MallWindow");
  WindowTemplate("HelpWindow");
  ZvData::DataSwitch::Instance()->add(1200, 1);
  BaseGameMainPanel* panel = MakePanels();
  struct Case {
    ZvButton* button;
    const char* window;  // null: its class has no template here
  } cases[] = {{panel->btnRecharge(), "MallWindow"},
               {list_->btnHelp(), "HelpWindow"},
               {list_->btnReport(), nullptr},
               {list_->btnSettings.get(), nullptr}};
  for (const Case& k : cases) {
    ASSERT_NE(k.button, nullptr);
    SCOPED_TRACE(k.button->GetName());
    // Closes the window of the case before, which would otherwise still be the current one and
    // make the cases that open nothing fail.
    WindowManager::ClearCacheWindows();
    Step();
    k.button->Press();
    WindowBase* top = WindowManager::GetCurWindow();
    if (k.window) {
      ASSERT_NE(top, nullptr);
      EXPECT_EQ(top->key(), k.window);
    } else {
      EXPECT_EQ(top, nullptr);
    }
  }
}

TEST_F(Panels, TheShowButtonFlipsTheListsAnimatorParameter) {
  // The parameter starts at 1, so the list begins with "show" true and the first press has to turn
  // it off.
  package_->Write("Anim/List.controller.json",
                  R"({"parameters": [{"name": "show", "type": "bool", "default": 1}],
                      "states": [{"name": "Idle"}], "defaultState": "Idle"})");
  MakePanels();
  // Without an animator the toggle does nothing.
  list_->onBtnShowClick();
  engine::SceneObject* other = engine::SceneObject::Create("BtnListPanel_Dunmere", sceneRoot_);
  auto* animator = other->AddComponent<engine::Animator>();
  animator->SetController(engine::AnimatorController::Load("Anim/List.controller"));
  ZvButton* show = MakeButton(sceneRoot_, "ShowToggle");
  auto* list = other->AddComponent<BtnListPanel_Dunmere>();
  // Set before the Step, so that the component has its button in its first frame; the presses
  // further down work through the handler attached by then.
  list->btnShow.Reset(show);
  Step();
  ASSERT_TRUE(animator->GetBool("show"));
  // Two presses are needed to tell a flip from a handler that just sets the parameter to false.
  show->Press();
  EXPECT_FALSE(animator->GetBool("show"));
  show->Press();
  EXPECT_TRUE(animator->GetBool("show"));
}

// ---- the panels of the scene template ----

class PanelTemplates : public GameWorld {
 protected:
  void SetUp() override {
    // Set ahead of the base set-up, which builds the world. No recording services are installed in
    // this fixture; it looks at what the template itself brings.
    sampleWorld_ = true;
    GameWorld::SetUp();
    engine::RegisterUiComponents();
    ZvLib::RegisterWidgetComponents();
  }
};

TEST_F(PanelTemplates, TheSceneTemplateCarriesThePanelsTheCountdownAndTheWindowManager) {
  std::vector<std::string> errors;
  engine::SceneObject* scene = InstantiateGameScene(&errors);
  ASSERT_TRUE(scene);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  Step(2);
  GameController* c = GameController::Instance();
  ASSERT_NE(c, nullptr);
  auto* panel = dynamic_cast<BaseGameMainPanel*>(c->GameMainUI());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->btnExit() && panel->btnAutoOpen() && panel->btnAutoClose() && panel->btnRecharge());
  ASSERT_NE(panel->btnLock(), nullptr);
  EXPECT_TRUE(panel->btnLock()->FindChild("Button") && panel->btnLock()->FindChild("Button/flash"));
  EXPECT_NE(c->windowMgr(), nullptr);
  auto lists = engine::FindObjectsOfType<BtnListPanel>();
  // Exactly one list is expected, and the test must stop otherwise, as lists[0] is read below.
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_TRUE(lists[0]->btnExit() && lists[0]->btnHelp() && lists[0]->btnReport());
  EXPECT_TRUE(lists[0]->btnShow && lists[0]->btnSettings);
  EXPECT_EQ(engine::FindObjectsOfType<CountDownMgr>().size(), 1u);
  // The countdown's item template has a text for the item to fill.
  auto item = engine::Resources::LoadTemplate(CountDownMgr::kItemPath);
  ASSERT_TRUE(item);
  engine::SceneObject* o = engine::Instantiate(*item, nullptr, &errors);
  ASSERT_TRUE(o);
  EXPECT_NE(o->GetComponentInChildren<engine::ui::Text>(true), nullptr);
}

}  // namespace
}  // namespace gametest
