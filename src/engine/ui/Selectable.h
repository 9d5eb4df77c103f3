// Controls: the interactable base and the button, toggle, toggle group and slider.
// Interactable means: the control's own flag is on and every enabled CanvasGroup above it
// (up to one with ignoreParentGroups) is interactable. Navigation by pad or keys is not
// driven by anything here; the mode is kept for the system's code that sets it to None.
// A control shows whether it takes input on its target graphic: with the colour-tint
// transition the graphic is drawn in normalColor while interactable and in disabledColor
// while not (the tint multiplies the graphic's own colour).
#pragma once

#include <vector>

#include "engine/ui/UiEventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class NavigationMode { None = 0, Automatic = 1 };
  enum class Transition { None = 0, ColorTint = 1 };
  struct ColorBlock {
    Color normalColor = Color::white();
    Color disabledColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 128.f / 255.f};
  };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool IsInteractable() const;
  Transition transition() const { return transition_; }
  void SetTransition(Transition t);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c);
  Color normalColor() const { return colors_.normalColor; }
  void SetNormalColor(Color c) { SetColors({c, colors_.disabledColor}); }
  Color disabledColor() const { return colors_.disabledColor; }
  void SetDisabledColor(Color c) { SetColors({colors_.normalColor, c}); }
  NavigationMode navigation() const { return navigation_; }
  void SetNavigation(NavigationMode m) { navigation_ = m; }
  // The graphic the control shows (its own image unless set).
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g);

  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Canvas groups above the control say nothing when they change: the tint follows them here.
  void LateUpdate() override;

 private:
  friend struct UiFields;  // template field readers (UiRegistration.cpp)
  // Puts the state's colour on the target graphic (and takes it off a graphic no longer the
  // target or when the transition is None).
  void ShowTint();
  bool interactable_ = true;
  NavigationMode navigation_ = NavigationMode::Automatic;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> targetGraphic_;
  Ref<Graphic> tinted_;  // the graphic carrying the tint now
  bool tintInteractable_ = true;
  bool pointerInside_ = false, pointerDown_ = false, selected_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  // What a click does when the button is active and interactable.
  void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Changes the state with the callbacks (and the group's rule); SetIsOnWithoutNotify skips
  // the callbacks.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);
  // The checkmark, shown while on.
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* g);

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct UiFields;  // template field readers (UiRegistration.cpp)
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowState();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
};

// At most one toggle of the group is on. Turning one on turns the others off first (their
// callbacks run) and then runs the new one's callback. Without allowSwitchOff one stays on:
// clicking the toggle that is on leaves it on (and runs its callback again).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> toggles() const;
  void NotifyToggleOn(Toggle* t, bool sendCallback = true);
  void SetAllTogglesOff(bool sendCallback = true);
  // Without allowSwitchOff and none on, the first toggle goes on.
  void EnsureValidState();

 protected:
  void Start() override { EnsureValidState(); }

 private:
  friend struct UiFields;  // template field readers (UiRegistration.cpp)
  std::vector<Ref<Toggle>> toggles_;
};

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  UIEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d) { direction_ = d; }
  // Clamped to the range (and rounded with wholeNumbers); the callback runs on a change.
  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }
  RectTransform* fillRect() const { return fillRect_.get(); }
  void SetFillRect(RectTransform* r);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(RectTransform* r);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

 protected:
  void OnEnable() override {
    Selectable::OnEnable();
    UpdateVisuals();
  }

 private:
  friend struct UiFields;  // template field readers (UiRegistration.cpp)
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(PointerEventData& e);
  float min_ = 0, max_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_, handleRect_;
};

}  // namespace engine::ui
