// A running client shell for the widget tests: a test host with a 1280 x 720 screen, the
// registry root, a main controller with "GlobalUI" under a canvas and a global window
// manager, a scene controller with its window manager under another canvas, an event system,
// and a package folder holding the built-in overlay templates plus the test's own windows.
// Input goes through the frame loop: touches on named objects and the Escape key.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/LanguageManager.h"
#include "engine/core/Transform.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "framework/CancelManager.h"
#include "framework/ControllerBase.h"
#include "framework/EventSystem.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"
#include "framework/testing/FakeMainController.h"
#include "ui/IActivityGameManager.h"
#include "ui/RedDotManager.h"
#include "ui/ScreenInfo.h"
#include "ui/UiSound.h"
#include "ui/WidgetRegistration.h"
#include "ui/WindowManager.h"

namespace widgets {

using Log = std::vector<std::string>;

// The main controller with a global window manager, as the start-up layer makes it.
class TestMainController : public ZvLib::testing::FakeMainController {
 public:
  IWindowManager* globalWindowMgr() override {
    if (!global_) global_.Reset(WindowManager::CreateGlobalManager(GlobalUITrans()));
    return global_.get();
  }

 private:
  engine::Ref<WindowManager> global_;
};

class TestController : public ZvLib::ControllerBase<TestController> {};

// A window that writes its hooks into the fixture's log.
class LoggingWindow : public WindowBase {
 public:
  static constexpr const char* kName = "LoggingWindow";
  static inline Log* log = nullptr;

  void OnSetKey() override { Write("key"); }
  void onShow() override { Write("show"); }
  void onHide() override { Write("hide"); }
  void onClose() override {
    Write("close");
    WindowBase::onClose();
  }

 private:
  void Write(const char* what) {
    if (log && !key().empty()) log->push_back(key() + ":" + what);
  }
};

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() {
    char tmpl[] = "/tmp/fish-widgets-XXXXXX";
    dir_ = mkdtemp(tmpl);
    previousPackage_ = engine::Paths::PackageDir();
    for (const char* path :
         {"UIPanel/MessageNotify.tpl.json", "UIPanel/WaitWindow.tpl.json", "UIItem/TipsItem.tpl.json",
          "UIItem/TipsItemCustom.tpl.json", "UIItem/RedDot.tpl.json",
          // the pictures the box, the busy plate and the red dot are drawn with
          "Atlas/Hall/Hall.atlas.json", "Atlas/Hall/Hall.png", "Atlas/Common/Common2.atlas.json",
          "Atlas/Common/Common2.png"})
      CopyAsset(path);
    engine::Paths::SetPackageDir(dir_);
    engine::Resources::ClearCache();
    // The language texts load lazily from the package in use; a test before this one may have
    // loaded another package's.
    ZvLib::LanguageManager::Instance()->Clear();
    engine::Screen::SetResolution(1280, 720);
    engine::RegisterUiComponents();
    ZvLib::RegisterPoolComponents();
    ZvLib::RegisterWidgetComponents();
    engine::ComponentRegistry::Instance().Register<LoggingWindow>("LoggingWindow", nullptr, nullptr);
    LoggingWindow::log = &log_;
    ScreenInfo::Instance()->setFullWidth(1280);
    ScreenInfo::Instance()->setFullHeight(720);
  }

  void SetUp() override {
    ZvLib::testing::FakeMainController::ResetForTests();
    engine::SceneObject* main = MakeCanvas("MainController");
    main_ = main->AddComponent<TestMainController>();
    Stretch(main_->GlobalUITrans()->gameObject());
    managers_ = engine::SceneObject::Create("GlobalManagers", main);
    ZvLib::Manager::Instance()->MgrList()->Init(managers_);
    ZvLib::CancelManager::Instance();
    ZvLib::RedDotManager::Instance()->Clear();
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    sceneCanvas_ = MakeCanvas("SceneCanvas");
    engine::SceneObject* ctrl = Stretch(engine::SceneObject::Create("Controller", sceneCanvas_));
    engine::SceneObject* windows = Stretch(engine::SceneObject::Create("Windows", ctrl));
    engine::SceneObject* mgr = Stretch(engine::SceneObject::Create("WindowMgr", windows));
    sceneMgr_ = mgr->AddComponent<WindowManager>();
    ctrl->AddComponent<TestController>();
    WriteWindow("UIPanel/WinA");
    WriteWindow("UIPanel/WinB");
    WriteWindow("UIPanel/WinC");
    WindowManager::RegistWindow("A", "UIPanel/WinA");
    WindowManager::RegistWindow("B", "UIPanel/WinB");
    WindowManager::RegistWindow("C", "UIPanel/WinC");
  }

