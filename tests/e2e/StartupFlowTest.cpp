// The client's own start-up flow against scripted update and game servers on loopback: every
// frame advances the virtual clock by one frame time, and the real sockets are polled between
// frames, with an overall real-time deadline.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "ZvBuildSettings.h"
#include "app/hall/AccountWindows.h"
#include "app/hall/HallController.h"
#include "app/login/LoginAccount.h"
#include "app/login/LoginManager.h"
#include "app/startup/MainController.h"
#include "app/startup/StartupRun.h"
#include "config/ClientInfo.h"
#include "config/ConfigManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "data/MessageBox.h"
#include "engine/device/KeyStore.h"
#include "engine/io/Prefs.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "framework/Utility/SettingTool.h"
#include "game/scene/GameController.h"
#include "handlers/GameRoomRequests.h"
#include "net/NetworkReachability.h"
#include "protocol/Messages.h"
#include "resources/LoadSceneManager.h"
#include "support/LoopbackPeer.h"
#include "support/Pace.h"
#include "support/TempStores.h"
#include "ui/WindowManager.h"
#include "ui/ZvButton.h"
#include "ui/ZvText.h"

namespace {

namespace fs = std::filesystem;
using fishtest::LoopbackPeer;
using Frames = std::vector<std::vector<std::uint8_t>>;

// Reports the network as present whatever state the machine is in, so start-up does not depend on
// a real outside connection.
class Reachable : public ZvLib::INetworkReachability {
 public:
  bool IsReachable() override { return true; }
};

// Fixture in which two loopback peers play the update and the game server while the test thread
// steps the client through host_. The responders run on the peers' side, so what they record is
// kept in atomics or under a mutex. SetUp must be complete before a test calls BeginClientRun,
// because the client asks for its server addresses through the starter installed there.
class StartupFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    stores_.emplace("fish_e2e");
    // The client keeps a plain pointer to a member of this fixture, which is why TearDown sets it
    // back to null.
    ZvLib::NetworkReachability::Set(&reach_);
    // A guest logs in with the device id: the first test expects this same string as both the
    // account and the password of the saved record.
    ZvLib::ClientInfo::Instance()->deviceId("e2e0device0id");
    // A responder turns one request frame into a list of reply frames. A request with any other id
    // gets the empty list, so nothing is sent back.
    update_.SetResponder([this](const LoopbackPeer::Frame& f) {
      Frames out;
      if (f.id == 10106) {
        FishStructs::UpdateSvrSwitchRespone sw;
        out.push_back(LoopbackPeer::Pack(sw));
      } else if (f.id == 10105) {
        FishStructs::UpdateSvrNoticeRespone notices;
        out.push_back(LoopbackPeer::Pack(notices));
      }
      return out;
    });
    game_.SetResponder([this](const LoopbackPeer::Frame& f) {
      Frames out;
      if (f.id == 10501) {
        ++auths_;
        // One login request is answered with two frames, the authorization first and the player's
        // data after it. The uin 4242 comes back in the room's user data and in the quit answer,
        // so all of them mean the same player.
        FishStructs::protoAuthorizeResp auth;
        auth.errcode = 0;
        auth.uin = 4242;
        out.push_back(LoopbackPeer::Pack(auth));
        FishStructs::LoginRespone login;
        login.uin = 4242;
        login.nick = "Tester";
        login.coin = 123456;
        // The area id 3 given here is the one the room list further down answers for.
        FishStructs::AreaInfo area;
        area.game_id = 7;
        area.area_id = 3;
        area.area_flags = 0;
        login.area_list.push_back(area);
        out.push_back(LoopbackPeer::Pack(login));
      } else if (f.id == 10021) {
        FishStructs::GetPlayerPicRespone pic;
        out.push_back(LoopbackPeer::Pack(pic));
      } else if (f.id == 10001) {
        ++roomLists_;
        FishStructs::RoomListRespone list;
        list.area_typeid = 3;
        // Gives room 16781313 with no minimum and a ceiling of 50000, then room 16781314 with a
        // minimum of 10000 and no ceiling. The hall test relies on there being two rooms, the
        // first with a ceiling.
        for (std::uint32_t i = 0; i < 2; ++i) {
          FishStructs::RoomListData room;
          room.room_id = 16781313 + i;
          room.room_name = "room" + std::to_string(i);
          room.mincoin = i == 0 ? 0 : 10000;
          room.maxchage_count = i == 0 ? 50000 : 0;
          list.room_data.push_back(room);
        }
        out.push_back(LoopbackPeer::Pack(list));
      } else if (f.id == 10002 || f.id == 10024) {
        // Both ways into a room share this answer. A 10002 request names its room in its bytes,
        // while for 10024 the script picks 16781314, the second room of the list.
        const std::uint32_t roomId = f.id == 10002 ? FishStructs::IntoGameRequest(f.bytes).room_id : 16781314;
        if (f.id == 10024) ++quickStarts_;
        // Recorded before the reply is handed back, so once the client shows the game the test can
        // already read it.
        enteredRoom_ = roomId;
        FishStructs::IntoGameRespone into;
        into.intoroom_flag = 1;
        into.room_id = roomId;
        FishStructs::GameUserData me;
        me.uin = 4242;
        me.name = "Tester";
        me.seatid = 4;  // left bottom
        me.bullet = 5000;
        me.gunid = 1;
        into.userdata.push_back(me);
        out.push_back(LoopbackPeer::Pack(into));
        FishStructs::SceneRespone scene;
        scene.sceneid = 1;
        out.push_back(LoopbackPeer::Pack(scene));
      } else if (f.id == 10020) {
        FishStructs::UpdateAcctInfoRequest ask(f.bytes);
        {
          // The lock has its own block, so it covers just the copy of the nick and is released
          // before the answer is built.
          std::lock_guard<std::mutex> lock(nickMutex_);
          askedNick_ = ask.data;
        }
        FishStructs::UpdateAcctInfoRespone done;
        // The answer is given a flag and the echoed type but no nick, so the client has to take
        // the new nick from its own request.
        done.flag = 1;
        done.type = ask.type;
        out.push_back(LoopbackPeer::Pack(done));
      } else if (f.id == 10003) {
        FishStructs::OutGameRespone quit;
        quit.uin = 4242;
        out.push_back(LoopbackPeer::Pack(quit));
      } else if (f.id == 10376) {
        FishStructs::GiftShopLoginResponse token;
        out.push_back(LoopbackPeer::Pack(token));
      }
      return out;
    });
    // The controller is reached through static calls and outlives a single test, so it is reset
    // before this test's starter goes in.
    ZvLib::MainController::ResetForTests();
    // Runs later, when the client starts itself, and points both server kinds at the peers.
    // InitFinish comes last, so that the addresses and ports are in place before start-up goes on.
    // The lambda holds this fixture, hence the null starter in TearDown.
    ZvLib::MainController::SetClientStarter([this] {
      ZvLib::IConfigManager* config = ZvLib::ConfigManager::Instance();
      config->setValue("UpdateServer", LoopbackPeer::kPrimaryHost);
      config->setValue("UpdateServer_1", LoopbackPeer::kPrimaryHost);
      // The peers' ports are known only at run time, so they are read from the peers and cannot be
      // written as constants.
      config->setValue("UpdateServerPorts", std::to_string(update_.port()));
      config->setValue("GameServer", LoopbackPeer::kPrimaryHost);
      config->setValue("GameServer_1", LoopbackPeer::kPrimaryHost);
      config->setValue("GameServerPorts", std::to_string(game_.port()));
      ZvLib::MainController::Self()->InitFinish();
    });
  }
  // The host goes first, while the reachability object and the stores still exist for anything it
  // touches on its way down. The static hooks into the fixture are cleared next, and the stores go
  // last.
  void TearDown() override {
    host_.reset();
    ZvLib::MainController::SetClientStarter(nullptr);
    ZvLib::NetworkReachability::Set(nullptr);
    stores_.reset();
  }

  // Paced against real time (see Pace.h): the client's time-outs never outrun the server.
  bool StepUntil(const std::function<bool()>& done,
                 std::chrono::seconds deadline = fishtest::Pace::kHangDeadline) {
    // The deadline is in real time, although the client lives in virtual time, so a client that
    // hangs still ends the wait with false.
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
      // The frame comes before the check, so at least one frame runs even when the condition
      // already holds.
      host_->Step();
      if (done()) return true;
      // Hands over the virtual time run since the pace began. The frame that meets the condition
      // returns before this wait.
      pace_.Wait(host_->clock().Now() - pace_.virtualStart());
    }
    return false;
  }
  // Taps the screen point as a finger does: down, held for a few frames, up.
  void Tap(engine::Vector2 p) {
    // The same finger number must go down and up for the two to make one tap. The whole tap takes
    // five frames.
    host_->input().BeginTouch(0, p);
    host_->Step(3);
    host_->input().EndTouch(0, p);
    host_->Step(2);
  }
  // The own balance in the room: each shot takes its cost at once, before it goes out.
  static std::int64_t OwnCoin() {
    // Gives -1 while there is no own player in the room, which callers must rule out before they
    // compare balances.
    ZvData::RoomUserPtr self = ZvData::DataGame::Instance()->room()->getSelf();
    return self ? self->coin() : -1;
  }
  // One pace serves the whole test, so successive StepUntil calls are all measured from the same
  // virtual start.
  fishtest::Pace pace_;
  static ZvLib::SCENE Scene() {
    // Gives NONE while no scene manager exists, so the waits can ask from the very first frame.
    ZvLib::ISceneManager* scenes = ZvLib::LoadSceneManager::Instance();
    return scenes ? scenes->curScene() : ZvLib::SCENE::NONE;
  }

  std::optional<fishtest::TempStores> stores_;
  Reachable reach_;
  std::atomic<int> auths_{0};
  std::atomic<int> roomLists_{0};
  std::atomic<std::uint32_t> enteredRoom_{0};
  std::atomic<int> quickStarts_{0};
  // Guards askedNick_, since a string, unlike the counters above, cannot be a plain atomic.
  std::mutex nickMutex_;
  std::string askedNick_;  // written on the peer's thread
  std::string AskedNick() {
    std::lock_guard<std::mutex> lock(nickMutex_);
    return askedNick_;
  }
  // Members are destroyed in reverse order, so both peers go before the counters, the mutex and
  // the string that their responders write to.
  LoopbackPeer update_{ZvBuild::kDefaultCheckCode};
  LoopbackPeer game_{ZvBuild::kDefaultCheckCode};
  // Built with the fixture, so it already exists when SetUp first touches the client's singletons.
  // A pointer lets TearDown end it ahead of the other members.
  std::unique_ptr<engine::testing::TestHost> host_ = std::make_unique<engine::testing::TestHost>();
};

