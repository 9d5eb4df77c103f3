/*
 * Keeps the open windows as a stack in _winCache, whose back is the top window. CreateWindowBase
 * raises the window that already has the key or clones a template, and AddWinToCache applies the
 * mode to the old top before it pushes the new one. Closing runs from onClose to CloseWindow,
 * which destroys the window, reports it and shows the one below again. Sub-windows hang under
 * their parent outside the stack and pause its particle effects while shown. Entries turn null
 * when their window is destroyed elsewhere, so they are tested before use.
 */
#include "ui/WindowManager.h"

#include <algorithm>

#include "engine/core/Host.h"
#include "engine/ui/RectTransform.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/IMainController.h"
#include "resources/ResourceManager.h"
#include "ui/OverlayTools.h"
#include "ui/ScreenInfo.h"
#include "ui/UITools.h"
#include "ui/ZvButton.h"

using ZvLib::Extension;

// Template paths by window name, shared by every manager, so a name registered once can be opened
// from the scene and the global manager.
std::map<std::string, std::string> WindowManager::s_windowList;

namespace {
// The root counts as being under itself, so effects on the sub-window's own object are recognised
// too. A null start gives false.
bool IsUnder(const engine::Transform* t, const engine::Transform* root) {
  for (; t; t = t->parent())
    if (t == root) return true;
  return false;
}
}  // namespace

// ---- WindowBase ----

int WindowBase::id() const { return transform() ? transform()->GetInstanceID() : 0; }

void WindowBase::SetWindowMgr(WindowManager* mgr) { _mgrRoot.Reset(mgr); }

// The key is stored before OnSetKey runs, so the hook can already read it.
void WindowBase::SetKey(std::string key) {
  _key = std::move(key);
  OnSetKey();
}

void WindowBase::onAwake() {
  ZvBehaviour::onAwake();
  RegisterEscape();
  _bgMask.Reset(Extension::FindChild<engine::ui::Image>(_transform(), "mask"));
  _window.Reset(Extension::FindChildObj(_transform(), "window"));
  // The close button may sit directly under the root or inside "window"; the root is tried first.
  ZvButton* close = Extension::FindChild<ZvButton>(_transform(), "btnClose");
  if (!close) close = Extension::FindChild<ZvButton>(_transform(), "window/btnClose");
  _btnClose.Reset(close);
  if (close) {
    // The handler holds a reference that turns null with the window, so a click that arrives after
    // its destruction does nothing.
    engine::Ref<WindowBase> self(this);
    close->SetOnClickFunc([self] {
      if (WindowBase* w = self.get()) w->clickClose();
    });
  }
  // A window starts hidden and waits for show. Since this goes through hide, onHide runs once
  // before the first onShow.
  hide();
  OverlayTools::SizeToScreen(this);
  Register(Event_UI::NotifySizeChange, ZvLib::OnEventFunc::Of<&WindowBase::OnNotifySizeChange>(this));
}

void WindowBase::onDestroy() {
  ZvBehaviour::onDestroy();
  RemoveEscape();
}

void WindowBase::RegisterEscape() { OverlayTools::RegisterEscape(_cancelItem, this, &WindowBase::OnEscape); }

void WindowBase::RemoveEscape() { OverlayTools::RemoveEscape(_cancelItem); }

void WindowBase::OnNotifySizeChange(int32_t, const std::any&) { OverlayTools::SizeToScreen(this); }

// Both choices are stored as well as applied, and hide leaves them alone, so the last choice
// outlives a hide. The parent is told last, after onShow, and only a sub-window has one.
void WindowBase::show(bool initClose, bool initMask) {
  _showClose = initClose;
  _showMask = initMask;
  if (auto* m = _bgMask.get()) m->gameObject()->SetActive(initMask);
  if (auto* c = _btnClose.get()) c->gameObject()->SetActive(initClose);
  if (auto* w = _window.get()) w->SetActive(true);
  onShow();
  if (WindowBase* parent = _parentWindow.get()) parent->SubWindowShow(this);
}

void WindowBase::hide() {
  if (auto* m = _bgMask.get()) m->gameObject()->SetActive(false);
  if (auto* c = _btnClose.get()) c->gameObject()->SetActive(false);
  if (auto* w = _window.get()) w->SetActive(false);
  onHide();
}

