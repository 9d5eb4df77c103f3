/*
 * Ties the scene's parts to the running game. Awake looks the panels up by path and keeps them as
 * references, so each lookup answers null when its part is absent or gone. Start then either goes
 * straight on to the hall, if the quit is already answered, or runs a routine that waits for the
 * hall to go, announces the entry and applies the current scene. Later scenes arrive through the
 * sceneChange event and take the same changeScene path. Leaving only sends a request; destruction
 * announces the exit.
 */
#include "game/scene/GameController.h"

#include "game/shooting/GameShootManager.h"

#include "config/LanguageManager.h"
#include "data/DataGame.h"
#include "data/RoomServices.h"
#include "engine/ui/Canvas.h"
#include "framework/IMainController.h"
#include "framework/Manager.h"
#include "game/scene/GameBackPanel.h"
#include "game/scene/GameSceneMgr.h"
#include "handlers/GameRoomRequests.h"
#include "resources/SoundManager.h"

namespace {
std::function<bool()>& HallAlive() {
  static std::function<bool()> source;
  return source;
}
// Gives the first live component at the path that passes the match, or null when the root, the
// child or a match is missing. Panels are kept as plain components and cast to their interface at
// each use.
engine::Component* FindWith(engine::SceneObject* root, const char* path,
                            const std::function<bool(engine::Component*)>& match) {
  engine::SceneObject* o = root ? root->FindChild(path) : nullptr;
  if (!o) return nullptr;
  for (engine::Component* c : o->components())
    if (!c->IsDestroyed() && match(c)) return c;
  return nullptr;
}
template <typename IT>
engine::Component* FindImpl(engine::SceneObject* root, const char* path) {
  return FindWith(root, path, [](engine::Component* c) { return dynamic_cast<IT*>(c) != nullptr; });
}
void PlayMusic(const char* name) {
  // Asked before Instance(), so that playing music does not call for a sound manager when none
  // exists, for example while everything is being torn down.
  if (!ZvLib::SoundManager::IsCreatedInstance()) return;
  if (ZvLib::ISoundManager* s = ZvLib::SoundManager::Instance()) s->playBg(name, 1.0f);
}
}  // namespace

void GameController::SetHallAliveSource(std::function<bool()> source) { HallAlive() = std::move(source); }

GameSceneMgr* GameController::getSceneMgrStatic() {
  GameController* c = Instance();
  return c ? c->_sceneMgr.get() : nullptr;
}

IUserSeatMgr* GameController::getUserSeatMgr() {
  GameController* c = Instance();
  return c ? c->userSeatMgr() : nullptr;
}

ISeatInfo* GameController::getSelfSeat() {
  IUserSeatMgr* seats = getUserSeatMgr();
  return seats ? seats->getSelfSeat() : nullptr;
}

IGameSceneMgr* GameController::getSceneMgr() { return _sceneMgr.get(); }

ISeatInfo* GameController::getUserSeat(UserSeat seat) {
  IUserSeatMgr* seats = userSeatMgr();
  return seats ? seats->getUserSeat(seat) : nullptr;
}

// A uin of 0 stands for no player and gets null without asking the seat panel.
ISeatInfo* GameController::getUserSeat(std::uint32_t uin) {
  IUserSeatMgr* seats = userSeatMgr();
  return seats && uin != 0 ? seats->getUserSeat(uin) : nullptr;
}

void GameController::onAwake() {
  ControllerBase::onAwake();
  // Each game numbers its shots afresh and waits one cool-down before the first.
  GameShootManager::Instance()->initGame();
  _nextScene = ZvLib::SCENE::HALL;
  engine::SceneObject* root = gameObject();
  if (engine::SceneObject* cam = root->FindChild("GameCamera"))
    if (auto* c = cam->GetComponent<engine::Camera>()) _camera.Reset(c);
  // The scene's UI layers in the world (effects and notices measured in UI units) draw through
  // the game camera.
  if (engine::Camera* cam = _camera.get())
    for (auto* canvas : root->GetComponentsInChildren<engine::ui::Canvas>(true))
      if (canvas->renderMode() == engine::ui::RenderMode::WorldSpace && !canvas->worldCamera())
        canvas->SetWorldCamera(cam);
  if (engine::SceneObject* bg = root->FindChild("GameBackground/GameBackPanel"))
    if (auto* p = bg->GetComponent<GameBackPanel>()) _backgroundMgr.Reset(p);
  if (engine::SceneObject* s = root->FindChild("GameSceneMgr"))
    if (auto* m = s->GetComponent<GameSceneMgr>()) _sceneMgr.Reset(m);
  _seatPanel.Reset(FindImpl<IUserSeatMgr>(root, "GameUI/UserSeatPanel"));
  _inputPanel.Reset(FindImpl<IUserInputMgr>(root, "GameUI/InputPanel"));
  _textPanel.Reset(FindImpl<IShowTextMgr>(root, "GameUI/ShowTextPanel"));
  // The effect's type does not matter here: the first component other than the transform is taken,
  // and PauseGame and ResumeGame switch it off and on. Without the test the transform itself could
  // match.
  _caustics.Reset(FindWith(root, "GameUI/Caustics_UI",
                           [](engine::Component* c) { return c != c->gameObject()->transform(); }));
}

