// The game scene of the sample world in a real window (software renderer, frames captured):
// the host on a manual clock, registrations, and a pixel comparison of two frames.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../sdl/CapturingWindow.h"
#include "../sdl/FramePixels.h"
#include "../sdl/XvfbDisplay.h"
#include "app/startup/StartupRun.h"
#include "config/LanguageManager.h"
#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRegistration.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"
#include "game/scene/GameSceneRegistration.h"
#include "ui/ScreenInfo.h"

namespace gamewindow {

using namespace engine;

// A language the client ships, as a case of a window test.
struct Language {
  std::int32_t type;
  const char* name;
  friend void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }
};
inline auto ShippedLanguages() {
  return ::testing::Values(Language{ZvLib::LanguageTypeDefine::LAN_zh_cn, "zh_cn"},
                           Language{ZvLib::LanguageTypeDefine::LAN_en_us, "en_us"});
}
inline std::string LanguageName(const ::testing::TestParamInfo<Language>& info) { return info.param.name; }

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (sdltest::XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    Screen::Reset();
    RegisterRenderComponents();
    // The game scene draws its effect layers and notices as UI.
    RegisterUiComponents();
    engine::RegisterPhysicsComponents();
    ZvLib::RegisterPoolComponents();
    RegisterGameComponents();
    // The game scene's template also holds the hall's broadcast bar on a toolkit canvas.
    ZvLib::RegisterAllComponents();
    Paths::SetPackageDir(FISH_SOURCE_DIR);
    Resources::ClearCache();
    ZvDict::DictManager::Instance()->Clear();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
  }
  void TearDown() override {
    ZvData::DataGame::Instance()->Clear();
    ZvData::DataUser::Instance()->uin(0);
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    ZvDict::DictManager::Instance()->Clear();
    Screen::Reset();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock_->Advance(1.0 / 30);
      host_->Step();
    }
  }
  // Pixels whose colour differs clearly between two frames.
  static int Changed(const Picture& a, const Picture& b) {
    return sdltest::ChangedIn(a, b, {0, 0, a.width, a.height});
  }

  // Opens the window of this size (frames captured) and the host on a manual clock. False when
  // it did not open (a failure) or the window system would not give that size (the test is
  // skipped): a test that asks for another size than the design screen's returns on false.
  bool Open(int width = Screen::kDefaultWidth, int height = Screen::kDefaultHeight) {
    std::string why;
    host_ = sdltest::OpenCapturingHost(clock_, window_, &why, width, height);
    if (!host_) {
      ADD_FAILURE() << why;
      return false;
    }
    if (std::string wrong = sdltest::WrongSize(*window_, width, height); !wrong.empty()) {
      host_.reset();
      window_ = nullptr;
      [&] { GTEST_SKIP() << wrong; }();
      return false;
    }
    return true;
  }

  // The game scene's template made in the language of this type, with the global managers, and
  // three frames drawn.
  void MakeTheGameSceneIn(std::int32_t languageType) {
    ZvLib::Manager::Instance()->MgrList()->Init(SceneObject::Create("GlobalManagers"));
    ZvLib::ILanguageManager* languages = ZvLib::LanguageManager::Instance();
    ASSERT_NE(languages->GetLanguageItemByType(languageType), nullptr);
    languages->SwitchLanguage(languages->GetLanguageItemByType(languageType));
    ZvData::DataGame::Instance()->Clear();
    auto tpl = Resources::LoadTemplate("Scenes/Game");
    ASSERT_TRUE(tpl);
    std::vector<std::string> errors;
    ASSERT_TRUE(Instantiate(*tpl, nullptr, &errors));
    Step(3);
  }

  std::unique_ptr<Host> host_;
  ManualClock* clock_ = nullptr;
  SdlBackend* window_ = nullptr;
};

}  // namespace gamewindow