void WindowBase::onClose() {
  if (!engine::Application::isQuitting()) RemoveEscape();
  // AddSubWindow gives a sub-window a parent but no manager, so its close must go through the
  // parent, which also resumes the effects it paused.
  if (_isSubwindow) {
    if (WindowBase* parent = _parentWindow.get()) {
      parent->SubWindowClose(this);
    } else {
      // An orphaned sub-window still goes away.
      engine::Destroy(gameObject());
    }
    return;
  }
  if (WindowManager* mgr = _mgrRoot.get()) mgr->CloseWindow(this);
}

void WindowBase::OnEscape() {
  if (_canCancel) clickClose();
}

WindowBase* WindowBase::AddSubWindow(const std::string& path, std::any param) {
  if (path.empty()) return nullptr;
  // A window has one sub-window at a time. The old holder is destroyed at once, so two children
  // named "subWindow" never stand side by side.
  if (engine::SceneObject* old = _subWindow.get()) engine::DestroyImmediate(old);
  engine::SceneObject* holder = UITools::AddChild(_transform(), "subWindow");
  if (!holder) return nullptr;
  holder->transform()->SetAsLastSibling();
  _subWindow.Reset(holder);
  engine::SceneObject* clone = ZvLib::ResourceManager::Instance()->getResourceClone(path);
  if (!clone) return nullptr;
  auto* sub = clone->GetComponent<WindowBase>();
  if (!sub) {
    // A template without a window would otherwise stay in the scene for good.
    engine::Destroy(clone);
    return nullptr;
  }
  UITools::AddChild(holder->transform(), clone->transform(), true);
  // The parent link is set before SetData, so if that call shows the window, the parent already
  // learns of it and pauses its effects.
  sub->_isSubwindow = true;
  sub->_parentWindow.Reset(this);
  sub->SetData(std::move(param));
  return sub;
}

WindowBase* WindowBase::AddSubWindow(const std::string& name, const std::string& path, std::any param) {
  if (name.empty()) return nullptr;
  WindowBase* sub = AddSubWindow(path, std::move(param));
  if (!sub) return nullptr;
  // The key comes last, so OnSetKey finds the data and the parent in place.
  sub->SetKey(name);
  return sub;
}

void WindowBase::SubWindowShow(WindowBase* subWindow) {
  // The effects are gathered once, at the first show, and the list is reused later. An empty list
  // still counts as gathered, so a window without effects is not searched again.
  if (!_particleList) {
    _particleList.emplace();
    engine::SceneObject* own = subWindow ? subWindow->gameObject() : nullptr;
    for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
      // The sub-window's own effects play on top of it; only what it covers is paused.
      if (own && IsUnder(ps->transform(), own->transform())) continue;
      _particleList->emplace_back(ps);
    }
  }
  for (auto& ref : *_particleList) {
    if (engine::ParticleSystem* ps = ref.get()) {
      ps->Stop();
      ps->gameObject()->SetActive(false);
    }
  }
}

void WindowBase::SubWindowClose(WindowBase* subWindow) {
  if (!subWindow) return;
  if (_particleList) {
    for (auto& ref : *_particleList) {
      if (engine::ParticleSystem* ps = ref.get()) {
        ps->gameObject()->SetActive(true);
        // A system that plays on activation is already playing; it is not started twice.
        if (!ps->isEmitting()) ps->Play();
      }
    }
  }
  // A sub-window is not in the manager's stack, so CloseWindow removes no live entry for it. It
  // destroys the sub-window, reports its key and shows the top window again.
  WindowManager* mgr = _mgrRoot.get();
  if (mgr) {
    mgr->CloseWindow(subWindow);
  } else {
    // Without a manager the sub-window is still destroyed (it would otherwise stay shown).
    engine::Destroy(subWindow->gameObject());
  }
}

// ---- WindowManager ----

void WindowManager::onAwake() {
  ZvBehaviour::onAwake();
  engine::SceneObject* list = Extension::FindChildObj(_transform(), "windowList");
  if (!list) {
    list = Extension::AddChild(_transform(), "windowList");
    // Anchors at opposite corners with a zero size delta make the list fill its parent, whatever
    // the screen size.
    auto* rt = engine::ui::RectTransform::Ensure(list);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
  }
  _windowListTrans.Reset(list->transform());
}