TEST_F(StartupFlow, AFirstRunReachesTheHallAsAGuestAndSavesTheRecord) {
  ASSERT_TRUE(ZvLib::BeginClientRun({"EnterGame"}));
  // Each scene has its own wait, so a failure names the step that was not reached.
  ASSERT_TRUE(StepUntil([] { return Scene() == ZvLib::SCENE::LOGO; })) << "no logo scene";
  ASSERT_TRUE(StepUntil([] { return Scene() == ZvLib::SCENE::UPDATE; })) << "no update scene";
  ASSERT_TRUE(StepUntil([] { return Scene() == ZvLib::SCENE::AUTOLOGIN; })) << "Enter not pressed";
  ASSERT_TRUE(StepUntil([] { return HallController::IsInHall() && Scene() == ZvLib::SCENE::HALL; }))
      << "no hall";
  // A second authorization would mean that the client had retried or logged in twice on the way.
  EXPECT_EQ(auths_.load(), 1);
  EXPECT_EQ(ZvData::DataUser::Instance()->nick(), "Tester");

  // A fresh object reads the record back from the store, so this checks what was saved and not
  // what the client still holds in memory.
  ZvLib::LoginAccount saved;
  ASSERT_TRUE(saved.read());
  EXPECT_EQ(saved.accountType(), ZvLib::ACCOUNT_TYPE::GUEST);
  EXPECT_EQ(saved.account(), "e2e0device0id");
  EXPECT_EQ(saved.passwd(), "e2e0device0id");
  // The raw setting must differ from the password, although read() above gives the password back
  // in plain form.
  EXPECT_NE(ZvLib::Utility::SettingTool::ReadString("Passwd", ""), "e2e0device0id");
}

