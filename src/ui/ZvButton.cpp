/*
 * Runs clicks, shared visibility and picture changes for the panels' buttons, button groups and
 * tab toggles. A click enters through the listener attached when the button wakes and goes to the
 * virtual selfOnClick, which runs the stored callbacks; a subclass adds its own step after them. A
 * group keeps no layout state: each button-change event works out afresh from the members' active
 * flags whether to hide, show one button or show the list. Listeners hold a Ref and test it, so
 * one that fires after its owner is gone does nothing.
 */
#include "ui/ZvButton.h"

#include <exception>

#include "engine/core/Console.h"
#include "engine/render/Animator.h"
#include "framework/Extension.h"
#include "framework/ZvDebug.h"
#include "framework/Events.h"
#include "ui/IActivityGameManager.h"
#include "ui/RedDotManager.h"
#include "ui/UITools.h"
#include "ui/UiSound.h"
#include "ui/WindowManager.h"

using ZvLib::Extension;

void ZvButton::Awake() {
  Button::Awake();
  SetNavigation(NavigationMode::None);
  // The lookup prefers a child named "ZvText" and falls back to the first label found below the
  // button. An exception here is only logged, so the click listener further down is still
  // attached.
  try {
    ZvText* label = Extension::FindChild<ZvText>(transform(), "ZvText");
    if (!label) label = gameObject()->GetComponentInChildren<ZvText>();
    _text.Reset(label);
    if (label) _gradient.Reset(label->GetComponent<Gradient>());
  } catch (const std::exception& e) {
    ZvLib::ZvDebug::Error(e.what());
  }
  engine::Ref<ZvButton> self(this);
  onClick.AddListener([self] {
    if (ZvButton* b = self.get()) b->selfOnClick();
  });
}

void ZvButton::SetEnable(bool enable, bool isGray) {
  // The tint is touched only when interactability really flips; calling again with the same enable
  // and another isGray changes nothing.
  if (interactable() == enable) return;
  // The grey is the control's disabled tint over its background; a button switched off
  // without grey keeps its look.
  SetDisabledColor(isGray ? _disableColor : normalColor());
  SetInteractable(enable);
  if (auto* g = _gradient.get()) g->SetEnabled(enable);
}

void ZvButton::selfOnClick() {
  ZvLib::UiSound::playUI("ui/button", 1.0f);
  if (ZvLib::IActivityGameManager* activity = ZvLib::IActivityGameManager::Get()) activity->ActivityGame();
  // Copies: the action may replace the button's callbacks or destroy the button.
  auto func = _onClickFunc;
  auto paramFunc = _onClickFuncParam;
  auto param = _param;
  // From here on only the local copies are used. The parameterised callback therefore runs second,
  // with the parameter as it stood at the click, even if the first action replaced it.
  if (func) func();
  if (paramFunc) paramFunc(param);
}

ZvButton* ZvButton::initButton(engine::Transform* parent, std::string_view path, std::function<void()> func,
                               bool defauleShow) {
  ZvButton* b = Extension::FindChild<ZvButton>(parent, path);
  if (!b) return nullptr;
  b->gameObject()->SetActive(defauleShow);
  // An empty func leaves an action set earlier in place; it does not clear it.
  if (func) b->SetOnClickFunc(std::move(func));
  return b;
}

ZvButton* ZvButton::addButton(engine::SceneObject* obj, std::function<void()> func, bool defauleShow) {
  if (Extension::IsNullOrDestroyed(obj)) return nullptr;
  ZvButton* b = obj->GetComponent<ZvButton>();
  if (!b) {
    engine::ui::RectTransform::Ensure(obj);
    b = obj->AddComponent<ZvButton>();
  }
  obj->SetActive(defauleShow);
  if (func) b->SetOnClickFunc(std::move(func));
  return b;
}

void MainButton::initTips(std::string_view path) {
  // A path that finds nothing keeps the tips object from an earlier call.
  if (engine::SceneObject* t = Extension::FindChildObj(transform(), path)) _tips.Reset(t);
}

void MainButton::showTips(bool flag) {
  if (auto* t = _tips.get()) t->SetActive(flag);
}

MainButton* MainButton::FindMainButton(engine::Transform* parent, std::string_view path) {
  if (path.empty() || Extension::IsNullOrDestroyed(parent)) return nullptr;
  return Extension::FindChild<MainButton>(parent, path);
}

void MainButton::ApplyShow(MainButton* b, std::uint32_t flag, bool defauleShow) {
  bool show = defauleShow;
  // A non-zero flag overrides defauleShow entirely: with flag 0 and defauleShow true the button
  // shows, with flag 5 the switch alone decides.
  if (flag != 0) show = ZvData::DataSwitch::Instance()->SwitchFlagInt(flag, false);
  b->gameObject()->SetActive(show);
}

