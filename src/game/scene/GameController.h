// The game scene's controller: it finds the scene's panels and managers when it is created,
// waits until the hall scene is gone before it announces the game entry to every manager,
// applies each new scene of the timeline (background and scene manager), leaves the room on
// request and announces the game exit when it is destroyed. Its static lookups are how the
// handlers and the rest of the game reach the running game. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <functional>

#include "data/GameSceneServices.h"
#include "engine/render/Camera.h"
#include "framework/ControllerBase.h"
#include "game/scene/EffectInterfaces.h"

class GameBackPanel;
class GameSceneMgr;

// The in-game main panel as the controller holds it (a marker: the panel is reached by its
// own type where needed).
class IGameMainPanel {
 public:
  virtual ~IGameMainPanel() = default;
};

class GameController : public ZvLib::ControllerBase<GameController>, public IGameController {
 public:
  // Seconds the leaving overlay waits for the quit answer before the client goes to the hall.
  static constexpr float kQuitTimeout = 10.0f;
  // Language keys of the leaving question.
  static constexpr std::int32_t kYes = 17101300;
  static constexpr std::int32_t kNo = 17101301;
  static constexpr std::int32_t kQuitQuestion = 200426014;

  // Whether the hall scene's controller is alive (set by the start-up wiring; none: never).
  static void SetHallAliveSource(std::function<bool()> source);

  // Static lookups: null when no game controller lives (or the seat panel is missing).
  static GameSceneMgr* getSceneMgrStatic();
  static IUserSeatMgr* getUserSeatMgr();
  static ISeatInfo* getSelfSeat();
  static bool isInGame() { return Instance() != nullptr; }

  // IGameController
  IShowTextMgr* showTextMgr() override { return As<IShowTextMgr>(_textPanel); }
  IGameSceneMgr* getSceneMgr() override;
  ISeatInfo* getUserSeat(UserSeat seat) override;
  ISeatInfo* getUserSeat(std::uint32_t uin) override;

  GameSceneMgr* sceneMgr() const { return _sceneMgr.get(); }
  IUserInputMgr* inputMgr() const { return As<IUserInputMgr>(_inputPanel); }
  IUserSeatMgr* userSeatMgr() const { return As<IUserSeatMgr>(_seatPanel); }
  engine::Camera* theUICamera() const { return _camera.get(); }
  bool entered() const { return _entered; }
  // The main panel, set by the panel holder before its first frame (null until then).
  IGameMainPanel* GameMainUI() const { return As<IGameMainPanel>(_mainUI); }
  void GameMainUI(engine::Component* panel) { _mainUI.Reset(panel); }

  // With notice: the question box (Yes leaves); without: leaves at once.
  void exitGameScene(bool showNotify);
  // The busy overlay and the quit request; without an answer in 10 s the client goes to the hall.
  void exitRoom();
  void PauseGame();
  void ResumeGame();
  // Applies the timeline's scene: background, then the scene manager.
  void changeScene();
  void onChgScene(int32_t event, const std::any& param);
  void onBack() override;

 protected:
  void onAwake() override;
  void onStart() override;
  void onDestroy() override;

 private:
  template <typename IT>
  static IT* As(const engine::Ref<engine::Component>& ref) {
    engine::Component* c = ref.get();
    return c ? dynamic_cast<IT*>(c) : nullptr;
  }
  engine::Routine EnterRoutine();

  engine::Ref<GameBackPanel> _backgroundMgr;
  engine::Ref<GameSceneMgr> _sceneMgr;
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::Component> _caustics;
  engine::Ref<engine::Component> _seatPanel;
  engine::Ref<engine::Component> _inputPanel;
  engine::Ref<engine::Component> _textPanel;
  engine::Ref<engine::Component> _mainUI;
  bool _entered = false;
};
