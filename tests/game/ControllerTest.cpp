// The game controller on the headless host: the hand-over with the hall, the first and later
// scenes with their backgrounds, input paused at a scene's near end and resumed, leaving with
// the question and the overlay's time-out, and the lookups after the scene is gone.
#include "../room/RoomFixture.h"
#include "GameFixture.h"
#include "data/DataUser.h"
#include "data/RoomServices.h"
#include "data/RoomUser.h"
#include "framework/IMainController.h"
#include "game/scene/GameBackPanel.h"
#include "game/scene/GameController.h"

namespace gametest {
namespace {

// The recorders here write one line per call into the single log the fixture shares with them, so
// a test can check both that a call came and in what order it came across input, background,
// message box and busy overlay. Each holds a bare pointer to that log, which has to be set before
// the first recorded call because it is used without a null check.
class RecordingInput : public engine::Component, public IUserInputMgr {
 public:
  Log* log = nullptr;
  void pause() override { log->push_back("input.pause"); }
  void resume() override { log->push_back("input.resume"); }
  void setAutoFire(bool on) override { log->push_back(on ? "input.auto on" : "input.auto off"); }
  bool autoFire() const override { return false; }
};

class RecordingBgEffect : public engine::Component, public ISceneChangeBgEffectMgr {
 public:
  Log* log = nullptr;
  void playEffect(const std::string& current) override { log->push_back("bg.transition " + current); }
};

class RecordingBox : public ZvLib::IMessageBox {
 public:
  Log* log = nullptr;
  // Keeps the action of the OK button, so that a test answers the question by calling it.
  std::function<void()> ok;
  void hide() override { log->push_back("box.hide"); }
  void setButton(ButtonType type, const std::string& text, std::function<void()> action) override {
    // The action is looked at here, before the move below empties it; the suffix tells whether one
    // came with the button.
    log->push_back("box.button " + std::to_string(static_cast<int>(type)) + " " + text +
                   (action ? " +action" : ""));
    if (type == ButtonType::OK) ok = std::move(action);
  }
  void showNotify(const std::string& content, const std::string&, bool showClose, bool back) override {
    log->push_back("box.notify " + content + " close=" + std::to_string(showClose) +
                   " back=" + std::to_string(back));
  }
  void showMessageNotify(const std::string&, std::function<void()>) override {}
  void SetContextFit(bool) override {}
};

class RecordingBusy : public ZvLib::IBusyOverlay {
 public:
  Log* log = nullptr;
  std::function<void()> timeout;
  // The time-out is only stored and never runs by itself: a test calls it, so no ten seconds have
  // to pass. The seconds are logged cut to a whole number.
  void show(float seconds, bool, std::function<void()> action) override {
    log->push_back("busy.show " + std::to_string(static_cast<int>(seconds)));
    timeout = std::move(action);
  }
  void hide() override { log->push_back("busy.hide"); }
};

class Controller : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    autoApply_ = false;
    auto* main = engine::SceneObject::Create("Main")->AddComponent<roomtest::RecordingMain>();
    main->log = &log_;
    ZvLib::InterfaceInstance<IMainController>::Set(main, main);
    box_.log = &log_;
    busy_.log = &log_;
    // These sources hand out addresses of fixture members, so TearDown has to clear them before
    // the fixture goes.
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set([this] { return &box_; });
    ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Set([this] { return &busy_; });
    // The flag is read at each call, so a test can let the hall go after the controller has been
    // made.
    GameController::SetHallAliveSource([this] { return hallAlive_; });
    // The instance is looked up at each request, not captured: the source can be set before a
    // controller exists and gives null after it is gone.
    ZvLib::ServiceSource<IGameController>::Set(
        []() -> IGameController* { return GameController::Instance(); });