void GameController::onStart() {
  if (auto* wait = ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Get()) wait->hide();
  // A box left from the hall or the loading scene would hold the room's first touches.
  if (auto* box = ZvLib::ServiceSource<ZvLib::IMessageBox>::Get()) box->hide();
  if (ZvData::DataGame::Instance()->isQuit()) {
    // The own quit was answered before the scene was up: straight on to the hall.
    if (IMainController* main = IMainController::Get()) main->goNextScene();
  } else {
    StartRoutine(EnterRoutine());
  }
  PlayMusic("bgm/BGM2");
}

// The first HallAlive() tests whether a source is set, the second calls it. Without a source there
// is no wait; otherwise the hall is asked again each frame.
engine::Routine GameController::EnterRoutine() {
  // The hall announces its exit when its controller goes; the game enters only after that.
  while (HallAlive() && HallAlive()()) co_await engine::NextFrame{};
  // Registered only after the wait, so a scene change raised earlier is not heard here. The
  // curSceneId test at the end catches up on it, and skips the work if a scene was already applied
  // during OnEnterGame.
  Register(Event_GAME::sceneChange, ZvLib::OnEventFunc::Of<&GameController::onChgScene>(this));
  _entered = true;
  ZvLib::Manager::Instance()->MgrFunc()->OnEnterGame();
  // The scene answer may have come before this point.
  if (GameSceneMgr* m = _sceneMgr.get(); m && m->curSceneId() == 0) changeScene();
}

// The background comes before initScene because its second argument reads curSceneId, which must
// still tell of the scene before this one. An id of 0, or no scene manager, counts as the first
// scene, and the picture then changes without a transition.
void GameController::changeScene() {
  ZvData::ISceneInfo* timeline = ZvData::DataGame::Instance()->scene();
  GameSceneMgr* m = _sceneMgr.get();
  if (GameBackPanel* bg = _backgroundMgr.get())
    bg->setBackPic(timeline->backPic(), !m || m->curSceneId() == 0);
  if (m) m->initScene(timeline->id());
}

void GameController::onChgScene(int32_t, const std::any&) { changeScene(); }

void GameController::exitGameScene(bool showNotify) {
  ZvLib::IMessageBox* box = ZvLib::ServiceSource<ZvLib::IMessageBox>::Get();
  // Without a message box service nobody could answer the question, so the room is left at once
  // and the player is not stuck in it.
  if (!showNotify || !box) {
    exitRoom();
    return;
  }
  using Button = ZvLib::IMessageBox::ButtonType;
  box->setButton(Button::Cancel, ZvLib::LanguageManager::getValue(kNo), nullptr);
  // The answer can come after this controller is gone, so the button holds a reference and tests
  // it before leaving the room.
  engine::Ref<GameController> self(this);
  box->setButton(Button::OK, ZvLib::LanguageManager::getValue(kYes), [self] {
    if (GameController* c = self.get()) c->exitRoom();
  });
  box->showNotify(ZvLib::LanguageManager::getValue(kQuitQuestion), "", false, true);
}

void GameController::exitRoom() {
  // Without an answer the overlay would block the player for good: after the time-out the
  // client goes to the hall by itself.
  if (auto* wait = ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Get()) {
    // The time-out looks the controller up afresh: if the game scene has already gone, it must not
    // ask for the next scene a second time.
    wait->show(kQuitTimeout, false, [] {
      if (!GameController::Instance()) return;
      if (IMainController* main = IMainController::Get()) main->goNextScene();
    });
  }
  ZvPacket::ReqQuitRoom::sendRequest();
}

void GameController::onBack() { exitGameScene(true); }

void GameController::PauseGame() {
  if (engine::Component* c = _caustics.get()) c->SetEnabled(false);
}

void GameController::ResumeGame() {
  if (engine::Component* c = _caustics.get()) c->SetEnabled(true);
}

// The panels are dropped before OnLeaveGame, so a manager that asks this controller for them
// during that call gets null. The exit is announced even when EnterRoutine never reached
// OnEnterGame, as on the early quit path, so managers must accept a leave without an enter.
void GameController::onDestroy() {
  ControllerBase::onDestroy();
  _backgroundMgr.Reset(nullptr);
  _seatPanel.Reset(nullptr);
  _sceneMgr.Reset(nullptr);
  _inputPanel.Reset(nullptr);
  ZvLib::Manager::Instance()->MgrFunc()->OnLeaveGame();
  PlayMusic("bgm/BGM1");
}
