/*
 * Holds the run-time side of the controls: taking pointer events, changing the toggle or slider
 * value, and drawing the result on graphics and anchors. State changes funnel through one routine
 * per concern: ShowTint for the tint, Toggle::Set for on/off and Slider::Set for the number.
 * Toggle::Set and ToggleGroup call each other, so the order in which a flag is written, the group
 * told and the callback run matters. Enabling registers a toggle with its group and disabling
 * takes it out, so a group rules over enabled toggles.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine::ui {

// ---- Selectable ----

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

// Falls back to a Graphic on the same object at each call, so a graphic added later is picked up
// the next time the tint is shown.
Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  ShowTint();
}

void Selectable::SetTransition(Transition t) {
  transition_ = t;
  ShowTint();
}

void Selectable::SetColors(const ColorBlock& c) {
  colors_ = c;
  ShowTint();
}

void Selectable::SetTargetGraphic(Graphic* g) {
  targetGraphic_ = Ref<Graphic>(g);
  ShowTint();
}

// Works out the target afresh and compares it with tinted_, the graphic coloured last time. If
// they differ, the old one goes back to white first, otherwise it would keep the disabled colour
// after a change of target or transition.
void Selectable::ShowTint() {
  // A control that is not in the scene's life yet (a template being read) shows its state
  // once it is enabled.
  const bool live = isActiveAndEnabled();
  Graphic* target = live && transition_ == Transition::ColorTint ? targetGraphic() : nullptr;
  if (Graphic* old = tinted_.get(); old && old != target) old->SetRendererColor(Color::white());
  tinted_ = Ref<Graphic>(target);
  // Remembered so that LateUpdate can tell when a canvas group has changed the answer since this
  // tint was drawn.
  tintInteractable_ = IsInteractable();
  if (target) target->SetRendererColor(tintInteractable_ ? colors_.normalColor : colors_.disabledColor);
}

void Selectable::OnEnable() { ShowTint(); }

void Selectable::LateUpdate() {
  if (tinted_ && IsInteractable() != tintInteractable_) ShowTint();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable() && navigation_ != NavigationMode::None)
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
  // Set for a left press even when the control is not interactable; only the selection above
  // depends on that.
  pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect(BaseEventData&) { selected_ = true; }
void Selectable::OnDeselect(BaseEventData&) { selected_ = false; }

void Selectable::OnDisable() {
  pointerInside_ = false;
  pointerDown_ = false;
  // A switched-off control leaves its graphic as drawn without it.
  if (Graphic* g = tinted_.get()) g->SetRendererColor(Color::white());
  tinted_ = Ref<Graphic>();
}

// ---- Button ----

void Button::Press() {
  // Code that calls Press directly passes the same gate as a click, so a disabled button does not
  // fire.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  Press();
}

// ---- Toggle ----

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = Ref<Graphic>(g);
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = graphic_.get()) g->SetRendererAlpha(isOn_ ? 1.f : 0.f);
}

// Leaves the old group before joining the new one. An inactive toggle just stores the group, and
// OnEnable registers it later. Joining while on switches the new group's other toggles off.
void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = Ref<ToggleGroup>(group);
  if (group && isActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

// isOn_ is written before the group is told, because the nested Set(false) on the others asks
// AnyTogglesOn. With A on and B clicked, B becomes on, A goes off and reports false, then B
// reports true.
void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The second case is the last toggle being switched off in a group that forbids it: it goes
    // back on and still reports, with true. An inactive group or toggle skips this rule.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  ShowState();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) {
    // Registration comes before the notice so that the group counts this toggle as on while it
    // turns the others off. If two toggles start on, the one enabled later wins.
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
  ShowState();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

// ---- ToggleGroup ----

void ToggleGroup::RegisterToggle(Toggle* t) {
  if (!t) return;
  // SetGroup and OnEnable can both register the same toggle, so a repeat is ignored.
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

// Also sweeps out references that have become empty, so the list does not collect them.
void ToggleGroup::UnregisterToggle(Toggle* t) {
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [t](const Ref<Toggle>& r) { return !r || r.get() == t; }),
                 toggles_.end());
}

// Returns a copy, so the loops below are not upset when a callback registers or unregisters a
// toggle.
std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (r) out.push_back(r.get());
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

// Toggles that are already off return early from Set, so they send no callback.
void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  for (Toggle* t : toggles()) {
    if (t == on) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Without this, the last toggle to go off would find none on in Toggle::Set and switch itself on
  // again.
  allowSwitchOff = true;
  for (Toggle* t : toggles()) {
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  auto all = toggles();
  if (!allowSwitchOff && !AnyTogglesOn() && !all.empty()) {
    // First means first in order of registration; its callback runs.
    all.front()->SetIsOn(true);
  }
}

// ---- Slider ----

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
  UpdateVisuals();
}

// A reversed range works too: min 10, max 0 and value 8 give -2 / -10 = 0.2. A range with almost
// no span gives 0 instead of dividing by zero.
float Slider::normalizedValue() const {
  if (std::fabs(max_ - min_) < 1e-6f) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::Set(float v, bool notify) {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  float nv = std::clamp(v, lo, hi);
  if (wholeNumbers_) nv = std::round(nv);
  if (nv == value_) {
    // The value may be the same while the range has moved, which shifts the fill and the handle.
    UpdateVisuals();
    return;
  }
  value_ = nv;
  // Drawn before the callback, so a listener already finds the new anchors.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetFillRect(RectTransform* r) {
  fillRect_ = Ref<RectTransform>(r);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  handleRect_ = Ref<RectTransform>(r);
  UpdateVisuals();
}

// Shows the value through anchors alone. For TopToBottom at 0.25 the fill spans y 0.75 to 1 and
// both handle anchors sit at y 0.75; the other axis stays stretched from 0 to 1.
void Slider::UpdateVisuals() {
  int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
  bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  float n = normalizedValue();
  auto set = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (RectTransform* fill = fillRect_.get()) {
    Vector2 amin{0, 0}, amax{1, 1};
    if (reverse)
      set(amin, 1 - n);
    else
      set(amax, n);
    fill->SetAnchorMin(amin);
    fill->SetAnchorMax(amax);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 amin{0, 0}, amax{1, 1};
    set(amin, reverse ? 1 - n : n);
    set(amax, reverse ? 1 - n : n);
    handle->SetAnchorMin(amin);
    handle->SetAnchorMax(amax);
  }
}

void Slider::UpdateDrag(PointerEventData& e) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPointInRectangle(rt, e.position, e.pressEventCamera(), local)) return;
  Rect r = rt->rect();
  int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // Distance from the low edge as a share of the size: with r.x = -100, width 200 and local.x =
  // -50, t is 0.25, which RightToLeft turns into 0.75.
  float t = std::clamp(((axis == 0 ? local.x - r.x : local.y - r.y)) / size, 0.f, 1.f);
  if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
  Selectable::OnPointerDown(e);
  // The value jumps to the pointer on the press itself, before there is a drag.
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
  UpdateDrag(e);
}

}  // namespace engine::ui
