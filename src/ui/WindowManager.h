// Windows: panels cloned from templates whose root carries a WindowBase subclass, opened by
// name through a WindowManager that keeps them in a stack (oldest first, the top last).
//
// One manager per scene (at "Windows/WindowMgr" under the scene's controller) and one global
// manager under "GlobalUI" that survives scene changes. Opening a window acts on the window
// that was on top by a CreateWinMode; closing a window re-shows the new top. A window can host
// one sub-window, which is in no stack. The back key closes the newest window.
//
// Window names are class names: a window class declares `static constexpr const char* kName`
// with its class name; templates are registered under that name ("UIPanel/AccountWindow").
// Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"
#include "framework/CancelManager.h"
#include "framework/IWindowManager.h"
#include "framework/ZvBehaviour.h"

class ZvButton;
class WindowManager;

class WindowBase : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "WindowBase";

  // The instance id of the window's transform; windows compare by it.
  int id() const;
  WindowManager* windowMgr() const { return _mgrRoot.get(); }
  void SetWindowMgr(WindowManager* mgr);
  const std::string& key() const { return _key; }
  // Runs OnSetKey.
  void SetKey(std::string key);
  const std::any& data() const { return _data; }
  void SetData(std::any data) { _data = std::move(data); }
  bool canCancel() const { return _canCancel; }
  void SetCanCancel(bool on) { _canCancel = on; }
  bool isSubwindow() const { return _isSubwindow; }
  WindowBase* parentWindow() const { return _parentWindow.get(); }
  // The current sub-window holder "subWindow", or null.
  engine::SceneObject* subWindowHolder() const { return _subWindow.get(); }

  void show(bool initClose = true, bool initMask = true);
  void hide();
  void Close() { onClose(); }
  // A sub-window from a template, replacing the current one at once (without its onClose).
  WindowBase* AddSubWindow(const std::string& path, std::any param = {});
  WindowBase* AddSubWindow(const std::string& name, const std::string& path, std::any param);

  virtual void OnNotifySizeChange(int32_t id, const std::any& param);
  virtual void OnSetKey() {}
  virtual void clickClose() { onClose(); }
  virtual void SubWindowClose(WindowBase* subWindow);
  virtual void SubWindowShow(WindowBase* subWindow);
  virtual void reShow() { show(_showClose, _showMask); }
  // The one way a window closes.
  virtual void onClose();
  virtual void onShow() {}
  virtual void onHide() {}
  virtual void OnEscape();

 protected:
  void onAwake() override;
  void onDestroy() override;
  // The visible parts, for subclasses.
  engine::SceneObject* windowPart() const { return _window.get(); }
  ZvButton* btnClose() const { return _btnClose.get(); }
  // Takes the window off the back-key stack (the back key passes it by).
  void UnregisterEscape() { RemoveEscape(); }
  engine::ui::Image* bgMask() const { return _bgMask.get(); }

 private:
  friend class WindowManager;
  // Puts the back-key entry on top of the back-key stack (a window moved to the top).
  void RegisterEscape();
  void RemoveEscape();

  engine::Ref<WindowManager> _mgrRoot;
  std::string _key;
  engine::Ref<engine::SceneObject> _window;
  engine::Ref<ZvButton> _btnClose;
  engine::Ref<engine::ui::Image> _bgMask;
  bool _showMask = true;
  bool _showClose = true;
  bool _canCancel = true;
  std::shared_ptr<ZvLib::CancelItem> _cancelItem;
  engine::Ref<engine::SceneObject> _subWindow;
  bool _isSubwindow = false;
  engine::Ref<WindowBase> _parentWindow;
  std::any _data;
  // The particle systems a sub-window covers, collected the first time one is shown; they
  // are paused while it shows and played again when it closes.
  std::optional<std::vector<engine::Ref<engine::ParticleSystem>>> _particleList;
};

class WindowManager : public ZvLib::ZvBehaviour, public IWindowManager {
 public:
  static constexpr const char* kName = "WindowManager";

  // The child "effectList" above the windows (made when missing).
  engine::Transform* effectList() override;
  WindowBase* CurWindow() const override { return _curWindow.get(); }
  OnCloseWindow& onCloseFunc() override { return onCloseFunc_; }
  void CloseAllWindow() override;
  // The first window of the stack with that key, or null.
  WindowBase* GetWindow(const std::string& key) const;
  void CloseWindow(WindowBase* window);
  // The stack, oldest first.
  std::vector<WindowBase*> windows() const;

  WindowBase* CreateWindowBase(const std::string& name, const std::string& path, CreateWinMode mode,
                               std::any param) override;
  WindowBase* CreateSubWindowBase(const std::string& name, const std::string& path, std::any param) override;
  WindowBase* CreateSubWindowOfClass(const std::string& className, std::any param) override;

