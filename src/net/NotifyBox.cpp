/*
 * Passes message box requests on to the one published adapter, and also deletes the stored login
 * settings. The box pointer is tested on each call, so these calls are valid before an adapter is
 * set.
 */
#include "net/NotifyBox.h"

#include "config/LanguageManager.h"
#include "framework/Utility/SettingTool.h"
#include "framework/ZvDebug.h"
#include "net/LoginServices.h"

namespace ZvLib {

std::string NotifyBox::Text(int key) { return LanguageManager::getValue(static_cast<std::int32_t>(key)); }

// With no box the label and action are dropped without a log line; the show that follows writes
// the warning.
void NotifyBox::SetButton(NotifyBtnType type, const std::string& label, std::function<void()> func) {
  if (box_) box_->setButton(type, label, std::move(func));
}

void NotifyBox::ShowText(const std::string& text) {
  if (!box_) {
    ZvDebug::Warn("message box missing: " + text);
    return;
  }
  box_->showNotify(text, "", false, true);
}

void NotifyBox::ShowMessage(const std::string& text, std::function<void()> func) {
  if (!box_) {
    ZvDebug::Warn("message box missing: " + text);
    return;
  }
  box_->showMessageNotify(text, std::move(func));
}

void NotifyBox::Hide() {
  if (box_) box_->hide();
}

void LoginServices::clearSavedLogin() {
  for (const char* key : {"sdkType", "loginType", "Account", "Passwd", "loginChannel"})
    SettingTool::deleteKey(key);
}

}  // namespace ZvLib
