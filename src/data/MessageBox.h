// The message box and the busy overlay as the code below the UI toolkit uses them. The
// toolkit's MessageNotify and WaitWindow implement them (src/ui registers the binding at
// start-up, through ZvLib::ServiceSource); every user goes through these two interfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/ServiceSource.h"

namespace ZvLib {

// The global message box.
class IMessageBox {
 public:
  enum class ButtonType : std::int32_t { OK = 0, Cancel = 1, Confirm = 2 };

  virtual ~IMessageBox() = default;
  virtual void hide() = 0;
  // Prepares one button for the next show; an empty text leaves it hidden. `action` may be empty.
  virtual void setButton(ButtonType type, const std::string& text, std::function<void()> action) = 0;
  // Hides the busy overlay and shows the box with the buttons prepared since its last show.
  virtual void showNotify(const std::string& content, const std::string& title, bool showClose,
                          bool canClickBack) = 0;
  // Shows the text with one Confirm button labelled with the OK text, running `action` on it.
  virtual void showMessageNotify(const std::string& text, std::function<void()> action) = 0;
  // Best-fit sizing of the content.
  virtual void SetContextFit(bool on) = 0;
};

// The global busy overlay.
class IBusyOverlay {
 public:
  virtual ~IBusyOverlay() = default;
  // 0 seconds or less: no time-out; else it hides itself after that time and calls `action`.
  virtual void show(float seconds, bool showTime, std::function<void()> action) = 0;
  virtual void hide() = 0;
};

// The calls the box's users share. Each answers false when no box is registered (the registry
// has then logged its warning).
class NotifyBox {
 public:
  using ButtonType = IMessageBox::ButtonType;

  // The language text of a key.
  static std::string Text(int key);
  static bool SetButton(ButtonType type, const std::string& label, std::function<void()> func);
  static bool SetButton(ButtonType type, int labelKey, std::function<void()> func) {
    return SetButton(type, Text(labelKey), std::move(func));
  }
  // A text box: empty title, no close button, closable by the back key.
  static bool ShowText(const std::string& text);
  static bool ShowText(int key) { return ShowText(Text(key)); }
  static bool ShowMessage(const std::string& text, std::function<void()> func);
  static bool ShowMessage(int key, std::function<void()> func) {
    return ShowMessage(Text(key), std::move(func));
  }
  static bool SetContextFit(bool on);
  static bool Hide();
};

// The busy overlay's calls; false when none is registered.
class BusyOverlay {
 public:
  static bool Show(float seconds, bool showTime, std::function<void()> action);
  static bool Hide();
};

}  // namespace ZvLib