void MainButton::selfOnClick() {
  ZvButton::selfOnClick();
  // Until initPanel has given a name, the click still plays its sound and runs its callbacks, but
  // AddWindow refuses the empty name and opens nothing.
  WindowManager::AddWindow<WindowBase>(_panelClassName, "", CreateWinMode::CloseCurWin, true, true, {});
}

// ---- button groups ----

void ButtonGroup::onAwake() {
  ZvBehaviour::onAwake();
  // References already set are kept; the child names are only fallbacks for empty ones.
  if (!defaultButton) defaultButton.Reset(Extension::FindChild<ZvButton>(transform(), "button"));
  if (ZvButton* b = defaultButton.get()) {
    engine::Ref<ButtonGroup> self(this);
    b->SetOnClickFunc([self] {
      ButtonGroup* g = self.get();
      if (!g) return;
      // The state flips before the animator is looked at, so isShow() stays right for a group
      // without one.
      g->_isShow = !g->_isShow;
      if (engine::Animator* a = g->_animator.get()) a->SetBool("show", g->_isShow);
    });
  }
  if (!anchor) anchor.Reset(Extension::FindChild<engine::Transform>(transform(), "anchor"));
  if (!redDot) redDot.Reset(GetComponent<ZvLib::RedDotRecver>());
  if (!container) container.Reset(Extension::FindChild<engine::Transform>(transform(), "list"));
  if (buttons.empty())
    if (engine::Transform* c = container.get())
      for (ZvButton* b : c->gameObject()->GetComponentsInChildren<ZvButton>(true)) buttons.emplace_back(b);
  _animator.Reset(GetComponent<engine::Animator>());
  Register(Event_UI::OnButtonActiveChange, ZvLib::OnEventFunc::Of<&ButtonGroup::OnButtonActiveChange>(this));
  Register(Event_Commen::updateRedDot, ZvLib::OnEventFunc::Of<&ButtonGroup::OnUpdateRedDot>(this));
}

void ButtonGroup::OnButtonActiveChange(int32_t, const std::any& param) {
  // An event naming a button outside this group is ignored; one with no button, or a null one,
  // still refreshes the layout.
  if (auto* named = ZvLib::EventParam<ZvButton*>(param)) {
    bool member = std::any_of(buttons.begin(), buttons.end(), [&](auto& b) { return b.get() == *named; });
    if (*named && !member) return;
  }
  std::vector<ZvButton*> active;
  // activeSelf looks at the button's own flag, not its parents'. While the group itself is hidden,
  // a test through the parents would find no active member and the group could never return.
  for (auto& ref : buttons)
    if (ZvButton* b = ref.get(); b && b->gameObject()->activeSelf()) active.push_back(b);
  if (active.empty()) {
    gameObject()->SetActive(false);
    return;
  }
  // A group hidden while it had no member comes back once one is active again.
  gameObject()->SetActive(true);
  engine::Transform* list = container.get();
  if (engine::Transform* a = anchor.get(); a && list)
    while (a->childCount() > 0) a->GetChild(0)->SetParent(list, false);
  if (active.size() > 1) {
    if (ZvButton* d = defaultButton.get()) d->gameObject()->SetActive(true);
    int n = static_cast<int>(buttons.size());
    // Members are aimed at the last n places, after other children: with 5 children and 3 buttons
    // the targets are 2, 3 and 4. Rising targets keep them in the order of `buttons`; hidden
    // members take a place too.
    for (int i = 0; i < n; ++i)
      if (ZvButton* b = buttons[i].get(); b && list) b->transform()->SetSiblingIndex(list->childCount() + i - n);
    UpdateGroupRedDot();
    return;
  }
  if (ZvButton* d = defaultButton.get()) d->gameObject()->SetActive(false);
  ZvButton* lone = active.front();
  if (engine::Transform* a = anchor.get()) {
    lone->transform()->SetParent(a, false);
    if (auto* rt = lone->GetComponent<engine::ui::RectTransform>()) {
      // Anchors on opposite corners make the lone button stretch with the anchor's rectangle.
      rt->SetAnchorMin({0, 0});
      rt->SetAnchorMax({1, 1});
      rt->SetOffsetMin({0, 0});
      rt->SetOffsetMax({1, 1});
    }
  }
  if (ZvLib::RedDotRecver* dot = redDot.get()) dot->Show(false, 0);
}