    engine::SceneObject* ui = engine::SceneObject::Create("GameUI", sceneRoot_);
    engine::SceneObject::Create("InputPanel", ui)->AddComponent<RecordingInput>()->log = &log_;
    engine::SceneObject* bg = engine::SceneObject::Create("GameBackground", sceneRoot_);
    engine::SceneObject* panel = engine::SceneObject::Create("GameBackPanel", bg);
    engine::SceneObject::Create("bgImage", panel)->AddComponent<engine::SpriteRenderer>();
    panel->AddComponent<RecordingBgEffect>()->log = &log_;
    back_ = panel->AddComponent<GameBackPanel>();
    // Three pictures, so that bkg1 to bkg3 can be shown and a number such as 9 lies beyond the
    // list.
    for (const char* n : {"one", "two", "three"}) {
      auto s = std::make_shared<engine::Sprite>();
      s->name = n;
      back_->pictures.push_back(s);
    }
  }
  void TearDown() override {
    ZvLib::ServiceSource<IGameController>::Set({});
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set({});
    ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Set({});
    GameController::SetHallAliveSource({});
    GameWorld::TearDown();
  }
  // Kept out of SetUp because some tests must set the hall flag, the quit flag or the own seat
  // before the controller exists.
  GameController* Make() {
    controller_ = sceneRoot_->AddComponent<GameController>();
    return controller_;
  }
  // The data user and the room user get the same uin, which makes the seated player the own one.
  void SeatSelf(bool locking) {
    ZvData::DataUser::Instance()->uin(42);
    auto self = std::make_shared<ZvData::RoomUser>();
    self->uin(42);
    self->seat(UserSeat::leftBottom);
    self->isLocking(locking);
    ZvData::DataGame::Instance()->room()->addUser(self);
  }
  // Finds a whole line anywhere in the log and says nothing of order; tests that need the order
  // compare the log itself or its last line.
  bool Logged(const std::string& line) const {
    return std::find(log_.begin(), log_.end(), line) != log_.end();
  }

  RecordingBox box_;
  RecordingBusy busy_;
  GameBackPanel* back_ = nullptr;
  GameController* controller_ = nullptr;
  bool hallAlive_ = false;
};

TEST_F(Controller, TheGameIsEnteredOnlyOnceTheHallIsGoneAndTheFirstSceneHasNoTransition) {
  hallAlive_ = true;
  Make();
  ApplyScene(1, 0);  // arrives while the hall is still there
  Step(5);
  EXPECT_FALSE(controller_->entered());
  EXPECT_EQ(sceneMgr_->curSceneId(), 0u);
  // The scene is not sent again: the one that came during the wait is taken up once the hall is
  // gone.
  hallAlive_ = false;
  Step(2);
  EXPECT_TRUE(controller_->entered());
  EXPECT_EQ(sceneMgr_->curSceneId(), 1u);
  EXPECT_EQ(back_->shownPicture(), 1);
  EXPECT_FALSE(Logged("bg.transition bkg1"));
  EXPECT_TRUE(GameController::isInGame());
  EXPECT_EQ(IGameController::Get(), controller_);
  EXPECT_EQ(GameController::getSceneMgrStatic(), sceneMgr_);
}

TEST_F(Controller, ALaterScenePlaysTheTransitionWithTheOldPictureAndStartsItsFish) {
  Make();
  ApplyScene(1, 0);
  Step(2);
  RunTo(2.0f);
  // Fish must be swimming first, or the count of 0 after the scene change would prove nothing.
  EXPECT_GT(fishMgr()->fishCount(), 0u);
  ApplyScene(2, 0);
  EXPECT_TRUE(Logged("bg.transition bkg1"));
  EXPECT_EQ(back_->shownPicture(), 2);
  EXPECT_EQ(sceneMgr_->curSceneId(), 2u);
  EXPECT_EQ(fishMgr()->fishCount(), 0u);
  RunTo(0.6f);
  EXPECT_EQ(fishMgr()->fishCount(), 2u);
}

TEST_F(Controller, BackgroundNames) {
  struct Case {
    const char* name;
    int number;
  } cases[] = {{"bkg3", 3}, {"bkg0", 0}, {"bkg", 0}, {"bkgx", 0}, {"3", 3}, {"bkg12", 12}, {"", 0}};
  // Digits count with or without the prefix, so bkg12 gives 12 and 3 gives 3; a name without a
  // number, such as bkgx, gives 0.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(GameBackPanel::PictureNumber(k.name), k.number);
  }
  back_->setBackPic("bkg3", true);
  EXPECT_EQ(back_->shownPicture(), 3);
  log_.clear();
  back_->setBackPic("bkg9", false);  // beyond the list: the transition plays, the picture stays
  EXPECT_EQ(back_->shownPicture(), 3);
  // The transition is given the name of the picture on show, bkg3, not of the requested bkg9.
  EXPECT_EQ(log_, (Log{"bg.transition bkg3"}));
  log_.clear();
  back_->setBackPic("", false);
  EXPECT_TRUE(log_.empty());
}

