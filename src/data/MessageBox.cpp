/*
 * Forwards the static box and overlay calls to the registered implementations through
 * ServiceSource, so callers need no pointer to the UI and no null check. The result tells whether
 * an implementation was there to take the call, not what the player chose.
 */
#include "data/MessageBox.h"

#include "config/LanguageManager.h"

namespace ZvLib {

namespace {
using Box = ServiceSource<IMessageBox>;
using Busy = ServiceSource<IBusyOverlay>;
}  // namespace

std::string NotifyBox::Text(int key) { return LanguageManager::getValue(static_cast<std::int32_t>(key)); }

bool NotifyBox::SetButton(ButtonType type, const std::string& label, std::function<void()> func) {
  // The lambda captures the parameters by reference and moves func out, so it must run before this
  // function returns and at most once.
  return Box::Call([&](IMessageBox& box) { box.setButton(type, label, std::move(func)); });
}

bool NotifyBox::ShowText(const std::string& text) {
  return Box::Call([&](IMessageBox& box) { box.showNotify(text, "", false, true); });
}

bool NotifyBox::ShowMessage(const std::string& text, std::function<void()> func) {
  return Box::Call([&](IMessageBox& box) { box.showMessageNotify(text, std::move(func)); });
}

bool NotifyBox::SetContextFit(bool on) {
  return Box::Call([&](IMessageBox& box) { box.SetContextFit(on); });
}

bool NotifyBox::Hide() {
  return Box::Call([](IMessageBox& box) { box.hide(); });
}

bool BusyOverlay::Show(float seconds, bool showTime, std::function<void()> action) {
  return Busy::Call([&](IBusyOverlay& busy) { busy.show(seconds, showTime, std::move(action)); });
}

bool BusyOverlay::Hide() {
  return Busy::Call([](IBusyOverlay& busy) { busy.hide(); });
}

}  // namespace ZvLib
