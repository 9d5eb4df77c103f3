// The hall as its tests set it up: the checkout as the package with every component type
// registered at the design screen size, the global managers with a stand-in main controller and
// the hall's services, and the hall scene made from its template.
#pragma once

#include <string>
#include <vector>

#include "app/hall/HallWiring.h"
#include "app/startup/StartupRun.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/Screen.h"
#include "framework/Manager.h"
#include "framework/testing/FakeMainController.h"
#include "ui/ScreenInfo.h"
#include "ui/WindowManager.h"

namespace fishtest {

inline void UseCheckoutPackage() {
  ZvLib::RegisterAllComponents();
  engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
  engine::Resources::ClearCache();
  ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
  ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
}

inline void InstallHallManagers() {
  ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers"));
  ZvLib::testing::FakeMainController::ResetForTests();
  engine::SceneObject::Create("Main")->AddComponent<ZvLib::testing::FakeMainController>();
  ZvLib::InstallHallServices();
}

// The hall scene from "Scenes/Hall"; false (with the template's errors) when it cannot be made.
inline bool InstantiateHall(std::vector<std::string>& errors) {
  auto tpl = engine::Resources::LoadTemplate("Scenes/Hall");
  return tpl && engine::Instantiate(*tpl, nullptr, &errors);
}

// Forgets the registered windows and the managers and resets the screen.
inline void ReleaseHall() {
  WindowManager::ClearRegistryForTests();
  ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
  engine::Screen::Reset();
}

}  // namespace fishtest
