#include "ui/ZvButton.h"

#include <exception>

#include "engine/core/Console.h"
#include "framework/Extension.h"
#include "framework/ZvDebug.h"
#include "ui/ActivityGameManager.h"
#include "ui/UITools.h"
#include "ui/UiSound.h"
#include "ui/WindowManager.h"

using ZvLib::Extension;

void ZvButton::Awake() {
  Button::Awake();
  SetNavigation(NavigationMode::None);
  _btnBg.Reset(GetComponent<engine::ui::Image>());
  try {
    ZvText* label = Extension::FindChild<ZvText>(transform(), "ZvText");
    if (!label) label = gameObject()->GetComponentInChildren<ZvText>();
    _text.Reset(label);
    if (label) _gradient.Reset(label->GetComponent<engine::ui::BaseMeshEffect>());
  } catch (const std::exception& e) {
    ZvLib::ZvDebug::Error(e.what());
  }
  if (auto* bg = _btnBg.get()) _defaultImageColor = bg->color();
  engine::Ref<ZvButton> self(this);
  onClick.AddListener([self] {
    if (ZvButton* b = self.get()) b->selfOnClick();
  });
}

void ZvButton::SetEnable(bool enable, bool isGray) {
  if (interactable() == enable) return;
  SetInteractable(enable);
  if (auto* g = _gradient.get()) g->SetEnabled(enable);
  if (isGray)
    if (auto* bg = _btnBg.get()) bg->SetColor(enable ? _defaultImageColor : _disableColor);
}

void ZvButton::selfOnClick() {
  ZvLib::UiSound::playUI("ui/button", 1.0f);
  if (ZvLib::IActivityGameManager* activity = ZvLib::IActivityGameManager::Get()) activity->ActivityGame();
  // Copies: the action may replace the button's callbacks or destroy the button.
  auto func = _onClickFunc;
  auto paramFunc = _onClickFuncParam;
  auto param = _param;
  if (func) func();
  if (paramFunc) paramFunc(param);
}

ZvButton* ZvButton::initButton(engine::Transform* parent, std::string_view path, std::function<void()> func,
                               bool defauleShow) {
  ZvButton* b = Extension::FindChild<ZvButton>(parent, path);
  if (!b) return nullptr;
  b->gameObject()->SetActive(defauleShow);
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
  if (flag != 0) show = ZvData::DataSwitch::Instance()->SwitchFlagInt(flag, false);
  b->gameObject()->SetActive(show);
}

void MainButton::selfOnClick() {
  ZvButton::selfOnClick();
  WindowManager::AddWindow<WindowBase>(_panelClassName, "", CreateWinMode::CloseCurWin, true, true, {});
}

// ---- toggles ----

void ZvToggle::Awake() {
  _btnImage.Reset(GetComponent<engine::ui::Image>());
  _btn.Reset(GetComponent<ZvButton>());
  if (auto* b = _btn.get()) b->SetOnClickFunc([] {});
}

bool ZvToggle::CanShow() {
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
  std::string name = isActive ? getActivePic(location) : getInactivePic(location);
  ZvLib::ZvDebug::Debug(name);
  if (!name.empty()) ImageEx::setPic(image, "Atlas/Common/Common2", name);
}

void ZvToggle::ShowTitle() {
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
    if (!t || t->group()) continue;
    t->SetGroup(this);
    t->onValueChanged.AddListener([self](bool isOn) {
      if (ZvToggleGroup* g = self.get()) g->onValueChanged(isOn);
    });
  }
}

void ZvToggleGroup::onValueChanged(bool isOn) {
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
  apply(toggle->isOn());
}
