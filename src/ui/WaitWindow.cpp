/*
 * Every show runs the same path: BeginShow blocks cancelling and wipes the previous show, the text
 * and callback are stored, and StartTimer makes the overlay visible. Update then compares the
 * elapsed time with the limit, and past it hides the overlay and calls back. Clear resets text,
 * callbacks and timing alike, so whatever a show sets must be set after it.
 */
#include "ui/WaitWindow.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Host.h"
#include "framework/CancelManager.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/IMainController.h"
#include "resources/ResourceManager.h"
#include "ui/OverlayTools.h"
#include "ui/ScreenInfo.h"
#include "ui/UITools.h"
#include "ui/ZvText.h"

using ZvLib::Extension;

namespace {
double Now() { return engine::Host::Current().realtimeSinceStartup(); }

void SetCanCancel(bool on) {
  if (ZvLib::ICancelManager* cancel = ZvLib::CancelManager::Instance()) cancel->SetCanCancel(on);
}
}  // namespace

WaitWindow* WaitWindow::Instance() {
  if (WaitWindow* live = s_instance.get()) return live;
  WaitWindow* overlay = OverlayTools::CloneUnderGlobalUI<WaitWindow>(kTemplate, false);
  s_instance.Reset(overlay);
  return overlay;
}

bool WaitWindow::IsCreatedInstance() { return static_cast<bool>(s_instance); }

void WaitWindow::Awake() {
  _window.Reset(Extension::FindChildObj(transform(), "window"));
  engine::Transform* window = _window ? _window->transform() : nullptr;
  _showTime.Reset(Extension::FindChild<engine::ui::Text>(window, "Time"));
  _txtDexc.Reset(Extension::FindChild<ZvText>(window, "Describe"));
  Clear();
  Register(Event_UI::NotifySizeChange, ZvLib::OnEventFunc::Of<&WaitWindow::OnSizeChange>(this));
  Register(Event_Frame::OnRelease, ZvLib::OnEventFunc::Of<&WaitWindow::OnRelease>(this));
}

void WaitWindow::OnSizeChange(int32_t, const std::any&) { OverlayTools::SizeToScreen(this); }

void WaitWindow::OnRelease(int32_t, const std::any&) { engine::Destroy(gameObject()); }


void WaitWindow::Clear() {
  _waitTIme = 0;
  _timing = false;
  _showStartTime = 0;
  if (auto* t = _showTime.get()) t->SetText("");
  if (auto* d = _txtDexc.get()) d->SetText("");
  if (auto* w = _window.get()) w->SetActive(false);
  gameObject()->SetActive(false);
  // A pending callback is dropped here without being called, both on hide and when a new show
  // replaces the old one.
  _callBack = nullptr;
  _callBackWithParam = nullptr;
  _prarm.reset();
}

void WaitWindow::BeginShow() {
  SetCanCancel(false);
  Clear();
}

void WaitWindow::StartTimer(float waitTime, bool showTime) {
  // Zero or less means no time-out: _timing stays false from Clear, and the overlay remains until
  // hide is called.
  if (waitTime > 0) {
    _waitTIme = waitTime;
    _showTimeFlag = showTime;
    _timing = true;
    _showStartTime = Now();
  } else {
    _showTimeFlag = false;
  }
  if (auto* w = _window.get()) w->SetActive(true);
  gameObject()->SetActive(true);
  OverlayTools::SizeToScreen(this);
}

void WaitWindow::show(float waitTime, bool showTime, std::function<void()> timefunc) {
  BeginShow();
  _callBack = std::move(timefunc);
  StartTimer(waitTime, showTime);
}

void WaitWindow::show(const std::string& desc, float waitTime, std::function<void()> timeFunc) {
  BeginShow();
  if (auto* d = _txtDexc.get()) d->SetText(desc);
  _callBack = std::move(timeFunc);
  StartTimer(waitTime, false);
}

void WaitWindow::showWithParam(float waitTime, bool showTime, OnWaitFunc timefunc, std::any param) {
  BeginShow();
  _callBackWithParam = std::move(timefunc);
  _prarm = std::move(param);
  StartTimer(waitTime, showTime);
}

void WaitWindow::hide() {
  SetCanCancel(true);
  Clear();
}

void WaitWindow::Update() {
  if (!_timing) return;
  float passed = static_cast<float>(Now() - _showStartTime);
  if (passed > _waitTIme) {
    // The callbacks are moved out first because hide clears the members. They run after it, so a
    // callback that shows the overlay again does not have its new show wiped.
    auto action = std::move(_callBack);
    auto withParam = std::move(_callBackWithParam);
    auto param = std::move(_prarm);
    hide();
    if (action) action();
    if (withParam) withParam(param);
    return;
  }
  // The remainder is cut to whole seconds: with a limit of 5 and 1.4 passed, 3.6 is shown as 3.
  if (_showTimeFlag)
    if (auto* t = _showTime.get()) t->SetText(std::to_string(std::abs(static_cast<int>(_waitTIme - passed))));
}