// Made on first use, and made again if the object has been destroyed since. It is placed last
// among the siblings at that moment.
engine::Transform* WindowManager::effectList() {
  if (!_effectList) {
    engine::SceneObject* e = UITools::AddChild(_transform(), "effectList");
    if (e) e->transform()->SetAsLastSibling();
    _effectList.Reset(e);
  }
  engine::SceneObject* e = _effectList.get();
  return e ? e->transform() : nullptr;
}

// Live windows from bottom to top; destroyed ones are left out but their entries stay in the
// stack.
std::vector<WindowBase*> WindowManager::windows() const {
  std::vector<WindowBase*> out;
  for (auto& w : _winCache)
    if (WindowBase* p = w.get()) out.push_back(p);
  return out;
}

WindowBase* WindowManager::GetWindow(const std::string& key) const {
  for (auto& w : _winCache)
    if (WindowBase* p = w.get(); p && p->key() == key) return p;
  return nullptr;
}

WindowBase* WindowManager::CreateWindowBase(const std::string& name, const std::string& path,
                                            CreateWinMode mode, std::any param) {
  if (name.empty()) return nullptr;
  if (WindowBase* open = GetWindow(name)) {
    // Must be read before the entry is erased below, as afterwards the back is another window.
    bool wasTop = !_winCache.empty() && _winCache.back().get() == open;
    open->SetData(std::move(param));
    open->transform()->SetAsLastSibling();
    int id = open->id();
    auto it =
        std::find_if(_winCache.begin(), _winCache.end(), [id](auto& w) { return w.get() && w->id() == id; });
    // The old entry goes before the window is added again, so it appears once and the mode cannot
    // hit it. With A, B, C open, asking for A with HideCurWin leaves B, C, hides C and ends as B,
    // C, A.
    if (it != _winCache.end()) _winCache.erase(it);
    // The window that was already on top stays; the mode acts on nothing (it would otherwise
    // close or hide the window below it).
    if (wasTop) {
      _curWindow.Reset(open);
      _winCache.emplace_back(open);
    } else {
      AddWinToCache(open, mode);
      // Back on top: the back key must reach it first.
      open->RegisterEscape();
    }
    return open;
  }
  // A given path wins over the registered one; a name without either yields null.
  std::string usePath = path.empty() ? GetWindowPath(name) : path;
  if (usePath.empty()) return nullptr;
  engine::SceneObject* clone = ZvLib::ResourceManager::Instance()->getResourceClone(usePath);
  if (!clone) return nullptr;
  auto* window = clone->GetComponent<WindowBase>();
  if (!window) {
    engine::Destroy(clone);
    return nullptr;
  }
  // Data and manager are set before the key, so OnSetKey can use both. Nothing on this path calls
  // show itself.
  window->SetData(std::move(param));
  window->SetWindowMgr(this);
  window->SetKey(name);
  if (engine::Transform* list = _windowListTrans.get()) UITools::AddChild(list, clone->transform(), true);
  clone->transform()->SetAsLastSibling();
  AddWinToCache(window, mode);
  return window;
}

WindowBase* WindowManager::CreateSubWindowBase(const std::string& name, const std::string& path,
                                               std::any param) {
  if (name.empty()) return nullptr;
  // The sub-window goes to whichever window is current, and replaces the sub-window that one
  // already has.
  WindowBase* top = CurWindow();
  if (!top) return nullptr;
  std::string usePath = path.empty() ? GetWindowPath(name) : path;
  return top->AddSubWindow(name, usePath, std::move(param));
}

WindowBase* WindowManager::CreateSubWindowOfClass(const std::string& className, std::any param) {
  WindowBase* top = CurWindow();
  if (!top) return nullptr;
  // No key is set on this path. An unregistered class gives an empty path, which AddSubWindow
  // answers with null.
  return top->AddSubWindow(GetWindowPath(className), std::move(param));
}

