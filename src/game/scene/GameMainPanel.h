// The game scene's own button panels.
//
// GameMainPanel is the holder: when created it puts the main panel of the room's kind on its
// own object (ExperienceGameMainPanel in an experience room, NormalGameMainPanel otherwise)
// and, before its first frame, hands it to the game controller. The main panel carries the
// exit button, the auto-fire switch (two buttons, one shown at a time, following the input's
// autoFire and autoFireAvailable events), the recharge button (shown only while the shop
// switch is on) and the lock-on skill button. The experience panel also leaves the room when
// the room's time is up; its time runs on the monotonic clock, so changing the device clock
// neither shortens nor lengthens the room.
//
// BtnListPanel is the fold-out list of exit, help, game records and settings; its show toggle
// flips the animator parameter "show". Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "framework/ZvBehaviour.h"
#include "game/scene/GameController.h"
#include "ui/ZvButton.h"

class BaseGameMainPanel : public ZvLib::ZvBehaviour, public IGameMainPanel {
 public:
  static constexpr const char* kName = "BaseGameMainPanel";

  // Switches auto-fire on the game's input; the input answers with the autoFire event, which
  // sets the buttons. Without a game controller or an input nothing happens.
  void setAutoFire(bool on);
  void onExit();
  void onOpenAuto() { setAutoFire(true); }
  void onCloseAuto() { setAutoFire(false); }
  // Normal rooms: the coin shop.
  virtual void OnBtnRechargeClick();
  // autoFire (6): on shows the close button and hides the open one; off the reverse.
  void onAutoFire(std::int32_t event, const std::any& param);
  // autoFireAvailable (7): both auto-fire buttons become clickable or not.
  void onAutoFireAvailable(std::int32_t event, const std::any& param);

  ZvButton* btnExit() const { return _btnExit.get(); }
  ZvButton* btnAutoOpen() const { return _btnAutoOpen.get(); }
  ZvButton* btnAutoClose() const { return _btnAutoClose.get(); }
  ZvButton* btnRecharge() const { return _btnRecharge.get(); }
  // The lock-on skill button's object; its skill component belongs to the lock-on.
  engine::SceneObject* btnLock() const { return _btnLock.get(); }

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  engine::Ref<ZvButton> _btnExit;
  engine::Ref<ZvButton> _btnAutoOpen;
  engine::Ref<ZvButton> _btnAutoClose;
  engine::Ref<ZvButton> _btnRecharge;
  engine::Ref<engine::SceneObject> _btnLock;
};

class NormalGameMainPanel : public BaseGameMainPanel {
 public:
  static constexpr const char* kName = "NormalGameMainPanel";
};

class ExperienceGameMainPanel : public BaseGameMainPanel {
 public:
  static constexpr const char* kName = "ExperienceGameMainPanel";
  // The child text that shows the time left, when the template has it.
  static constexpr const char* kTimeText = "ExpTime/Text";

  // Leaves the room without question and has the hall open the coin shop.
  void OnBtnRechargeClick() override;

  std::uint32_t leftTime() const { return _leftTime; }
  bool isExitRoom() const { return _isExitRoom; }
  // Whole seconds until the room ends (0 once it has).
  std::uint32_t secondsLeft() const;
  // "m:ss".
  static std::string FormatLeft(std::uint32_t seconds);

 protected:
  void onAwake() override;
  void onStart() override;
  void Update() override;

 private:
  static double Now();

  std::uint32_t _leftTime = 0;
  double _endTime = 0;  // monotonic seconds
  bool _isExitRoom = false;
  bool _started = false;
  engine::Ref<engine::ui::Text> _timeText;
  std::uint32_t _shownSeconds = UINT32_MAX;
};

class GameMainPanel : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "GameMainPanel";
  BaseGameMainPanel* panel() const { return _panel.get(); }

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  engine::Ref<BaseGameMainPanel> _panel;
};

class BtnListPanel : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "BtnListPanel";
  static constexpr const char* kShowParameter = "show";

  // Bound by the template, not looked up by the panel: their clicks run onBtnShowClick and
  // onBtnSettingsClick. The template names them by their paths from the panel's parent (the
  // show toggle stays outside the list it folds away); a button set directly is kept.
  engine::Ref<ZvButton> btnShow;
  engine::Ref<ZvButton> btnSettings;
  std::string showButtonPath;
  std::string settingsButtonPath;

  void onExit();
  void onBtnHelpClick();
  void onBtnReportClick();
  void onBtnSettingsClick();
  void onBtnShowClick();

  ZvButton* btnExit() const { return _btnExit.get(); }
  ZvButton* btnHelp() const { return _btnHelp.get(); }
  ZvButton* btnReport() const { return _btnReport.get(); }

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  engine::Ref<engine::Animator> _animator;
  engine::Ref<ZvButton> _btnExit;
  engine::Ref<ZvButton> _btnHelp;
  engine::Ref<ZvButton> _btnReport;
};

class BtnListPanel_Dunmere : public BtnListPanel {
 public:
  static constexpr const char* kName = "BtnListPanel_Dunmere";
};

// Opens a hall window in the scene's window manager by its class name; a name without a
// registered template, or a scene without a window manager, opens nothing.
void OpenGameWindow(const std::string& className);
