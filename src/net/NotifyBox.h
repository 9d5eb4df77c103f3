// The message box as the connection policy, the heartbeat and the login handlers use it: the
// toolkit's message box publishes an adapter here; with none set, a request to show is only
// written to the debug log, so that nothing is lost silently.
#pragma once

#include <functional>
#include <string>

namespace ZvLib {

enum class NotifyBtnType : int { OK = 0, Cancel = 1, Confirm = 2 };

class INotifyBox {
 public:
  virtual ~INotifyBox() = default;
  virtual void hide() = 0;
  // Prepares a button for the next show.
  virtual void setButton(NotifyBtnType type, const std::string& btnText, std::function<void()> func) = 0;
  virtual void showNotify(const std::string& context, const std::string& title, bool showClose,
                          bool canClickBack) = 0;
  // One Confirm button labelled with the OK text, then showNotify(message, "", false, true).
  virtual void showMessageNotify(const std::string& message, std::function<void()> func) = 0;
};

class NotifyBox {
 public:
  static INotifyBox* Get() { return box_; }
  static void Set(INotifyBox* box) { box_ = box; }

  // The language text of a key.
  static std::string Text(int key);
  static void SetButton(NotifyBtnType type, const std::string& label, std::function<void()> func);
  static void SetButton(NotifyBtnType type, int labelKey, std::function<void()> func) {
    SetButton(type, Text(labelKey), std::move(func));
  }
  // A text box: empty title, no close button, closable by the back key.
  static void ShowText(const std::string& text);
  static void ShowText(int key) { ShowText(Text(key)); }
  static void ShowMessage(const std::string& text, std::function<void()> func);
  static void ShowMessage(int key, std::function<void()> func) { ShowMessage(Text(key), std::move(func)); }
  static void Hide();

 private:
  static inline INotifyBox* box_ = nullptr;
};

}  // namespace ZvLib
