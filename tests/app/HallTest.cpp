// The hall: coin-limit texts, the button bar's feature switches, and room entry through the
// loading scene with the held answers of a room change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordingBox.h"
#include "app/hall/AccountWindows.h"
#include "app/hall/HallController.h"
#include "app/hall/HallManagers.h"
#include "app/hall/HallPanels.h"
#include "app/hall/JoinGameManager.h"
#include "app/hall/ReportWindow.h"
#include "app/hall/SettingWindow.h"
#include "app/startup/LoadingIdle.h"
#include "config/LanguageManager.h"
#include "data/DataGame.h"
#include "data/DataRoomList.h"
#include "data/DataSwitch.h"
#include "data/DataUser.h"
#include "data/MessageBox.h"
#include "engine/io/Prefs.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Selectable.h"
#include "framework/Events.h"
#include "framework/GlobalTool.h"
#include "framework/Manager.h"
#include "framework/ServiceSource.h"
#include "framework/Utility/SettingTool.h"
#include "framework/testing/FakeMainController.h"
#include "handlers/LoginEnums.h"
#include "platform/eventlog/EventLog.h"
#include "resources/SoundManager.h"
#include "support/TempStores.h"
#include "ui/ZvButton.h"

namespace {

namespace fs = std::filesystem;
// A room's maximum may hold this largest 64-bit value; LimitText then treats it like a maximum of
// zero, so 10000 with either one reads as a bare minimum.
constexpr std::int64_t kUnset = std::numeric_limits<std::int64_t>::max();

// The wanted texts go through the same short money format as the ones under test, so the cases pin
// the signs and which limits appear, not how the amounts are abbreviated.
std::string Short(std::int64_t v) { return GlobalTool::formateMoney(v, GlobalTool::TypeChinessForShort); }

// Zero stands for a limit that is absent. With both limits absent the text is a plain "0", with
// one it carries a sign, and with two it is a range joined by a hyphen.
TEST(HallLimitText, FollowsTheMinimumAndMaximumOfTheRoom) {
  struct Case {
    std::int64_t min, max;
    std::string want;
  };
  const std::vector<Case> cases = {
      {0, 0, "0"},
      {0, 50000, "≤" + Short(50000)},
      {10000, 0, "≥" + Short(10000)},
      {10000, kUnset, "≥" + Short(10000)},
      {10000, 1000000, Short(10000) + "-" + Short(1000000)},
      // An unset maximum is no upper limit, with or without a minimum.
      {0, kUnset, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoomListItem::LimitText(c.min, c.max), c.want) << c.min << " " << c.max;
}

TEST(HallTopPanel, ExperienceFillWithoutATotalIsEmpty) {
  // Without a total there is nothing to divide by, so the fill is exactly 0 however much
  // experience is passed in.
  EXPECT_EQ(HallTopPanel::ExpFill(5, 0), 0.f);
  EXPECT_FLOAT_EQ(HallTopPanel::ExpFill(1, 4), 0.25f);
}

// Gives each test temporary stores, a fake main controller that logs scene loads, and a room-join
// manager with nothing held. The managers and data objects are singletons, so whatever a test
// leaves in them must be cleared here or by the test itself.
class HallScene : public ::testing::Test {
 protected:
  // Also called by hand for each arrival order of a room change, so every step has to work more
  // than once within one test.
  void SetUp() override {
    // emplace destroys any stores still held before it builds the new ones, so a repeated call
    // starts from fresh stores.
    stores_.emplace("fish_hall", fishtest::TempStores::Keys::No);
    root_ = engine::SceneObject::Create("GlobalManagers");
    ZvLib::Manager::Instance()->MgrList()->Init(root_);
    ZvLib::testing::FakeMainController::ResetForTests();
    // Loads counts entries in this controller's log, so a fresh controller makes each count start
    // from zero.
    main_ = engine::SceneObject::Create("Main")->AddComponent<ZvLib::testing::FakeMainController>();
    JoinGameManager::RegisterService();
    // The cast is unchecked: it holds only because RegisterService has just put a JoinGameManager
    // behind the interface that Instance returns.
    join_ = static_cast<JoinGameManager*>(JoinGameManager::Instance());
    join_->Clear();
    ZvData::DataSwitch::Instance()->Clear();
    ZvData::DataSwitch::Instance()->ClearAllCache();
  }
  // The switch cache is cleared while the temporary stores are still in place, and only then are
  // they dropped. Resetting an empty optional does nothing, so a second call after a manual one is
  // harmless.
  void TearDown() override {
    ZvData::DataSwitch::Instance()->ClearAllCache();
    stores_.reset();
  }
  // Compares whole log entries, the word loadScene followed by the scene's enum number, so a
  // number that merely begins with the same digit is not counted.
  int Loads(ZvLib::SCENE scene) const {
    const std::string want = "loadScene " + std::to_string(static_cast<int>(scene));
    return static_cast<int>(std::count(main_->calls.begin(), main_->calls.end(), want));
  }
  // Adding the component is not enough: the host step gives the loading controller the frame in
  // which it starts and looks for held answers.
  void StartLoading() {
    engine::SceneObject::Create("Loading")->AddComponent<ZvLib::LoadingController>();
    host_.Step();
  }
  // Sets only the entry flag and the room id; the id is what the tests later look for in the game
  // data.
  static FishStructs::IntoGameRespone Room(std::uint32_t id) {
    FishStructs::IntoGameRespone msg;
    msg.intoroom_flag = 1;
    msg.room_id = id;
    return msg;
  }
  static FishStructs::SceneRespone Scene() {
    FishStructs::SceneRespone msg;
    msg.sceneid = 1;
    return msg;
  }

  // Declared first, so it is built before SetUp creates any scene object and destroyed after the
  // other members.
  engine::testing::TestHost host_;
  // Optional so that the stores can be replaced and dropped at chosen points while the fixture
  // itself lives on.
  std::optional<fishtest::TempStores> stores_;
  engine::SceneObject* root_ = nullptr;
  ZvLib::testing::FakeMainController* main_ = nullptr;
  JoinGameManager* join_ = nullptr;
};

// Whichever of the room answer, the scene answer and the loading scene's start comes last
// enters the room, once, with the held room and scene.
TEST_F(HallScene, EveryArrivalOrderOfARoomChangeEntersTheHeldRoomOnce) {
  // next_permutation returns false once it wraps round to sorted order, so starting sorted makes
  // the loop visit all six orders, from 012 to 210.
  std::vector<int> order = {0, 1, 2};
  do {
    SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
    // The test framework has already run SetUp once. Running it again here, with TearDown at the
    // end of the round, gives each order its own clean state.
    SetUp();
    // While this flag is up an answer is held until the other parts have arrived; in order 012
    // both answers wait for the loading scene.
    join_->isInGameToJoin(true);
    const std::int64_t recvTime = 123456789;
    for (int step : order) {
      if (step == 0) join_->onRecvRoomInfo(Room(4711));
      if (step == 1) join_->onRecvSceneInfo(Scene(), recvTime);
      if (step == 2) StartLoading();
    }
    // Exactly one load: zero would mean an order that never enters, two would mean that an earlier
    // arrival had already entered.
    EXPECT_EQ(Loads(ZvLib::SCENE::GAME), 1);
    EXPECT_FALSE(join_->isInGameToJoin());
    EXPECT_EQ(ZvData::DataGame::Instance()->room()->roomId(), 4711u);
    // The receive time must be the one passed along with the scene answer, however long that
    // answer was held before the room was entered.
    EXPECT_EQ(ZvData::DataGame::Instance()->scene()->recvTime(), recvTime);
    // A later loading scene finds nothing held.
    EXPECT_FALSE(join_->OnEnterGameRoom());
    // TearDown does not remove loading controllers, so this round's are destroyed at once;
    // otherwise the next round would run with more than one.
    for (auto* loading : engine::FindObjectsOfType<ZvLib::LoadingController>())
      engine::DestroyImmediate(loading->gameObject());
    TearDown();
  } while (std::next_permutation(order.begin(), order.end()));
}

// A request for room 4712 makes the answers held for room 4711 stale, and the loading scene must
// not enter with them.
TEST_F(HallScene, ASecondEntryRequestDropsTheHeldAnswers) {
  join_->isInGameToJoin(true);
  join_->onRecvRoomInfo(Room(4711));
  join_->onRecvSceneInfo(Scene(), 1);
  // Proves that both answers really were held, since the checks after joinGame would otherwise
  // pass with nothing to drop.
  ASSERT_TRUE(join_->holdsRoom() && join_->holdsScene());
  join_->joinGame(4712);
  EXPECT_FALSE(join_->holdsRoom());
  EXPECT_FALSE(join_->holdsScene());
  // The flag is raised again so that the loading scene starts in the middle of a room change and
  // the missing game load comes from the empty hold, not from a lowered flag.
  join_->isInGameToJoin(true);
  StartLoading();
  EXPECT_EQ(Loads(ZvLib::SCENE::GAME), 0);
}

// Both ways in, quick start and a chosen room, must clear the new-user mark.
TEST_F(HallScene, APlayersOwnEntryUsesUpTheNewAccountsAutomaticEntry) {
  ZvData::DataUser* user = ZvData::DataUser::Instance();
  for (bool quick : {true, false}) {
    // Set again in each round, because the entry of the round before has already used it up.
    user->isNewUser(true);
    quick ? join_->fastJoinGame() : join_->joinGame(4711);
    EXPECT_FALSE(user->isNewUser()) << (quick ? "quick start" : "a room card");
  }
}

TEST_F(HallScene, ARefusedOrLateRoomChangeGoesBackToTheHall) {
  // The late change says it timed out, as the hall's other unanswered requests do.
  apptest::RecordingBox box;
  // The service source keeps a pointer to this local box, so it has to be unregistered before the
  // test returns.
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Register(&box);
  join_->isInGameToJoin(true);
  // The loading scene is already running with nothing held when the refusal arrives, so the
  // refusal itself has to bring the player back.
  StartLoading();
  join_->isInGameToJoin(false);  // the entry handler's refusal
  EXPECT_EQ(Loads(ZvLib::SCENE::HALL), 1);
  // Taking the message mark also clears it, so the second call returns false.
  EXPECT_TRUE(join_->TakeKeepMessage());
  EXPECT_FALSE(join_->TakeKeepMessage());

  // The second half leaves the change half answered: the room has come, the scene has not. The
  // timeout must drop the held room as well as leave the loading scene.
  join_->isInGameToJoin(true);
  join_->onRecvRoomInfo(Room(4711));
  join_->ChangeTimedOut();
  // The log is not cleared between the halves, so this count includes the hall load of the
  // refusal.
  EXPECT_EQ(Loads(ZvLib::SCENE::HALL), 2);
  EXPECT_FALSE(join_->isInGameToJoin());
  EXPECT_FALSE(join_->holdsRoom());
  EXPECT_EQ(Loads(ZvLib::SCENE::GAME), 0);
  // The expected text is looked up by the same key, so the check holds in whichever language is
  // loaded.
  EXPECT_EQ(box.shown, ZvLib::LanguageManager::getValue(ReportManager::kTimeOutText));
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Unregister(&box);
}

// The bar shows a switched button only while its switch is on; a switch never received falls
// back to the saved value, and with none saved the button stays hidden.
TEST_F(HallScene, FeatureSwitchesDecideWhichHallButtonsShow) {
  struct Case {
    const char* name;
    int received;  // -1: never received
    int saved;     // -1: nothing saved
    bool shown;
  };
  // In the last case a received 0 hides the button although 1 is saved: the saved value counts
  // only when nothing has been received.
  const std::vector<Case> cases = {
      {"on", 1, -1, true},       {"off", 0, -1, false},       {"never received", -1, -1, false},
      {"saved on", -1, 1, true}, {"saved off", -1, 0, false}, {"received beats saved", 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZvData::DataSwitch* switches = ZvData::DataSwitch::Instance();
    // The switches are a singleton, so both what was received and what is cached must go, or one
    // case would decide the next.
    switches->Clear();
    switches->ClearAllCache();
    const auto shop = static_cast<std::uint32_t>(SwitchDefine::SHOP_BUTTON);
    // Saved under the key that DataSwitch itself builds for the switch, and before the bar starts,
    // so the fallback has a value to find.
    if (c.saved >= 0)
      ZvLib::Utility::SettingTool::Save(ZvData::DataSwitch::SettingKey(static_cast<std::int32_t>(shop)),
                                        static_cast<std::int32_t>(c.saved));
    if (c.received >= 0) switches->add(shop, static_cast<std::uint32_t>(c.received));

    engine::SceneObject* bar = engine::SceneObject::Create("ButtonBar");
    // The object names matter: the bar finds its buttons by them and gives each its window,
    // btnShop the MallWindow and btnHelp the HelpWindow.
    auto* btnShop = engine::SceneObject::Create("btnShop", bar)->AddComponent<MainButton>();
    auto* btnHelp = engine::SceneObject::Create("btnHelp", bar)->AddComponent<MainButton>();
    auto* btnStart = engine::SceneObject::Create("btnStart", bar)->AddComponent<ZvButton>();
    // A button whose name the bar does not know; it has to end up hidden.
    auto* stray = engine::SceneObject::Create("btnOther", bar)->AddComponent<ZvButton>();
    // Added after the children, so that they are all there when the bar starts in the next step.
    bar->AddComponent<HallButtonList>();
    host_.Step();
    EXPECT_EQ(btnShop->gameObject()->activeSelf(), c.shown);
    // The window name is checked in every case, so it must be set even when the switch keeps the
    // button hidden.
    EXPECT_EQ(btnShop->panelClassName(), "MallWindow");
    // Help and start show in every case, so the shop's switch has no say over them.
    EXPECT_TRUE(btnHelp->gameObject()->activeSelf());
    EXPECT_EQ(btnHelp->panelClassName(), "HelpWindow");
    EXPECT_TRUE(btnStart->gameObject()->activeSelf());
    EXPECT_FALSE(stray->gameObject()->activeSelf());
    engine::DestroyImmediate(bar);
  }
}

// The add-coin button reports its tracking event as it opens the shop.
TEST_F(HallScene, TheAddCoinButtonIsTracked) {
  ZvData::DataSwitch::Instance()->add(static_cast<std::uint32_t>(SwitchDefine::SHOP_BUTTON), 1);
  engine::SceneObject* top = engine::SceneObject::Create("TopPanel");
  // The nesting TopList, GoldCoin, btnAdd is the path by which the panel reaches its button, so it
  // has to be complete before the panel is added.
  engine::SceneObject* coin =
      engine::SceneObject::Create("GoldCoin", engine::SceneObject::Create("TopList", top));
  auto* add = engine::SceneObject::Create("btnAdd", coin)->AddComponent<ZvButton>();
  top->AddComponent<HallTopPanel>();
  host_.Step();
  ASSERT_TRUE(add->gameObject()->activeSelf());
  auto* tracker = static_cast<ZvLib::TrackEventManager*>(ZvLib::TrackEventManager::Instance());
  ASSERT_NE(tracker, nullptr);
  // Makes some other event the last one recorded, so the id found after the click can only come
  // from the click.
  tracker->TrackEventSimple(1);
  add->selfOnClick();
  EXPECT_NE(tracker->last().json.find("\"event_id\":9010006"), std::string::npos) << tracker->last().json;
  engine::DestroyImmediate(top);
}

// Room entries beyond a shorter list hide, so a room the server no longer lists cannot be
// entered from a stale entry.
TEST_F(HallScene, RoomEntriesBeyondAShorterListHide) {
  // A new account is entered into a room automatically; clearing the mark keeps this test to the
  // showing and hiding of entries.
  ZvData::DataUser::Instance()->isNewUser(false);
  engine::SceneObject* panel = engine::SceneObject::Create("RoomList");
  std::vector<engine::SceneObject*> entries;
  for (int i = 1; i <= 4; ++i) {
    // The entries are named RoomItem1 to RoomItem4 and exist before the panel that fills them.
    entries.push_back(engine::SceneObject::Create("RoomItem" + std::to_string(i), panel));
    entries.back()->AddComponent<RoomListItem>();
  }
  panel->AddComponent<HallRoomListPanel>();
  host_.Step();
  ZvData::DataRoomList* rooms = ZvData::DataRoomList::Instance();
  // The list shrinks and then grows again, so the third entry must show, hide and show: hiding an
  // entry may not be final.
  for (std::size_t count : {4u, 2u, 3u}) {
    SCOPED_TRACE(count);
    rooms->Clear();
    for (std::uint32_t id = 1; id <= count; ++id) {
      auto room = std::make_shared<ZvData::RoomItem>();
      room->id = id;
      rooms->AddRoomItem(room);
    }
    // No host step follows, so the panel has to update its entries while the event is being sent.
    ZvLib::EventSystem::SendEvent(Event_Hall::recvRoomList);
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->activeSelf(), i < count) << i;
  }
  // The room list is a singleton and would otherwise carry three rooms into later tests.
  rooms->Clear();
  engine::DestroyImmediate(panel);
}

}  // namespace

namespace {

TEST(HallNick, TheNickRulesGiveTheirReasons) {
  struct Case {
    const char* nick;
    int reason;
  };
  // Two to eight units pass. Two Chinese characters and one emoji make four units, so the length
  // is fine and the character rule refuses them. Five emoji make ten units and give the length
  // reason, which shows that length is checked before characters.
  const std::vector<Case> cases = {
      {"", NameModifyWindow::kEmptyText},
      {"a", NameModifyWindow::kLengthText},
      {"ab", 0},
      {"abcdefgh", 0},
      {"abcdefghi", NameModifyWindow::kLengthText},
      {"ab cd", NameModifyWindow::kCharsText},
      {"渔夫12", 0},
      {"渔夫😀", NameModifyWindow::kCharsText},
      // An astral character counts two units: eight of them are far too long.
      {"😀😀😀😀😀", NameModifyWindow::kLengthText},
  };
  for (const Case& c : cases) EXPECT_EQ(NameModifyWindow::CheckNick(c.nick), c.reason) << c.nick;
}

// A confirmed nick change applies the asked nick once; neither ask lingers for a later
// confirmation.
TEST(HallAccount, AConfirmedNickChangeAppliesTheAskedNickOnce) {
  using Kind = UserInfoUpdateOperateCodeType;
  auto& account = ZvLib::AccountManger::Get();
  ZvData::DataUser::Instance()->nick("Old");
  // The ask only stores the new nick; the player's data keeps "Old" until the confirmation
  // arrives.
  account.UpdateUserInfo("Newer", Kind::UpdatNickNew, "");
  EXPECT_EQ(ZvData::DataUser::Instance()->nick(), "Old");
  account.OnUpdateUserInfo(Kind::UpdatNickNew);
  EXPECT_EQ(ZvData::DataUser::Instance()->nick(), "Newer");
  EXPECT_TRUE(account.Pending(Kind::UpdatNickNew).empty());
  // Confirming the other kind of nick change must now find nothing to apply. Had "Newer" been left
  // under that kind, it would overwrite this value.
  ZvData::DataUser::Instance()->nick("Changed elsewhere");
  account.OnUpdateUserInfo(Kind::UpdateNick);
  EXPECT_EQ(ZvData::DataUser::Instance()->nick(), "Changed elsewhere");
}

}  // namespace

namespace {

// The sliders start from the saved values, each change is saved at once, mute locks the
// sliders, and a sound manager made afresh (as after a restart) reads the saved values.
TEST_F(HallScene, TheVolumePanelSavesWhatThePlayerSetsAndARestartKeepsIt) {
  // Saved before the sound manager is fetched and the panel is built, so both can start from it.
  ZvLib::Utility::SettingTool::Save("backVolume", 0.3f);
  engine::SceneObject* panel = engine::SceneObject::Create("VolumePanel");
  // Builds a named row with a child called Slider, the layout the panel looks for. The range 0 to
  // 1 lets 0.3, 0.55 and the default 0.8 through without clamping.
  auto slider = [&](const char* name) {
    engine::SceneObject* row = engine::SceneObject::Create(name, panel);
    auto* s = engine::SceneObject::Create("Slider", row)->AddComponent<engine::ui::Slider>();
    s->SetMinValue(0);
    s->SetMaxValue(1);
    return s;
  };
  auto* music = slider("BgmVolume");
  auto* effects = slider("EffectsVolume");
  engine::SceneObject* muteObj = engine::SceneObject::Create("MuteToggle", panel);
  auto* mute = muteObj->AddComponent<engine::ui::Toggle>();
  engine::SceneObject* muteOn = engine::SceneObject::Create("MuteOn", muteObj);
  engine::SceneObject* muteOff = engine::SceneObject::Create("MuteOff", muteObj);
  // Called for its effect alone: the sound manager has to exist before the panel starts.
  ZvLib::SoundManager::Instance();
  panel->AddComponent<VolumeSettingPanel>();
  host_.Step();
  EXPECT_FLOAT_EQ(music->value(), 0.3f);
  EXPECT_FLOAT_EQ(effects->value(), 0.8f);  // nothing saved: the default

  music->SetValue(0.55f);
  // The fallback of -1 can never equal 0.55, so the check passes only if the change was really
  // saved.
  EXPECT_FLOAT_EQ(ZvLib::Utility::SettingTool::ReadFloat("backVolume", -1), 0.55f);
  mute->SetIsOn(true);
  EXPECT_FALSE(music->IsInteractable());
  EXPECT_FALSE(effects->IsInteractable());
  EXPECT_TRUE(muteOn->activeSelf());
  EXPECT_FALSE(muteOff->activeSelf());

  // Releasing the manager and stepping a frame stands in for a restart: the next Instance call
  // must read the volume and mute back from the saved settings.
  ZvLib::SoundManager::Instance()->Release();
  host_.Step();
  ZvLib::ISoundManager* again = ZvLib::SoundManager::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_FLOAT_EQ(again->backVolume(), 0.55f);
  EXPECT_TRUE(again->isMute());
  // Mute outlives the manager that set it, so it is switched off again for whatever runs next.
  again->setIsMute(false);
}

// The whole text must be a number of a known kind: "102x" fails on its tail, and "150" is a number
// but names no kind.
TEST(HallFuncJump, JumpTextsNameTheirKind) {
  using ZvLib::FuncJumpManager;
  using ZvLib::FuncJumpType;
  EXPECT_EQ(FuncJumpManager::TypeOf("102"), FuncJumpType::QuickStart);
  EXPECT_EQ(FuncJumpManager::TypeOf("203"), FuncJumpType::FunctionJumpSubGlobalWindow);
  EXPECT_EQ(FuncJumpManager::TypeOf("abc"), FuncJumpType::Unkown);
  EXPECT_EQ(FuncJumpManager::TypeOf("102x"), FuncJumpType::Unkown);
  EXPECT_EQ(FuncJumpManager::TypeOf("150"), FuncJumpType::Unkown);
  EXPECT_EQ(FuncJumpManager::TypeOf(""), FuncJumpType::Unkown);
}

}  // namespace

namespace {

// A phone binding keeps "phone|password" until the server answers; a value that is not
// "code|password" keeps nothing. The digest depends on phone, password and nothing else.
TEST(HallAccount, APhoneBindingKeepsThePhoneAndPasswordOnlyWhenWellFormed) {
  using Kind = UserInfoUpdateOperateCodeType;
  auto& account = ZvLib::AccountManger::Get();
  // Of "1234|secretpw" only the part after the bar is kept, joined to the phone; the code 1234 is
  // not.
  account.UpdateUserInfo("13800000000", Kind::BindPhone, "1234|secretpw");
  EXPECT_EQ(account.Pending(Kind::BindPhone), "13800000000|secretpw");
  account.OnUpdateUserInfo(Kind::BindPhone);
  EXPECT_TRUE(account.Pending(Kind::BindPhone).empty());
  // Three parts instead of two. The confirmation above has already emptied the pending value, so
  // an empty result here means that this ask stored nothing.
  account.UpdateUserInfo("13800000000", Kind::BindPhone, "1234|a|b");
  EXPECT_TRUE(account.Pending(Kind::BindPhone).empty());

  const std::string digest = ZvLib::AccountManger::GetEncodePasswd("13800000000", "secretpw");
  EXPECT_EQ(digest.size(), 32u);
  // The same phone and password give the same digest again, while changing the phone's last digit
  // gives another.
  EXPECT_EQ(digest, ZvLib::AccountManger::GetEncodePasswd("13800000000", "secretpw"));
  EXPECT_NE(digest, ZvLib::AccountManger::GetEncodePasswd("13800000001", "secretpw"));
  EXPECT_EQ(digest.find("secretpw"), std::string::npos);
}

}  // namespace