TEST_F(Controller, AnOwnQuitAnsweredBeforeTheSceneGoesStraightToTheHall) {
  // Set before the controller is made, so that it meets the answered quit from its first frame.
  ZvData::DataGame::Instance()->isQuit(true);
  Make();
  Step(3);
  EXPECT_TRUE(Logged("main.goNextScene"));
  EXPECT_FALSE(controller_->entered());
}

TEST_F(Controller, InputPausesAtTheNearEndUnlessLockingAndResumesWithTheNextScene) {
  for (bool locking : {false, true}) {
    SCOPED_TRACE(locking);
    log_.clear();
    SeatSelf(locking);
    // Only the first pass makes the controller; the second, with locking on, goes on with the same
    // one and a cleared log, so the first pass's pause is not counted again.
    if (!controller_) Make();
    ApplyScene(1, 0);
    Step(2);
    RunTo(56.0f);
    EXPECT_EQ(Logged("input.pause"), !locking);
  }
  // A next scene whose shoals are all past would never start: the input comes back when it
  // is applied.
  SeatSelf(false);
  ApplyScene(1, 0);
  RunTo(56.0f);
  // Without a pause in force, the resume expected below would show nothing.
  ASSERT_TRUE(sceneMgr_->inputPaused());
  log_.clear();
  ApplyScene(2, 20000);
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.back(), "input.resume");
  EXPECT_FALSE(sceneMgr_->inputPaused());
}

TEST_F(Controller, PausedInputResumesWhenTheNextScenesFirstShoalIsDue) {
  SeatSelf(false);
  Make();
  ApplyScene(1, 0);
  Step(2);
  RunTo(56.0f);
  log_.clear();
  ApplyScene(2, 0);
  // With a use time of 0 the first shoal is still to come, so applying the scene leaves the input
  // paused, unlike the use time of 20000 in the test above.
  EXPECT_FALSE(Logged("input.resume"));
  RunTo(0.6f);
  Step();
  EXPECT_TRUE(Logged("input.resume"));
}

TEST_F(Controller, LeavingAsksAndTheOverlayEndsAfterTenSecondsInTheHall) {
  Make();
  Step(2);
  log_.clear();
  controller_->onBack();
  // The whole log is compared, which fixes the order too: both buttons are set before the question
  // shows, and only button 0, the OK button, carries an action.
  EXPECT_EQ(log_, (Log{"box.button 1 17101301", "box.button 0 17101300 +action",
                       "box.notify 200426014 close=0 back=1"}));
  log_.clear();
  box_.ok();
  // Agreeing only raises the overlay; the move to the hall has not been asked for until the
  // time-out runs.
  EXPECT_EQ(log_, (Log{"busy.show 10"}));
  ASSERT_TRUE(busy_.timeout);
  busy_.timeout();
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.back(), "main.goNextScene");
  // Without the question: at once.
  log_.clear();
  controller_->exitGameScene(false);
  // The log holds no box line, so the overlay came up without the question.
  EXPECT_EQ(log_, (Log{"busy.show 10"}));
}

TEST_F(Controller, TheLookupsAreNullOnceTheSceneIsGone) {
  Make();
  Step(2);
  // Makes sure the lookups had a live game to lose, so that the nulls below come from destroying
  // the scene.
  ASSERT_TRUE(GameController::isInGame());
  engine::Destroy(sceneRoot_);
  Step();
  EXPECT_FALSE(GameController::isInGame());
  EXPECT_EQ(GameController::getSceneMgrStatic(), nullptr);
  EXPECT_EQ(GameController::getSelfSeat(), nullptr);
  EXPECT_EQ(GameController::getUserSeatMgr(), nullptr);
  EXPECT_EQ(IGameController::Get(), nullptr);
  // The object is destroyed, so the fixture must not keep pointing to it.
  sceneRoot_ = nullptr;
}

}  // namespace
}  // namespace gametest