// The hall's main road: the room list arrives, a room is entered from it, the game scene comes
// up, and leaving the room comes back to the hall, which asks for the list again.
TEST_F(StartupFlow, TheHallListsTheRoomsEntersOneAndComesBackOnLeaving) {
  ASSERT_TRUE(ZvLib::BeginClientRun({"EnterGame"}));
  ASSERT_TRUE(StepUntil([] { return HallController::IsInHall() && Scene() == ZvLib::SCENE::HALL; }))
      << "no hall";
  auto* list = engine::SceneObject::Find("RoomList");
  ASSERT_NE(list, nullptr);
  // The room items are in the hall from the start and are switched on when a list arrives, so both
  // can be looked up before the wait.
  auto* first = ZvLib::Extension::FindChildObj(list->transform(), "RoomItem1");
  auto* third = ZvLib::Extension::FindChildObj(list->transform(), "RoomItem3");
  ASSERT_TRUE(first && third);
  ASSERT_TRUE(StepUntil([&] { return first->activeSelf(); })) << "no room list shown";
  // The script sends two rooms, so the third item has nothing to show and stays off.
  EXPECT_FALSE(third->activeSelf());
  auto* limit = ZvLib::Extension::FindChild<ZvText>(first->transform(), "back/GoldLimit/Text");
  ASSERT_NE(limit, nullptr);
  // The first room has no minimum and a ceiling of 50000, so its label is the "≤" sign followed by
  // that amount in the short form.
  EXPECT_EQ(limit->text(), "≤" + GlobalTool::formateMoney(50000, GlobalTool::TypeChinessForShort));

  auto* back = ZvLib::Extension::FindChild<ZvButton>(first->transform(), "back");
  ASSERT_NE(back, nullptr);
  back->Press();
  ASSERT_TRUE(StepUntil([] { return Scene() == ZvLib::SCENE::GAME && !HallController::IsInHall(); }))
      << "no game scene";
  EXPECT_EQ(enteredRoom_.load(), 16781313u);

  // Taken before leaving, because the hall has already asked for the list on the way in; only a
  // rise above this count shows a new request.
  const int listsBefore = roomLists_.load();
  ZvPacket::ReqQuitRoom::sendRequest();
  ASSERT_TRUE(StepUntil([] { return HallController::IsInHall() && Scene() == ZvLib::SCENE::HALL; }))
      << "not back in the hall";
  // The request can reach the server after the hall is up, so the count is waited for and not read
  // once.
  EXPECT_TRUE(StepUntil([&] { return roomLists_.load() > listsBefore; })) << "the list was not asked again";
}

