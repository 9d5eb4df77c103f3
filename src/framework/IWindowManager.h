// What callers hold of a window manager: its effect layer, its top window, its close
// callback, and the operations that open windows and sub-windows by name or by class and
// close them all. The UI toolkit's WindowManager implements it; the framework finds one on a
// scene object and hands it out through the controllers.
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/UIEvent.h"

class WindowBase;

enum class CreateWinMode : int32_t {
  KeepCurWin = 0,   // the top window stays shown below
  HideCurWin = 1,   // hidden, kept in the stack with its back-key entry
  CloseCurWin = 2,  // closed through its onClose
  CloseAllWin = 3,  // every window destroyed at once, no callbacks
};

// (closed window's key, new top window's key or "").
using OnCloseWindow = engine::ui::UIEvent<const std::string&, const std::string&>;

namespace ZvLib {

class IWindowManager {
 public:
  virtual ~IWindowManager() = default;

  // The layer above the windows for the scene's coin and reward effects (made when missing).
  virtual engine::Transform* effectList() = 0;
  virtual WindowBase* CurWindow() const = 0;
  // Read and written: features add and remove their handlers on it.
  virtual OnCloseWindow& onCloseFunc() = 0;

  // The window registered under its class name (T::kName), acting on the top window by mode.
  template <typename T>
  T* CreateWindow(CreateWinMode mode = CreateWinMode::CloseCurWin, std::any param = {}) {
    return As<T>(CreateWindowBase(T::kName, "", mode, std::move(param)));
  }
  // A window by name, from `path` or (empty) the path registered for the name.
  template <typename T>
  T* CreateWindow(const std::string& name, const std::string& path = "",
                  CreateWinMode mode = CreateWinMode::CloseCurWin, std::any param = {}) {
    return As<T>(CreateWindowBase(name, path, mode, std::move(param)));
  }
  // A sub-window of the top window, from the path registered for T (no key is set).
  template <typename T>
  T* CreateSubWindow(std::any param = {}) {
    return As<T>(CreateSubWindowOfClass(T::kName, std::move(param)));
  }
  template <typename T>
  T* CreateSubWindow(const std::string& name, const std::string& path = "", std::any param = {}) {
    return As<T>(CreateSubWindowBase(name, path, std::move(param)));
  }
  virtual void CloseAllWindow() = 0;

  // What the generic forms above run.
  virtual WindowBase* CreateWindowBase(const std::string& name, const std::string& path, CreateWinMode mode,
                                       std::any param) = 0;
  virtual WindowBase* CreateSubWindowBase(const std::string& name, const std::string& path,
                                          std::any param) = 0;
  virtual WindowBase* CreateSubWindowOfClass(const std::string& className, std::any param) = 0;

 private:
  // The window as a T: null when there is none or its window component is another class.
  template <typename T, typename W>
  static T* As(W* w) {
    if constexpr (std::is_same_v<T, W>) {
      return w;
    } else {
      return dynamic_cast<T*>(w);
    }
  }
};

}  // namespace ZvLib

// The toolkit's window manager is global, like the interface's callers expect.
using ZvLib::IWindowManager;
