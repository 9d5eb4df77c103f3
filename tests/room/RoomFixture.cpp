/*
 * Builds the surroundings in which the room and hall tests run, and takes them down again. SetUp
 * writes small JSON tables into a temporary package, starts a test host, puts recording objects
 * behind the global services and registers the packet handlers. A packet then runs through a real
 * handler, and the calls and events it causes are written as text to log_, which the tests
 * compare. The services hold suppliers that point back into the fixture, so TearDown must empty
 * them before the objects go. Seat and EnterScene add players and a scene controller for tests
 * that need them.
 */
#include "RoomFixture.h"

#include "config/LanguageManager.h"
#include "framework/SingletonBehavior.h"
#include "handlers/PacketRegistration.h"

namespace roomtest {

namespace {

// Each row is a path and the file's text. Every string has room for 400 characters including the
// end mark, and a longer literal does not compile. Some rows are edge cases on purpose, such as a
// Gun_level of -5 or 0 and a shoal with an empty Formation, so changing a row can alter what
// several tests expect.
constexpr char kTables[][2][400] = {
    {"Json/tDictGun.json",
     R"([{"Gun_ID":1,"Gun_level":1},{"Gun_ID":2,"Gun_level":10},{"Gun_ID":3,"Gun_level":100},{"Gun_ID":69,"Gun_level":50},
         {"Gun_ID":70,"Gun_level":5},{"Gun_ID":80,"Gun_level":-5},{"Gun_ID":81,"Gun_level":0}])"},
    {"Json/tdictroom.json",
     R"([{"ROOM_ID":100,"ROOM_FLAG":12,"GUN_LIST":"1;2;3"},{"ROOM_ID":101,"ROOM_FLAG":4,"GUN_LIST":"3;1;2"},
         {"ROOM_ID":200,"ROOM_FLAG":0,"GUN_LIST":"2;3"}])"},
    {"Json/tDictScene.json",
     R"([{"SceneID":1,"TotalTime":300,"BackgroundID":"bkg2"},{"SceneID":3,"TotalTime":60,"BackgroundID":"bkg3"}])"},
    {"Json/tDictSceneShoal.json",
     R"([{"SceneID":1,"ShoalID":1,"Delay":10,"PerSpeed":0.25,"Formation":"3"},
         {"SceneID":1,"ShoalID":2,"Delay":5,"PerSpeed":0.5,"Formation":"4"},
         {"SceneID":1,"ShoalID":3,"Delay":1,"PerSpeed":1,"Formation":""},
         {"SceneID":1,"ShoalID":4,"Delay":0,"PerSpeed":0,"Formation":"3"}])"},
    {"Json/tDictFormation.json",
     R"([{"FormationID":3,"FormationIndex":0,"FishID":1,"PathID":7,"Type":1,"Per":0.25,"Radius":0,"R_Velocity":0},
         {"FormationID":3,"FormationIndex":1,"FishID":9,"PathID":7,"Type":0},
         {"FormationID":3,"FormationIndex":2,"FishID":4,"PathID":8,"Type":1,"Radius":2,"R_Velocity":1},
         {"FormationID":4,"FormationIndex":0,"FishID":6,"PathID":9,"Type":0}])"},
    {"Json/Language/LanConfig.json", R"([{"type":0,"name":"zh","filename":"zh"}])"},
    // Only the texts whose formatting a test checks; every other key shows as its number.
    {"Json/Language/zh.json", R"([[171030000,"need {0}"],[130500,"gift from {0}"],[130501,"{0} paid {1}"]])"},
    {"Json/tDictFish.json",
     R"([{"FishTypeID":1,"Type":1},{"FishTypeID":9,"Type":9},{"FishTypeID":4,"Type":4},{"FishTypeID":6,"Type":6}])"},
};

// Only its address is used. Together with the log's address it identifies the fixture's listeners.
constexpr char kEventKey = 0;

// Turns an event's payload into the end of a log line by trying the known types in turn. No
// payload gives nothing, the number 700 gives " 700", and a type not listed gives " (record)".
std::string ParamText(const std::any& p) {
  if (!p.has_value()) return "";
  if (auto* v = ZvLib::EventParam<std::uint32_t>(p)) return " " + std::to_string(*v);
  if (auto* v = ZvLib::EventParam<std::int32_t>(p)) return " " + std::to_string(*v);
  // Byte payloads get the word "seat", so a seat 2 is logged differently from a plain number 2.
  if (auto* v = ZvLib::EventParam<std::uint8_t>(p)) return " seat" + std::to_string(*v);
  if (auto* v = ZvLib::EventParam<LockFishData>(p))
    return " lock" + std::to_string(v->uin) + "/" + std::to_string(v->fishInsId);
  return " (record)";
}

// Listens to the events numbered 0 to count - 1 of one enum. The callbacks keep a reference to the
// log and the bare group pointer, so the log must live until Unlisten and the group should be a
// string literal.
template <typename E>
void Listen(Log& log, const char* group, int count) {
  for (int i = 0; i < count; ++i) {
    ZvLib::EventSystem::Register(
        static_cast<E>(i),
        ZvLib::OnEventFunc::Make(&log, &kEventKey, [&log, group](int32_t id, const std::any& p) {
          log.push_back(std::string("ev ") + group + " " + std::to_string(id) + ParamText(p));
        }));
  }
}
// Must get the same log and the same count as Listen. A smaller count would leave callbacks behind
// that write to a destroyed log.
template <typename E>
void Unlisten(Log& log, int count) {
  for (int i = 0; i < count; ++i)
    ZvLib::EventSystem::UnRegisterEvent(static_cast<E>(i), ZvLib::OnEventFunc::Make(&log, &kEventKey, {}));
}

}  // namespace