void ButtonGroup::OnUpdateRedDot(int32_t, const std::any&) { UpdateGroupRedDot(); }

void ButtonGroup::UpdateGroupRedDot() {
  ZvLib::RedDotRecver* dot = redDot.get();
  engine::Transform* list = container.get();
  if (!dot || !list) return;
  bool show = false;
  for (ZvLib::RedDotRecver* r : list->gameObject()->GetComponentsInChildren<ZvLib::RedDotRecver>(true))
    if (r != dot && r->gameObject()->activeSelf() && r->isShow()) show = true;
  dot->Show(show, 0);
}

// ---- toggles ----

void ZvToggle::Awake() {
  _btnImage.Reset(GetComponent<engine::ui::Image>());
  _btn.Reset(GetComponent<ZvButton>());
  // The empty action replaces any earlier one, but a click still plays the sound and runs a
  // parameterised callback.
  if (auto* b = _btn.get()) b->SetOnClickFunc([] {});
}

bool ZvToggle::CanShow() {
  // Code 0 means no switch governs the tab, so it shows. The result is kept for isShow(), which
  // gives false until this has run.
  _isShow = static_cast<int32_t>(switchCode) == 0 ? true : ZvData::DataSwitch::Instance()->SwitchFlag(switchCode, false);
  return _isShow;
}

std::string ZvToggle::getActivePic(Location location) {
  switch (location) {
    case Location::Header: return "Button_Title_on";
    case Location::Middle: return "Button_Title2_on";
    case Location::Tailer: return "Button_Title3_on";
    default: return "";
  }
}

std::string ZvToggle::getInactivePic(Location location) {
  switch (location) {
    case Location::Header: return "Button_Title";
    case Location::Middle: return "Button_Title2";
    case Location::Tailer: return "Button_Title3";
    default: return "";
  }
}

void ZvToggle::SetActive(bool isActive) {
  engine::ui::Image* image = _btnImage.get();
  if (!image) return;
  // Only the picture changes here, not the object's active flag. An Unknown location yields an
  // empty name and keeps the current picture.
  std::string name = isActive ? getActivePic(location) : getInactivePic(location);
  ZvLib::ZvDebug::Debug(name);
  if (!name.empty()) ImageEx::setPic(image, "Atlas/Common/Common2", name);
}

void ZvToggle::ShowTitle() {
  // The title always comes back in its unselected look, so the selected tab needs SetActive(true)
  // after this call.
  SetActive(false);
  if (auto* b = _btn.get()) b->gameObject()->SetActive(true);
}

void ZvToggle::HideTitle() {
  if (auto* b = _btn.get()) b->gameObject()->SetActive(false);
}

void ZvToggle::ShowPage() {
  if (auto* p = pageObj.get()) p->SetActive(true);
}

void ZvToggle::HidePage() {
  if (auto* p = pageObj.get()) p->SetActive(false);
}

void ZvToggleGroup::Awake() {
  ToggleGroup::Awake();
  engine::Ref<ZvToggleGroup> self(this);
  for (auto& ref : toggleList) {
    engine::ui::Toggle* t = ref.get();
    // A toggle that already has a group is skipped and gets no listener, so it does not report
    // here. This also keeps a toggle listed twice from reporting twice.
    if (!t || t->group()) continue;
    t->SetGroup(this);
    t->onValueChanged.AddListener([self](bool isOn) {
      if (ZvToggleGroup* g = self.get()) g->onValueChanged(isOn);
    });
  }
}

void ZvToggleGroup::onValueChanged(bool isOn) {
  // Moving from one toggle to another raises an off and an on change; dropping the off one avoids
  // a second report. onFunc is read at each change, so it can be set after Awake.
  if (!isOn || !onFunc) return;
  for (engine::ui::Toggle* t : ActiveToggles()) onFunc(t);
}

void ZvUIToggle::Awake() {
  auto* toggle = GetComponent<engine::ui::Toggle>();
  if (!toggle) {
    ZvLib::ZvDebug::Error("Toggle is not exist!");
    return;
  }
  engine::Ref<ZvUIToggle> self(this);
  auto apply = [self](bool on) {
    ZvUIToggle* me = self.get();
    if (!me) return;
    if (auto* o = me->activityObj.get()) {
      o->SetActive(on);
    } else {
      ZvLib::ZvDebug::Warn("activityObj is not exist!");
      ZvLib::ZvDebug::Warn("activityObj is not exist!");
    }
  };
  toggle->onValueChanged.AddListener(apply);
  // The listener hears only later changes, so this first call brings activityObj in line with the
  // toggle's starting state.
  apply(toggle->isOn());
}
