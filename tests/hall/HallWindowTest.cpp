// The hall in a real window: the room list filled from a room-list answer, then the account
// window and the settings window opened over it. Each frame is written as a PNG next to the
// test program for a look; each window must change the picture where it is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../sdl/CapturingWindow.h"
#include "../sdl/XvfbDisplay.h"
#include "app/hall/AccountWindows.h"
#include "app/hall/HallController.h"
#include "app/hall/HallWiring.h"
#include "app/hall/SettingWindow.h"
#include "app/startup/StartupRun.h"
#include "data/DataRoomList.h"
#include "data/DataUser.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/Manager.h"
#include "framework/testing/FakeMainController.h"
#include "handlers/LoginEnums.h"
#include "protocol/Messages.h"
#include "ui/ScreenInfo.h"
#include "ui/WindowManager.h"

namespace {

using namespace engine;

class HallWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (sdltest::XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    ZvLib::RegisterAllComponents();
    Paths::SetPackageDir(FISH_SOURCE_DIR);
    Resources::ClearCache();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
  }
  void TearDown() override {
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    Screen::Reset();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock_->Advance(1.0 / 30);
      host_->Step();
    }
  }
  // Pixels inside the centre box (w x h) whose colour differs clearly between two frames.
  static int ChangedInCentre(const Picture& a, const Picture& b, int w, int h) {
    int n = 0;
    for (int y = (a.height - h) / 2; y < (a.height + h) / 2; ++y)
      for (int x = (a.width - w) / 2; x < (a.width + w) / 2; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
        int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
        if (d > 60) ++n;
      }
    return n;
  }

  std::unique_ptr<Host> host_;
  ManualClock* clock_ = nullptr;
  SdlBackend* window_ = nullptr;
};

TEST_F(HallWindow, TheHallShowsItsRoomsAndOpensTheAccountAndSettingsWindows) {
  std::string why;
  host_ = sdltest::OpenCapturingHost(clock_, window_, &why);
  ASSERT_TRUE(host_) << why;
  ZvLib::Manager::Instance()->MgrList()->Init(SceneObject::Create("GlobalManagers"));
  ZvLib::testing::FakeMainController::ResetForTests();
  SceneObject::Create("Main")->AddComponent<ZvLib::testing::FakeMainController>();
  ZvLib::InstallHallServices();
  WindowManager::RegistWindow("AccountWindow", "UIPanel/AccountWindow");
  WindowManager::RegistWindow("SettingWindow", "UIPanel/SettingWindow");

  ZvData::DataUser* user = ZvData::DataUser::Instance();
  user->uin(4242);
  user->nick("Tester");
  user->coin(1234567);
  ZvData::DataRoomList* rooms = ZvData::DataRoomList::Instance();
  rooms->Clear();
  const std::int64_t limits[4][2] = {{0, 50000}, {10000, 1000000}, {100000, 0}, {1000000, 0}};
  for (std::uint32_t i = 0; i < 4; ++i) {
    FishStructs::RoomListData room;
    room.room_id = 16781313 + i;
    room.mincoin = static_cast<std::uint32_t>(limits[i][0]);
    room.maxchage_count = static_cast<std::uint32_t>(limits[i][1]);
    rooms->addRoom(room);
  }

  std::vector<std::string> errors;
  auto tpl = Resources::LoadTemplate("Scenes/Hall");
  ASSERT_TRUE(tpl);
  ASSERT_TRUE(Instantiate(*tpl, nullptr, &errors));
  EXPECT_TRUE(errors.empty()) << errors.front();
  Step(2);
  ASSERT_TRUE(HallController::IsInHall());
  ZvLib::EventSystem::SendEvent(Event_Hall::recvRoomList);
  Step(3);
  SceneObject* list = SceneObject::Find("RoomList");
  ASSERT_NE(list, nullptr);
  for (int i = 1; i <= 4; ++i)
    EXPECT_TRUE(
        ZvLib::Extension::FindChildObj(list->transform(), "RoomItem" + std::to_string(i))->activeSelf());
  const std::string dir = std::filesystem::current_path().string();
  auto hall = window_->lastFrame();
  ASSERT_TRUE(hall);
  window_->SaveLastFrame(dir + "/hall.png");

  ASSERT_NE(WindowManager::AddWindow<AccountWindow>(CreateWinMode::CloseCurWin), nullptr);
  Step(3);
  auto account = window_->lastFrame();
  window_->SaveLastFrame(dir + "/hall_account.png");
  EXPECT_GT(ChangedInCentre(*hall, *account, 600, 300), 20000);
  auto* id = ZvLib::Extension::FindChild<engine::ui::Text>(SceneObject::Find("AccountWindow")->transform(),
                                                           "window/UserInfo/grpInfo/ID/content");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->text(), "4242");

  ASSERT_NE(WindowManager::AddWindow<SettingWindow>(CreateWinMode::CloseCurWin), nullptr);
  Step(3);
  auto settings = window_->lastFrame();
  window_->SaveLastFrame(dir + "/hall_settings.png");
  EXPECT_GT(ChangedInCentre(*account, *settings, 600, 300), 5000);
  EXPECT_EQ(SceneObject::Find("AccountWindow"), nullptr);
}

}  // namespace