// Quick start from the hall's button enters the room the server picks; back in the hall, the
// nick window asks for a new nick, which the top bar shows once the server confirms it.
TEST_F(StartupFlow, QuickStartEntersARoomAndANickChangeShowsAfterTheServerConfirms) {
  // The second name is the hall's quick start button, pressed after the one that enters the game.
  ASSERT_TRUE(ZvLib::BeginClientRun({"EnterGame", "btnStart"}));
  ASSERT_TRUE(StepUntil([] { return Scene() == ZvLib::SCENE::GAME && !HallController::IsInHall(); }))
      << "quick start did not enter a game";
  EXPECT_EQ(quickStarts_.load(), 1);
  EXPECT_EQ(enteredRoom_.load(), 16781314u);
  ZvPacket::ReqQuitRoom::sendRequest();
  ASSERT_TRUE(StepUntil([] { return HallController::IsInHall() && Scene() == ZvLib::SCENE::HALL; }));

  auto* window = WindowManager::AddWindow<NameModifyWindow>(CreateWinMode::CloseCurWin);
  ASSERT_NE(window, nullptr);
  auto* input =
      ZvLib::Extension::FindChild<engine::ui::InputField>(window->transform(), "window/InputNickName");
  ASSERT_NE(input, nullptr);
  // The window opens with the nick from the login already filled in.
  EXPECT_EQ(input->text(), "Tester");
  input->SetText("Fisher9");
  window->Submit();
  // The scripted answer carries no nick, so this value can only come from the name the client
  // itself asked for.
  ASSERT_TRUE(StepUntil([] { return ZvData::DataUser::Instance()->nick() == "Fisher9"; }))
      << "no confirmation";
  EXPECT_EQ(AskedNick(), "Fisher9");
  auto* nick = ZvLib::Extension::FindChild<engine::ui::Text>(
      engine::SceneObject::Find("TopPanel")->transform(), "UserInfo/UserName");
  ASSERT_NE(nick, nullptr);
  EXPECT_EQ(nick->text(), "Fisher9");
  EXPECT_TRUE(StepUntil([] { return engine::SceneObject::Find("NameModifyWindow") == nullptr; }))
      << "the nick window stayed open";
}

