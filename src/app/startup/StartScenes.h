// The first scenes of a run: the start scene's panel (starts the client), the logo scene
// (music, the update-server check, the logo and background pictures for the logo time, then
// the configured warning text for the warning time) and the loader of the localised logo
// pictures from the app package.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "framework/ControllerBase.h"
#include "framework/SingletonBehavior.h"

namespace ZvLib {

class StartPanel : public ZvBehaviour {
 public:
  static constexpr const char* kName = "StartPanel";

 protected:
  void onStart() override;
};

class LogoPanel : public ZvBehaviour {
 public:
  static constexpr const char* kName = "LogoPanel";
  // The configuration's warning with every literal "\r\n" (four characters) made a line break.
  static std::string WarningText(std::string configured);
  void showWarning();

 protected:
  void onAwake() override;

 private:
  engine::Ref<engine::SceneObject> warning_;
};

class LogoController : public ControllerBase<LogoController> {
 public:
  static constexpr const char* kName = "LogoController";
  float showLogoTime = 2.0f;
  float showWarnTime = 1.0f;

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  void ShowWarning();
  double startTime_ = 0;
  engine::Ref<LogoPanel> logoPanel_;
};

class LogoBackgroudPanel : public ZvBehaviour {
 public:
  static constexpr const char* kName = "LogoBackgroudPanel";

 protected:
  void onAwake() override;
};

// Loads the package's localised logo pictures into images; kept across scene loads, and it
// holds the images weakly, so a scene that goes first leaves nothing to write into.
class LogoManager : public SingletonBehaviorAutoCreateNoDestroy<LogoManager> {
 public:
  static constexpr const char* kName = "LogoManager";
  static constexpr const char* kLogoFile = "h8qqzvws059gio45t7664o";
  static constexpr const char* kBackFile = "b2ag905m913yg1j1gb027f";
  void SetLogoImage(engine::ui::Image* image) { StartRoutine(Load(image, kLogoFile)); }
  void SetBackImage(engine::ui::Image* image) { StartRoutine(Load(image, kBackFile)); }

 private:
  engine::Routine Load(engine::ui::Image* image, std::string name);
};

}  // namespace ZvLib