  void TearDown() override {
    WindowManager::ClearRegistryForTests();
    ZvLib::IActivityGameManager::SetSource(nullptr);
    ZvLib::UiSound::SetPlayer(nullptr);
    ZvLib::RedDotManager::SetRequestSender({});
    LoggingWindow::log = nullptr;
  }

  ~WidgetTest() override {
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    engine::Screen::Reset();
    engine::Paths::SetPackageDir(previousPackage_);
    engine::Resources::ClearCache();
    ZvLib::LanguageManager::Instance()->Clear();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void Write(const std::string& relative, const std::string& content) {
    std::filesystem::path p = std::filesystem::path(dir_) / "assets" / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  void CopyAsset(const std::string& relative) {
    std::filesystem::path to = std::filesystem::path(dir_) / "assets" / relative;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(FISH_ASSETS_DIR) / relative, to,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // A full-screen window: a mask, a "window" part with a close button and an action button.
  void WriteWindow(const std::string& path) {
    std::string name = path.substr(path.find('/') + 1);
    Write(path + ".tpl.json", R"({"format": "template/1", "root": {"name": ")" + name + R"(", "layer": "UI",
      "rect": {"sizeDelta": [1280, 720]}, "components": [{"type": "LoggingWindow"}],
      "children": [
        {"name": "mask", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Image", "color": "#00000080"}]},
        {"name": "window", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [
          {"name": "btnClose", "rect": {"anchoredPosition": [560, 300], "sizeDelta": [80, 80]},
           "components": [{"type": "Image"}, {"type": "ZvButton"}]},
          {"name": "btnAction", "rect": {"anchoredPosition": [-450, 0], "sizeDelta": [200, 80]},
           "components": [{"type": "Image"}, {"type": "ZvButton"}]}]}]}})");
  }

  engine::SceneObject* MakeCanvas(const std::string& name) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->AddComponent<engine::ui::RectTransform>();
    o->AddComponent<engine::ui::Canvas>();
    o->AddComponent<engine::ui::CanvasScaler>();
    return o;
  }
  static engine::SceneObject* Stretch(engine::SceneObject* o) {
    auto* rt = engine::ui::RectTransform::Ensure(o);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    return o;
  }

  // The screen point at the centre of an object's rectangle.
  static engine::Vector2 CentreOf(engine::SceneObject* o) {
    engine::ui::Canvas::ForceUpdateCanvases();
    auto* rt = o->GetComponent<engine::ui::RectTransform>();
    rt->SyncChain();
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  // A finger down and up on the object, one frame each, as a user taps it.
  void Tap(engine::SceneObject* o) {
    ASSERT_TRUE(o);
    engine::Vector2 p = CentreOf(o);
    host_.input().BeginTouch(0, p);
    host_.Step();
    host_.input().EndTouch(0, p);
    host_.Step();
  }
  void Tap(const engine::Ref<WindowBase>& w, const std::string& path) {
    ASSERT_TRUE(w);
    Tap(w->gameObject()->FindChild(path));
  }
  void Escape() {
    host_.input().TapKey(engine::KeyCode::Escape);
    host_.Step();
  }
  static bool Shown(engine::SceneObject* o) { return o && o->activeInHierarchy(); }

  std::string dir_;
  std::string previousPackage_;
  Log log_;
  engine::testing::TestHost host_;
  TestMainController* main_ = nullptr;
  engine::SceneObject* managers_ = nullptr;
  engine::SceneObject* sceneCanvas_ = nullptr;
  WindowManager* sceneMgr_ = nullptr;
};

}  // namespace widgets