// The client's own scenes take the pointer: a box over the room takes the tap that falls on
// its button, and closes without a shot, while a tap on the water still fires.
TEST_F(StartupFlow, ATapOnABoxOverTheRoomWorksItsButtonAndFiresNothing) {
  ASSERT_TRUE(ZvLib::BeginClientRun({"EnterGame"}));
  ASSERT_TRUE(StepUntil([] { return HallController::IsInHall() && Scene() == ZvLib::SCENE::HALL; }));
  auto* list = engine::SceneObject::Find("RoomList");
  ASSERT_NE(list, nullptr);
  auto* room = ZvLib::Extension::FindChild<ZvButton>(list->transform(), "RoomItem1/back");
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(StepUntil([&] { return room->gameObject()->activeInHierarchy(); }));
  room->Press();
  // The scene alone is not enough: the controller must also say that the room is entered, since
  // the checks below need the own player and a balance.
  ASSERT_TRUE(StepUntil([] {
    GameController* c = GameController::Instance();
    return Scene() == ZvLib::SCENE::GAME && c && c->entered();
  })) << "no game scene";
  host_->Step(30);  // the first shot waits one cool-down

  // Set only by the box's callback, so it shows that the tap reached the button and not merely
  // that the box went away.
  bool confirmed = false;
  ASSERT_TRUE(ZvLib::NotifyBox::ShowMessage("box over the room", [&] { confirmed = true; }));
  host_->Step(2);
  auto* box = engine::SceneObject::Find("MessageNotify");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->activeInHierarchy());
  auto* confirm =
      ZvLib::Extension::FindChild<engine::ui::RectTransform>(box->transform(), "window/Icon/btnConfirm");
  ASSERT_NE(confirm, nullptr);
  const std::int64_t before = OwnCoin();
  // Rules out the -1 of a missing player, with which the comparison after the tap would hold
  // without proving anything.
  ASSERT_GT(before, 0);
  // The tap point is worked out from the button's own position, so it follows the layout instead
  // of relying on fixed coordinates.
  Tap(engine::ui::RectTransform::WorldToScreenPoint(nullptr, confirm->transform()->position()));
  EXPECT_TRUE(confirmed);
  EXPECT_FALSE(box->activeInHierarchy());
  // Gives a wrongly started shot time to show in the balance before it is compared.
  host_->Step(15);
  EXPECT_EQ(OwnCoin(), before) << "the tap on the box fired";

  // The counter-check: the same kind of tap on open water must lower the balance, which proves
  // that firing was possible while the box was up for the tap before.
  Tap({640, 500});
  EXPECT_LT(OwnCoin(), before) << "a tap on the water fired nothing";
}

}  // namespace
