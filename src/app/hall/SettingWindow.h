// The settings window and its volume panel: music and effect sliders and the mute toggle,
// bound to the sound manager, which applies and saves each change at once.
#pragma once

#include "ui/WindowManager.h"

namespace engine::ui {
class Slider;
class Toggle;
}  // namespace engine::ui

class SettingWindow : public WindowBase {
 public:
  static constexpr const char* kName = "SettingWindow";
};

class VolumeSettingPanel : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "VolumeSettingPanel";

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  void ShowMute(bool mute);
  engine::Ref<engine::ui::Slider> music_;
  engine::Ref<engine::ui::Slider> effects_;
  engine::Ref<engine::ui::Toggle> mute_;
  engine::Ref<engine::SceneObject> muteOn_;
  engine::Ref<engine::SceneObject> muteOff_;
};
