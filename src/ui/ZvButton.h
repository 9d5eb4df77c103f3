// The panels' buttons and toggles.
//
// ZvButton plays the click sound, notes player activity for the game scene, then runs its
// action and its parameterised callback. MainButton opens a window by class name. ZvToggle,
// ZvToggleGroup and ZvUIToggle serve tab titles and toggles.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "data/DataSwitch.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/ZvBehaviour.h"
#include "ui/TextEffects.h"
#include "ui/ZvText.h"

using OnButtonClick = std::function<void(const std::any& param)>;

class ZvButton : public engine::ui::Button {
 public:
  void SetOnClickFunc(std::function<void()> func) { _onClickFunc = std::move(func); }
  void SetParamCallFunc(OnButtonClick func, std::any param) {
    _onClickFuncParam = std::move(func);
    _param = std::move(param);
  }
  // Interactability with the label's effect and, with isGray, the grey disabled tint on the background.
  void SetEnable(bool enable, bool isGray = true);
  ZvText* Text() const { return _text.get(); }
  void SetText(ZvText* text) { _text.Reset(text); }

  // The ZvButton at a child path, switched to `defauleShow`, with `func` as its action.
  static ZvButton* initButton(engine::Transform* parent, std::string_view path, std::function<void()> func,
                              bool defauleShow = true);
  // The object's ZvButton (added when it has none), then as initButton.
  static ZvButton* addButton(engine::SceneObject* obj, std::function<void()> func, bool defauleShow = true);

  virtual void selfOnClick();

  engine::Color _disableColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 128.f / 255.f};

 protected:
  void Awake() override;

 private:
  std::function<void()> _onClickFunc;
  OnButtonClick _onClickFuncParam;
  engine::Ref<Gradient> _gradient;
  engine::Ref<ZvText> _text;
  std::any _param;
};

// A hall button that opens the window registered under a class name, closing the top window.
class MainButton : public ZvButton {
 public:
  void initPanel(std::string name) { _panelClassName = std::move(name); }
  template <typename T>
  void initPanel() {
    _panelClassName = T::kName;
  }
  void initTips(std::string_view path);
  void showTips(bool flag);
  const std::string& panelClassName() const { return _panelClassName; }

  // The MainButton at a child path opening window T; with a switch flag the feature switch
  // decides the visibility, else `defauleShow`.
  template <typename T>
  static MainButton* initButton(engine::Transform* parent, std::string_view path, std::uint32_t flag = 0,
                                bool defauleShow = false) {
    MainButton* b = FindMainButton(parent, path);
    if (!b) return nullptr;
    b->initPanel<T>();
    ApplyShow(b, flag, defauleShow);
    return b;
  }

  void selfOnClick() override;

 private:
  static MainButton* FindMainButton(engine::Transform* parent, std::string_view path);
  static void ApplyShow(MainButton* b, std::uint32_t flag, bool defauleShow);
  std::string _panelClassName;
  engine::Ref<engine::SceneObject> _tips;
};

namespace ZvLib {
class RedDotRecver;
}
namespace engine {
class Animator;
}

// A collapsible group of hall buttons with one shared red dot: its own button expands and
// collapses it; a lone active member takes the group button's place, several go back to the
// list in list order; the group's dot shows while a member's dot shows.
class ButtonGroup : public ZvLib::ZvBehaviour {
 public:
  engine::Ref<ZvButton> defaultButton;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<ZvLib::RedDotRecver> redDot;
  engine::Ref<engine::Transform> container;
  std::vector<engine::Ref<ZvButton>> buttons;
  bool isShow() const { return _isShow; }
  engine::Animator* animator() const { return _animator.get(); }

  void OnButtonActiveChange(int32_t id, const std::any& param);
  void OnUpdateRedDot(int32_t id, const std::any& param);

 protected:
  void onAwake() override;

 private:
  void UpdateGroupRedDot();
  // Plays the expanding and collapsing through its boolean "show".
  engine::Ref<engine::Animator> _animator;
  bool _isShow = false;
};

class ZvToggle : public ZvLib::ZvBehaviour {
 public:
  enum class Location : int32_t { Unknown = -1, Header = 0, Middle = 1, Tailer = 2 };

  std::int32_t index = 0;
  Location location = Location::Unknown;
  engine::Ref<engine::SceneObject> pageObj;
  SwitchDefine switchCode = static_cast<SwitchDefine>(0);

  bool isShow() const { return _isShow; }
  bool CanShow();
  // The title picture for the state (nothing for an Unknown location or without an image).
  void SetActive(bool isActive);
  void ShowTitle();
  void HideTitle();
  void ShowPage();
  void HidePage();
  static std::string getActivePic(Location location);
  static std::string getInactivePic(Location location);

 protected:
  void Awake() override;

 private:
  bool _isShow = false;
  engine::Ref<engine::ui::Image> _btnImage;
  engine::Ref<ZvButton> _btn;
};

using onChangedOnFunc = std::function<void(engine::ui::Toggle* toggle)>;

// A toggle group whose listed toggles report the one that turned on.
class ZvToggleGroup : public engine::ui::ToggleGroup {
 public:
  std::vector<engine::Ref<engine::ui::Toggle>> toggleList;
  onChangedOnFunc onFunc;
  void onValueChanged(bool isOn);

 protected:
  void Awake() override;
};

// Shows activityObj while the toggle on the same object is on.
class ZvUIToggle : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> activityObj;

 protected:
  void Awake() override;
};
