// The hall in a real window: the room list filled from a room-list answer, then the account
// window and the settings window opened over it. Each frame is written as a PNG next to the
// test program for a look; each window must change the picture where it is drawn, and a known
// child of each must show on the screen where it lies: a room card's picture, the ID text, the
// music slider's fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "HallWindowFixture.h"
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
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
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

class HallWindow : public halltest::HallWindowFixture {
 protected:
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

  // Share of the node's upper `share` of its box that shows the atlas sprite as drawn at its own
  // size (the node must be as large as the sprite).
  static double MatchesSprite(const Picture& frame, SceneObject* node, const char* atlas, const char* name,
                              float share) {
    auto sprite = Resources::FindAtlasSprite(atlas, name);
    if (!node || !sprite || !sprite->texture || !sprite->texture->picture) return 0;
    const Picture& pic = *sprite->texture->picture;
    const int left = static_cast<int>(sprite->rect.xMin()),
              top = pic.height - static_cast<int>(sprite->rect.yMax());
    Box box = ScreenBox(node, frame.height);
    if (box.x1 - box.x0 != static_cast<int>(sprite->rect.width)) return 0;
    box.y1 = box.y0 + static_cast<int>((box.y1 - box.y0) * share);
    return Matching(frame, box, [&](int x, int y) {
      const std::uint8_t* p = &pic.rgba[(static_cast<std::size_t>(top + y) * pic.width + left + x) * 4];
      return std::array<int, 3>{p[0], p[1], p[2]};
    });
  }
};

TEST_F(HallWindow, TheHallShowsItsRoomsAndOpensTheAccountAndSettingsWindows) {
  std::string why;
  ASSERT_TRUE(OpenHallHost(why)) << why;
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
  // The first room card shows its picture from the hall atlas; the upper half holds the stars
  // and the fish, without the texts laid over the plates.
  EXPECT_GT(MatchesSprite(*hall, Child("RoomList", "RoomItem1/back"), "Atlas/Hall/Hall", "room1", 0.5f), 0.9);

  ASSERT_NE(WindowManager::AddWindow<AccountWindow>(CreateWinMode::CloseCurWin), nullptr);
  Step(3);
  auto account = window_->lastFrame();
  window_->SaveLastFrame(dir + "/hall_account.png");
  EXPECT_GT(ChangedInCentre(*hall, *account, 600, 300), 20000);
  auto* id = ZvLib::Extension::FindChild<engine::ui::Text>(SceneObject::Find("AccountWindow")->transform(),
                                                           "window/UserInfo/grpInfo/ID/content");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->text(), "4242");
  // The ID's white glyphs show where the text lies (left-aligned, as wide as it measures).
  Box idBox = ScreenBox(id->gameObject(), account->height);
  idBox.x1 = idBox.x0 + static_cast<int>(id->preferredWidth());
  // The box is dark blue around the glyphs: without the text no point there is white.
  EXPECT_GT(Matching(*account, idBox, [](int, int) { return std::array<int, 3>{255, 255, 255}; }), 0.01);

  ASSERT_NE(WindowManager::AddWindow<SettingWindow>(CreateWinMode::CloseCurWin), nullptr);
  Step(3);
  auto settings = window_->lastFrame();
  window_->SaveLastFrame(dir + "/hall_settings.png");
  EXPECT_GT(ChangedInCentre(*account, *settings, 600, 300), 5000);
  EXPECT_EQ(SceneObject::Find("AccountWindow"), nullptr);
  // The music slider's fill shows the fill picture's blue.
  SceneObject* fill = Child("SettingWindow", "window/VolumePanel/BgmVolume/Slider/Fill");
  ASSERT_NE(fill, nullptr);
  EXPECT_GT(Matching(*settings, ScreenBox(fill, settings->height),
                     [](int, int) {
                       return std::array<int, 3>{70, 200, 255};
                     }),
            0.8);
  EXPECT_NE(Child("SettingWindow", "window/JoyStickPanel/BtnConfirm"), nullptr);
}

// The built-in head choice shows the six pictures with the current one ticked; the agreement
// shows its first page.
TEST_F(HallWindow, TheHeadChoiceShowsThePicturesAndTheAgreementItsFirstPage) {
  std::string why;
  ASSERT_TRUE(OpenHallHost(why)) << why;
  WindowManager::RegistWindow("SystemHeadSelectWindow", "UIPanel/SystemHeadSelectPanel");
  WindowManager::RegistWindow("AgreementWindow", "UIPanel/AgreementWindow");
  ZvData::DataUser::Instance()->pic("头像2");
  auto tpl = Resources::LoadTemplate("Scenes/Hall");
  ASSERT_TRUE(tpl && Instantiate(*tpl, nullptr, nullptr));
  Step(2);
  const std::string dir = std::filesystem::current_path().string();

  ASSERT_NE(WindowManager::AddWindow<WindowBase>("SystemHeadSelectWindow", "", CreateWinMode::CloseCurWin),
            nullptr);
  Step(3);
  auto heads = window_->lastFrame();
  ASSERT_TRUE(heads);
  window_->SaveLastFrame(dir + "/hall_heads.png");
  SceneObject* head5 = Child("SystemHeadSelectWindow", "window/headGroud/head5");
  SceneObject* tick2 = Child("SystemHeadSelectWindow", "window/headGroud/head2/Checkmark");
  ASSERT_TRUE(head5 && tick2);
  // The head pictures are drawn at 150 pixels from their 96-pixel sprites: the colour of the
  // picture's backdrop, left of the face, halfway down.
  auto sprite = Resources::FindAtlasSprite("Atlas/AccountInfo/AccountInfo", "头像5");
  ASSERT_TRUE(sprite && sprite->texture && sprite->texture->picture);
  const Picture& pic = *sprite->texture->picture;
  const std::uint8_t* c =
      &pic.rgba[(static_cast<std::size_t>(pic.height - static_cast<int>(sprite->rect.yMax()) + 45) *
                     pic.width +
                 static_cast<int>(sprite->rect.x) + 15) *
                4];
  Box box = ScreenBox(head5, heads->height);
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  box = {box.x0 + w * 12 / 100, box.y0 + h * 42 / 100, box.x0 + w * 20 / 100, box.y0 + h * 52 / 100};
  EXPECT_GT(Matching(*heads, box, [&](int, int) { return std::array<int, 3>{c[0], c[1], c[2]}; }), 0.8);
  // The green tick shows on the current picture only.
  auto green = [](int, int) { return std::array<int, 3>{120, 255, 120}; };
  EXPECT_GT(Matching(*heads, ScreenBox(tick2, heads->height), green), 0.05);
  EXPECT_EQ(
      Matching(*heads,
               ScreenBox(Child("SystemHeadSelectWindow", "window/headGroud/head5/Checkmark"), heads->height),
               green),
      0);

  ASSERT_NE(WindowManager::AddWindow<WindowBase>("AgreementWindow", "", CreateWinMode::CloseCurWin, true,
                                                 true, std::any(0)),
            nullptr);
  Step(3);
  window_->SaveLastFrame(dir + "/hall_agreement.png");
  auto* page = ZvLib::Extension::FindChild<engine::ui::Text>(
      SceneObject::Find("AgreementWindow")->transform(), "window/Page/TxtPage");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->text(), "1/3");
  ZvData::DataUser::Instance()->pic("");
}

}  // namespace