void RoomFixture::SetUp() {
  fishtest::UseTestPersistentDir();
  package_ = std::make_unique<fishtest::TempPackage>();
  // The files have to exist before the language manager initialises below, so that it finds the
  // texts written here.
  for (const auto& t : kTables) package_->Write(t[0], t[1]);
  // The table and language managers are singletons, so data from an earlier test is dropped before
  // this package is used.
  ZvDict::DictManager::Instance()->Clear();
  ZvLib::LanguageManager::Instance()->Clear();
  ZvLib::LanguageManager::Instance()->Init();
  host_ = std::make_unique<engine::testing::TestHost>();
  host_->AdvanceClock(100);  // the scene clock never starts at 0

  engine::SceneObject* holder = engine::SceneObject::Create("Main");
  main_ = holder->AddComponent<RecordingMain>();
  // The log is attached before the controller is published, so no call can reach it without one.
  main_->log = &log_;
  ZvLib::InterfaceInstance<IMainController>::Set(main_, main_);

  ZvLib::ServiceSource<ZvLib::IMessageBox>::Set([this] { return &box_; });
  ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Set([this] { return &busy_; });
  ZvLib::ServiceSource<ZvLib::IShopEntry>::Set([this] { return &shop_; });
  ZvLib::ServiceSource<IJoinGameManager>::Set([this] { return &join_; });
  ZvLib::ServiceSource<IMailManager>::Set([this] { return &hall_; });
  ZvLib::ServiceSource<IRankManager>::Set([this] { return &hall_; });
  ZvLib::ServiceSource<IReportManager>::Set([this] { return &hall_; });
  ZvLib::ServiceSource<ZvLib::IUpdateCheckEnd>::Set([this] { return &hall_; });
  ZvLib::ServiceSource<ZvLib::IRedDotReplies>::Set([this] { return &hall_; });
  ZvLib::LoginServices::SetAccountManager(&hall_);
  // No scene controller exists yet. Tests that need one call EnterScene.
  ZvLib::ServiceSource<IGameController>::Set({});

  ZvData::DataUser::Instance()->uin(kSelf);
  ZvData::DataUser::Instance()->level(7);
  ZvData::DataUser::Instance()->vipLevel(3);
  game()->Clear();
  game()->gainMoney(0);
  game()->IsExpRoomTimeOut(false);

  auto& p = *packets();
  // Drops handlers left by an earlier test before registering. The account handlers are not among
  // those added here, so their answers cannot be tested with this fixture as it stands.
  p.Release();
  ZvPacket::GameScene_InitRegisterPacket(p);
  ZvPacket::InitRegisterPacket(p);
  ZvPacket::Mail_InitRegisterPacket(p);
  ZvPacket::Notice_InitRegisterPacket(p);
  ZvPacket::NewBroadcast_InitRegisterPacket(p);
  ZvPacket::Rank_InitRegisterPacket(p);
  ZvPacket::Bank_InitRegisterPacket(p);
  ZvPacket::Report_InitRegisterPacket(p);

  // The counts must reach past the highest event a test expects: 35 for UI covers 0 to 34 and so
  // includes the 33 used by gifts. TearDown repeats the same numbers.
  Listen<Event_GAME>(log_, "GAME", 24);
  Listen<Event_Hall>(log_, "HALL", 10);
  Listen<Event_UI>(log_, "UI", 35);
  Listen<Event_Commen>(log_, "COMMEN", 16);
}

// Listeners go first, so nothing done during the clean-up is logged. Next come the handlers and
// services, then the objects they point to, and the package with its files last.
void RoomFixture::TearDown() {
  Unlisten<Event_GAME>(log_, 24);
  Unlisten<Event_Hall>(log_, 10);
  Unlisten<Event_UI>(log_, 35);
  Unlisten<Event_Commen>(log_, 16);
  packets()->Release();
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Set({});
  ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Set({});
  ZvLib::ServiceSource<ZvLib::IShopEntry>::Set({});
  ZvLib::ServiceSource<IJoinGameManager>::Set({});
  ZvLib::ServiceSource<IMailManager>::Set({});
  ZvLib::ServiceSource<IRankManager>::Set({});
  ZvLib::ServiceSource<IReportManager>::Set({});
  ZvLib::ServiceSource<ZvLib::IUpdateCheckEnd>::Set({});
  ZvLib::ServiceSource<ZvLib::IRedDotReplies>::Set({});
  ZvLib::ServiceSource<IGameController>::Set({});
  ZvLib::LoginServices::SetAccountManager(nullptr);
  game()->Clear();
  // Its service slot was emptied just above, so nobody can ask for the controller once it is gone.
  controller_.reset();
  host_.reset();
  ZvDict::DictManager::Instance()->Clear();
  ZvLib::LanguageManager::Instance()->Clear();
  package_.reset();
}

// Fills in the player before handing it to the room, so the room sees the right uin and seat from
// the start. The caller gets the same object and can change or inspect it later.
std::shared_ptr<ZvData::RoomUser> RoomFixture::Seat(std::uint32_t uin, int seat, std::int64_t coin,
                                                    std::uint32_t gunid) {
  auto user = std::make_shared<ZvData::RoomUser>();
  user->uin(uin);
  user->seat(static_cast<UserSeat>(seat));
  user->coin(coin);
  user->gunid(gunid);
  room().addUser(user);
  return user;
}

void RoomFixture::EnterScene() {
  controller_ = std::make_unique<FakeGameController>(log_);
  // The supplier reads controller_ at each request instead of storing the pointer, so a second
  // EnterScene hands out the new controller.
  ZvLib::ServiceSource<IGameController>::Set([this] { return controller_.get(); });
}

}  // namespace roomtest