void WindowManager::AddWinToCache(WindowBase* window, CreateWinMode mode) {
  if (!window) return;
  if (!_winCache.empty()) {
    WindowBase* last = _winCache.back().get();
    // If the top entry's window was destroyed elsewhere, the mode is not applied to anything and
    // the new window is simply added.
    if (last && last != window) {
      switch (mode) {
        case CreateWinMode::CloseAllWin:
          CloseAllWindow();
          break;
        case CreateWinMode::CloseCurWin:
          // The close shows the window below again before the new one is pushed: with A and B
          // open, adding C closes B, shows A again and leaves A, C.
          last->onClose();
          break;
        case CreateWinMode::HideCurWin:
          last->hide();
          break;
        case CreateWinMode::KeepCurWin:
          break;
      }
    }
  }
  // Set after the switch, because closing windows resets or changes the current window.
  _curWindow.Reset(window);
  _winCache.emplace_back(window);
}

void WindowManager::CloseWindow(WindowBase* window) {
  if (!window) return;
  int id = window->id();
  auto it =
      std::find_if(_winCache.begin(), _winCache.end(), [id](auto& w) { return w.get() && w->id() == id; });
  if (it != _winCache.end()) _winCache.erase(it);
  // Entries of windows destroyed elsewhere go too.
  _winCache.erase(std::remove_if(_winCache.begin(), _winCache.end(), [](auto& w) { return !w; }),
                  _winCache.end());
  _curWindow.Reset();
  // The key is copied before the destruction, so the listeners' argument does not depend on the
  // window.
  std::string closedKey = window->key();
  engine::Destroy(window->gameObject());
  WindowBase* top = _winCache.empty() ? nullptr : _winCache.back().get();
  onCloseFunc_.Invoke(closedKey, top ? top->key() : std::string());
  // Read again because a listener may have opened or closed windows during the call, and the
  // earlier pointer may no longer be the top.
  top = _winCache.empty() ? nullptr : _winCache.back().get();
  if (top) {
    _curWindow.Reset(top);
    top->reShow();
  }
}

void WindowManager::CloseAllWindow() {
  // The stack is emptied before anything is destroyed, so code that runs during the destruction
  // sees no open windows. The windows go without onClose, and the close listeners are not called.
  auto list = _winCache;
  _winCache.clear();
  _curWindow.Reset();
  for (auto& w : list)
    if (WindowBase* p = w.get()) engine::DestroyImmediate(p->gameObject());
}

void WindowManager::RegistWindow(const std::string& name, const std::string& path) {
  if (name.empty() || path.empty()) return;
  // Registering a name again replaces its path.
  s_windowList[name] = path;
}

std::string WindowManager::GetWindowPath(const std::string& name) {
  auto it = s_windowList.find(name);
  return it == s_windowList.end() ? std::string() : it->second;
}

void WindowManager::ClearRegistryForTests() { s_windowList.clear(); }

// The manager through its interface; one whose object was destroyed counts as none.
static IWindowManager* Live(IWindowManager* m) { return Extension::IsNullOrDestroyed(m) ? nullptr : m; }

// Both the controller and its manager are tested, since either can be gone while the scene
// changes.
IWindowManager* WindowManager::SceneMgr() {
  IMainController* main = IMainController::Get();
  return Extension::IsNullOrDestroyed(main) ? nullptr : Live(main->windowMgr());
}

IWindowManager* WindowManager::GlobalMgr() {
  IMainController* main = IMainController::Get();
  return Extension::IsNullOrDestroyed(main) ? nullptr : Live(main->globalWindowMgr());
}

WindowManager* WindowManager::CreateGlobalManager(engine::Transform* globalUI) {
  if (Extension::IsNullOrDestroyed(globalUI)) return nullptr;
  engine::SceneObject* o = UITools::AddChild(globalUI, "GlobalWindowManger");
  if (!o) return nullptr;
  auto* rt = engine::ui::RectTransform::Ensure(o);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  // First among the siblings, so the other children of the global UI come after it.
  o->transform()->SetAsFirstSibling();
  return o->AddComponent<WindowManager>();
}

// Reaches only the scene's manager; windows of the global one stay open.
void WindowManager::ClearCacheWindows() {
  if (IWindowManager* m = SceneMgr()) m->CloseAllWindow();
}

WindowBase* WindowManager::GetCurWindow() {
  IWindowManager* m = SceneMgr();
  return m ? m->CurWindow() : nullptr;
}

WindowBase* WindowManager::GetGlobalCurWindow() {
  IWindowManager* m = GlobalMgr();
  return m ? m->CurWindow() : nullptr;
}
