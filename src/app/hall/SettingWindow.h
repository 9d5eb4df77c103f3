// The settings window and its panels: the volume panel (music and effect sliders and the mute
// toggle, bound to the sound manager, which applies and saves each change at once; the
// language list, whose rows restart the client in another language), and the joystick panel
// (whether the game shows an on-screen joystick and on which side, saved on Confirm).
#pragma once

#include <memory>

#include "framework/ISettingManager.h"
#include "ui/UITable.h"
#include "ui/WindowManager.h"

namespace engine::ui {
class Slider;
class Text;
class Toggle;
}  // namespace engine::ui

namespace ZvLib {
class LanguageItem;
}

class ZvButton;

class SettingWindow : public WindowBase {
 public:
  static constexpr const char* kName = "SettingWindow";
};

class VolumeSettingPanel : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "VolumeSettingPanel";
  static constexpr const char* kLanguageItem = "UIItem/LanguageItem";

  bool languageListOpen() const;
  // The list button: opens a closed list (filled afresh) or closes an open one.
  void ToggleLanguageList();

 protected:
  void onAwake() override;
  void onStart() override;

 private:
  void ShowMute(bool mute);
  void ShowLanguageList(bool open);
  void OnSelectedLanguage(std::int32_t, const std::any&) { ShowLanguageList(false); }
  engine::Ref<engine::ui::Slider> music_;
  engine::Ref<engine::ui::Slider> effects_;
  engine::Ref<engine::ui::Toggle> mute_;
  engine::Ref<engine::SceneObject> muteOn_;
  engine::Ref<engine::SceneObject> muteOff_;
  engine::Ref<engine::ui::Text> language_;
  engine::Ref<engine::SceneObject> languageList_;
  engine::Ref<UITable> languageTable_;
  engine::Ref<engine::SceneObject> tapOn_;
  engine::Ref<engine::SceneObject> tapOff_;
};

// One row of the language list.
class LanguageItemCell : public UITableItemBase {
 public:
  static constexpr const char* kName = "LanguageItemCell";

  void Clear() override { item_.reset(); }
  void init(const std::any& data) override;
  void show() override;
  // The row's click: another language restarts the client in it; the current one only closes
  // the list.
  void Choose();
  const std::shared_ptr<ZvLib::LanguageItem>& language() const { return item_; }

 protected:
  void OnInitView() override;

 private:
  std::shared_ptr<ZvLib::LanguageItem> item_;
  engine::Ref<engine::ui::Text> text_;
};

// Keeps the chosen side pending until Confirm; Cancel leaves the saved side as it was.
class JoyStickSettingPanel : public engine::Component {
 public:
  static constexpr const char* kName = "JoyStickSettingPanel";

  ZvLib::JoyStickType pending() const { return pending_; }
  void ClickCheckBox();
  void OnSlider(float value);
  void Cancel();
  void Confirm();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Refresh();
  void CloseWindow();
  engine::Ref<ZvButton> checkBox_;
  engine::Ref<engine::SceneObject> tick_;
  engine::Ref<engine::ui::Slider> slider_;
  engine::Ref<SettingWindow> window_;
  ZvLib::JoyStickType pending_ = ZvLib::JoyStickType::None;
};