  // ---- opening in the current scene's or the global manager, then show ----
  // Each gives null (and shows nothing) without a live main controller or manager, and, in
  // the forms with a name, for an empty name. A literal name takes the const char* forms, so
  // that it does not turn into the initClose flag.
  template <typename T>
  static T* AddWindow(CreateWinMode mode = CreateWinMode::CloseCurWin, bool initClose = true,
                      bool initMask = true, std::any param = {}) {
    return Open<T>(SceneMgr(), nullptr, initClose, initMask,
                   [&](IWindowManager& m) { return m.CreateWindow<T>(mode, std::move(param)); });
  }
  template <typename T>
  static T* AddWindow(const std::string& name, const std::string& path = "",
                      CreateWinMode mode = CreateWinMode::CloseCurWin, bool initClose = true,
                      bool initMask = true, std::any param = {}) {
    return Open<T>(SceneMgr(), &name, initClose, initMask,
                   [&](IWindowManager& m) { return m.CreateWindow<T>(name, path, mode, std::move(param)); });
  }
  template <typename T>
  static T* AddSubWindow(bool initClose = true, bool initMask = true, std::any param = {}) {
    return Open<T>(SceneMgr(), nullptr, initClose, initMask,
                   [&](IWindowManager& m) { return m.CreateSubWindow<T>(std::move(param)); });
  }
  template <typename T>
  static T* AddSubWindow(const std::string& name, const std::string& path = "", bool initClose = true,
                         bool initMask = true, std::any param = {}) {
    return Open<T>(SceneMgr(), &name, initClose, initMask,
                   [&](IWindowManager& m) { return m.CreateSubWindow<T>(name, path, std::move(param)); });
  }
  template <typename T>
  static T* AddSubWindow(const char* name, const std::string& path = "", bool initClose = true,
                         bool initMask = true, std::any param = {}) {
    return AddSubWindow<T>(Text(name), path, initClose, initMask, std::move(param));
  }
  template <typename T>
  static T* AddSubWindow(const char* name, const char* path, bool initClose = true, bool initMask = true,
                         std::any param = {}) {
    return AddSubWindow<T>(Text(name), Text(path), initClose, initMask, std::move(param));
  }
  template <typename T>
  static T* AddGlobalWindow(CreateWinMode mode = CreateWinMode::CloseCurWin, bool initClose = true,
                            bool initMask = true, std::any param = {}) {
    return Open<T>(GlobalMgr(), nullptr, initClose, initMask,
                   [&](IWindowManager& m) { return m.CreateWindow<T>(mode, std::move(param)); });
  }
  template <typename T>
  static T* AddGlobalWindow(const std::string& name, const std::string& path = "",
                            CreateWinMode mode = CreateWinMode::CloseCurWin, bool initClose = true,
                            bool initMask = true, std::any param = {}) {
    return Open<T>(GlobalMgr(), &name, initClose, initMask,
                   [&](IWindowManager& m) { return m.CreateWindow<T>(name, path, mode, std::move(param)); });
  }
  template <typename T>
  static T* AddGlobalSubWindow(bool initClose = true, bool initMask = true, std::any param = {}) {
    return Open<T>(GlobalMgr(), nullptr, initClose, initMask,
                   [&](IWindowManager& m) { return m.CreateSubWindow<T>(std::move(param)); });
  }
  template <typename T>
  static T* AddGlobalSubWindow(const std::string& name, const std::string& path = "", bool initClose = true,
                               bool initMask = true, std::any param = {}) {
    return Open<T>(GlobalMgr(), &name, initClose, initMask,
                   [&](IWindowManager& m) { return m.CreateSubWindow<T>(name, path, std::move(param)); });
  }
  template <typename T>
  static T* AddGlobalSubWindow(const char* name, const std::string& path = "", bool initClose = true,
                               bool initMask = true, std::any param = {}) {
    return AddGlobalSubWindow<T>(Text(name), path, initClose, initMask, std::move(param));
  }
  template <typename T>
  static T* AddGlobalSubWindow(const char* name, const char* path, bool initClose = true,
                               bool initMask = true, std::any param = {}) {
    return AddGlobalSubWindow<T>(Text(name), Text(path), initClose, initMask, std::move(param));
  }

  // ---- the process-wide registry of window templates ----
  template <typename T>
  static void RegistWindow(const std::string& path) {
    RegistWindow(T::kName, path);
  }
  // Ignored when either is empty; a later call replaces the path.
  static void RegistWindow(const std::string& name, const std::string& path);
  // The registered path, or "" when none.
  static std::string GetWindowPath(const std::string& name);
  template <typename T>
  static std::string GetWindowPath() {
    return GetWindowPath(T::kName);
  }
  static void ClearRegistryForTests();

  static void ClearCacheWindows();
  static WindowBase* GetCurWindow();
  static WindowBase* GetGlobalCurWindow();
  // The main controller's window managers (null without a main controller or manager).
  static IWindowManager* SceneMgr();
  static IWindowManager* GlobalMgr();
  // What the main controller runs to make its global manager: a new object
  // "GlobalWindowManger" as the first child of "GlobalUI", with a WindowManager.
  static WindowManager* CreateGlobalManager(engine::Transform* globalUI);

 protected:
  void onAwake() override;

 private:
  // The one way the static forms open: in `m` (null: nothing), unless a name is given and
  // empty; the window opened is shown.
  template <typename T, typename OpenFn>
  static T* Open(IWindowManager* m, const std::string* name, bool initClose, bool initMask, OpenFn open) {
    if (!m || (name && name->empty())) return nullptr;
    T* w = open(*m);
    if (w) w->show(initClose, initMask);
    return w;
  }
  static std::string Text(const char* s) { return s ? s : ""; }
  void AddWinToCache(WindowBase* window, CreateWinMode mode);

  engine::Ref<engine::Transform> _windowListTrans;
  engine::Ref<WindowBase> _curWindow;
  std::vector<engine::Ref<WindowBase>> _winCache;
  engine::Ref<engine::SceneObject> _effectList;
  OnCloseWindow onCloseFunc_;
  static std::map<std::string, std::string> s_windowList;
};
