// The game scene's seats, guns and bullets as the sample world builds them, headless: seats fill
// and empty with joins and leaves, guns load the template of their player's look and aim (the
// top seats' guns hang upside down), gun-level and seat requests with their local refusals,
// the energy countdown, and bullets that fly, bounce and leave with their shooter.
#include <gtest/gtest.h>

#include <algorithm>

#include "ShootFixture.h"
#include "config/LanguageManager.h"
#include "config/dict/DictManager.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/TextMesh.h"
#include "framework/EventSystem.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"
#include "game/effects/CoinEffects.h"
#include "game/effects/ShowNotify.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/scene/GameSceneRegistration.h"
#include "game/shooting/Bullet.h"
#include "game/shooting/GameBulletMgr.h"
#include "game/shooting/SeatGun.h"
#include "game/shooting/UserSeats.h"
#include "handlers/GameRoomHandlers.h"
#include "protocol/Messages.h"
#include "ui/ScreenInfo.h"
#include "app/startup/StartupRun.h"

namespace gametest {
namespace {

// The uin set in DataUser decides who counts as the own player, and that is kOwn. Ann is seated
// from the start, while Bo sits down only in the tests that need a newcomer.
constexpr std::uint32_t kOwn = 1000, kAnn = 2000, kBo = 3000;
constexpr std::uint32_t kBeginnerRoom = 16781313;  // guns 1 and 2

// Builds the game scene from the sample package with two players already seated, the own one at
// the right bottom and Ann at the left top, which leaves the other two seats empty. The tests
// change room data through SeatPlayer and own_, then send the matching event and look at what the
// seats show.
class SampleSeats : public ::testing::Test {
 protected:
  // The order matters: component types are registered before the template that names them is
  // instantiated, and the host exists before the first scene object is created.
  void SetUp() override {
    engine::RegisterRenderComponents();
    ZvLib::RegisterPoolComponents();
    RegisterGameComponents();
    // The game scene's template also holds the hall's broadcast bar on a toolkit canvas.
    ZvLib::RegisterAllComponents();
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    // Cleared after the package directory is set, so that nothing cached by an earlier test is
    // used in place of this package's resources.
    engine::Resources::ClearCache();
    // After the package: the fish layer's name comes from its physics settings.
    engine::RegisterPhysicsComponents();
    ZvDict::DictManager::Instance()->Clear();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
    host_ = std::make_unique<engine::testing::TestHost>();
    host_->AdvanceClock(100);
    ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers"));
    ZvData::DataGame::Instance()->Clear();
    ZvData::DataUser::Instance()->uin(kOwn);
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set([this] { return &box_; });
    // The shoot manager takes ownership of the recorder, so a raw pointer is kept for reading the
    // requests. It is valid until TearDown sets the sender to null.
    auto sender = std::make_unique<RecordingSender>();
    sender_ = sender.get();
    GameShootManager::Instance();
    static_cast<GameShootManager*>(GameShootManager::Instance())->setSender(std::move(sender));
    ZvLib::ServiceSource<IGameController>::Set(
        []() -> IGameController* { return GameController::Instance(); });
    // The room and its two players are filled in before the scene is instantiated. No userJoin
    // event is sent for them, so the seats have to pick them up from the room data when the scene
    // starts.
    room()->roomId(kBeginnerRoom);
    own_ = SeatPlayer(kOwn, UserSeat::rightBottom, 1, 1234567);
    SeatPlayer(kAnn, UserSeat::leftTop, 2, 500);
    auto tpl = engine::Resources::LoadTemplate("Scenes/Game");
    ASSERT_TRUE(tpl);
    // Instantiate can hand back a result and still fill the error list, so both are checked, and
    // the first error is printed.
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::Instantiate(*tpl, nullptr, &errors));
    ASSERT_TRUE(errors.empty()) << errors.front();
    host_->Step(2);
    panel_ = UserSeatPanel::instance();
    ASSERT_NE(panel_, nullptr);
  }
  // Undoes the changes to singletons, which outlive the fixture. The message box service holds a
  // lambda that captures this fixture, so it must be cleared before box_ is destroyed. The host
  // goes before the manager list lets go of its root object.
  void TearDown() override {
    static_cast<GameShootManager*>(GameShootManager::Instance())->setSender(nullptr);
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set({});
    ZvLib::ServiceSource<IGameController>::Set({});
    ZvData::DataGame::Instance()->Clear();
    ZvData::DataUser::Instance()->uin(0);
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    ZvDict::DictManager::Instance()->Clear();
  }
  static ZvData::IRoomInfo* room() { return ZvData::DataGame::Instance()->room(); }
  BaseSeatInfo* View(UserSeat s) { return panel_->seatView(s); }
  // The cast gives null for a gun of another type, and the tests use the result without a check.
  SeatGunMgr* GunOf(UserSeat s) { return dynamic_cast<SeatGunMgr*>(View(s)->theGun()); }
  static bool Shown(engine::SceneObject* o) { return o && o->activeInHierarchy(); }
  // Returns an empty string when the seat has no gun object, which is how a test sees that a
  // leaving player's gun was unloaded. The seat's gun manager itself must exist.
  std::string LoadedGun(UserSeat s) {
    SeatGunBase* g = GunOf(s)->curSeatGun();
    return g && g->gun() ? g->gun()->GetName() : "";
  }
  GameBulletMgr* Bullets() {
    return dynamic_cast<GameBulletMgr*>(GameController::getSceneMgrStatic()->BulletMgr());
  }

  std::unique_ptr<engine::testing::TestHost> host_;
  RecordingSender* sender_ = nullptr;
  RecordingMsgBox box_;
  UserSeatPanel* panel_ = nullptr;
  // The same object that the room holds, so a change made through it is a change of the room's
  // data.
  std::shared_ptr<ZvData::RoomUser> own_;
};

TEST_F(SampleSeats, SeatsShowTheirPlayersAndFollowJoinsLeavesAndBalances) {
  BaseSeatInfo* own = View(UserSeat::rightBottom);
  EXPECT_EQ(own->nameText()->text(), "p1000");
  EXPECT_EQ(own->scoreText()->text(), "1234567");
  EXPECT_EQ(own->gunLevelText()->text(), "1");
  EXPECT_TRUE(Shown(own->gunAdd()));
  EXPECT_TRUE(Shown(own->gunSub()));
  EXPECT_FALSE(Shown(own->joinView()));
  BaseSeatInfo* ann = View(UserSeat::leftTop);
  EXPECT_EQ(ann->nameText()->text(), "p2000");
  EXPECT_FALSE(Shown(ann->gunAdd()));
  for (UserSeat empty : {UserSeat::rightTop, UserSeat::leftBottom}) {
    EXPECT_TRUE(Shown(View(empty)->joinView()));
    EXPECT_FALSE(Shown(View(empty)->userView()));
  }
  EXPECT_EQ(panel_->getSelfSeat(), own);
  EXPECT_EQ(panel_->getUserSeat(kAnn), ann);
  // Two seats are empty at this point, and a search for uin 0 must match neither of them.
  EXPECT_EQ(panel_->getUserSeat(0u), nullptr);

  // SeatPlayer only changes the room's data; the seat view follows when the event arrives.
  SeatPlayer(kBo, UserSeat::leftBottom, 1, 9);
  ZvLib::EventSystem::SendEvent(Event_GAME::userJoin, kBo);
  EXPECT_EQ(View(UserSeat::leftBottom)->nameText()->text(), "p3000");
  EXPECT_FALSE(Shown(View(UserSeat::leftBottom)->joinView()));

  // The event goes out while Ann is still in the room, so its handlers can still look up her and
  // her seat. Only then is she removed from the data.
  ZvLib::EventSystem::SendEvent(Event_GAME::userLeave, kAnn);
  room()->userLeave(kAnn);
  EXPECT_TRUE(Shown(ann->joinView()));
  EXPECT_EQ(ann->nameText()->text(), "");
  EXPECT_EQ(LoadedGun(UserSeat::leftTop), "");
  EXPECT_EQ(View(UserSeat::leftBottom)->nameText()->text(), "p3000");

  own_->coin(77);
  ZvLib::EventSystem::SendEvent(Event_GAME::userChgBalance, kOwn);
  EXPECT_EQ(own->scoreText()->text(), "77");
}

TEST_F(SampleSeats, GunsLoadTheirLookAndAimWithTopGunsUpsideDown) {
  EXPECT_EQ(LoadedGun(UserSeat::rightBottom), "Gun1_self");
  EXPECT_EQ(LoadedGun(UserSeat::leftTop), "Gun2");
  // A new gun points up at a bottom seat and down at a top seat.
  EXPECT_EQ(GunOf(UserSeat::rightBottom)->getDirect(), engine::Vector3(0, 1, 0));
  EXPECT_EQ(GunOf(UserSeat::leftTop)->getDirect(), engine::Vector3(0, -1, 0));
  // Aiming straight to the right: 270 at the bottom, 90 at the (hanging) top gun.
  for (auto [seat, angle] : {std::pair{UserSeat::rightBottom, 270.0f}, std::pair{UserSeat::leftTop, 90.0f}}) {
    SeatGunMgr* gun = GunOf(seat);
    const engine::Vector3 root = gun->gunRoot()->position();
    // The two-number form takes a point in the world, not a direction: 3 units to the right of the
    // root gives the unit direction (1, 0). The Vector3 form used further down takes the direction
    // itself.
    gun->setDirect(root.x + 3, root.y, false);
    EXPECT_NEAR(gun->gunRoot()->localEulerAngles().z, angle, 0.01f);
    EXPECT_NEAR(gun->getDirect().x, 1.0f, 1e-5f);
    // The hanging gun still points where it aims: its muzzle lies to the right of its root.
    const engine::Vector3 muzzle = gun->gunRoot()->Find("ShootPoint")->position();
    EXPECT_GT(muzzle.x - root.x, 0.9f);
  }
  // While the lock-on aims the gun, only a forced aim turns it.
  SeatGunMgr* gun = GunOf(UserSeat::rightBottom);
  // The loop left this gun aiming right, so a refused upward aim shows as x still being 1, and the
  // forced one as y becoming 1.
  gun->isLockFish(true);
  gun->setDirect(engine::Vector3(0, 1, 0), false);
  EXPECT_NEAR(gun->getDirect().x, 1.0f, 1e-5f);
  gun->setDirect(engine::Vector3(0, 1, 0), true);
  EXPECT_NEAR(gun->getDirect().y, 1.0f, 1e-5f);

  // A skin shows its own gun; a gun change to the same level still makes the object anew.
  auto bo = SeatPlayer(kBo, UserSeat::rightTop, 1, 100);
  // The skin must be in the room data before the join event, because that event loads the gun.
  // Bo's gun level is 1, so a gun chosen by level would have another name.
  room()->AddUserEquip(kBo, SeatGunSkinType::FireWhirlsGun);
  ZvLib::EventSystem::SendEvent(Event_GAME::userJoin, kBo);
  EXPECT_EQ(LoadedGun(UserSeat::rightTop), "GunSkin2");
  engine::SceneObject* before = GunOf(UserSeat::rightBottom)->curSeatGun()->gun();
  ZvLib::EventSystem::SendEvent(Event_GAME::userChgGun, kOwn);
  EXPECT_NE(GunOf(UserSeat::rightBottom)->curSeatGun()->gun(), before);
}

TEST_F(SampleSeats, GunButtonsAskForTheNextOrPreviousLevelWrappingAround) {
  // Each request waits for its answer (the own gun changing) before the next one goes.
  View(UserSeat::rightBottom)->onBtnGunAddClick();  // 1 -> 2
  View(UserSeat::rightBottom)->onBtnGunSubClick();  // no answer yet: dropped
  // Setting the gun id stands in for the server's answer: it ends the wait, and the next click
  // counts from the new level.
  own_->gunid(2);
  View(UserSeat::rightBottom)->onBtnGunAddClick();  // 2 is the highest -> the lowest, 1
  own_->gunid(1);
  View(UserSeat::rightBottom)->onBtnGunSubClick();  // 1 is the lowest -> the highest, 2
  // Four clicks leave three requests, because the second click was dropped and not queued.
  EXPECT_EQ(sender_->requests, (std::vector<std::string>{"gun 2", "gun 1", "gun 2"}));
}

// Goes through the two refusals first, then the request, then the grant. The request alone moves
// nobody; the player changes seats when the userChgSeat event comes in.
TEST_F(SampleSeats, SeatChangeIsRefusedWithEnergyGunOrBulletsInFlightElseAskedAndApplied) {
  BaseSeatInfo* empty = View(UserSeat::leftBottom);
  SeatGunMgr* gun = GunOf(UserSeat::rightBottom);
  gun->changeSeatGun(SeatGunType::Energy);
  empty->onBtnJoinClick();
  ASSERT_FALSE(box_.log.empty());
  EXPECT_NE(box_.log.back().find("notify"), std::string::npos);
  EXPECT_NE(box_.log.back().find(ZvLib::LanguageManager::getValue(ChangeSeatMgr::kEnergyGunOn)),
            std::string::npos);
  gun->changeSeatGun(SeatGunType::Normal);

  // Time moves on before the shot so that the gun is ready to fire; the shot has to succeed for
  // the next refusal to have a bullet in flight.
  host_->AdvanceClock(1);
  ASSERT_EQ(GameShootManager::Instance()->reqShoot(), IGameShootManager::RESULT::Succ);
  ASSERT_EQ(Bullets()->getSelfCount(), 1);
  box_.log.clear();
  empty->onBtnJoinClick();
  // A refusal leaves two entries in the log and sends nothing. The request list has not been
  // cleared since SetUp, so its being empty covers the energy gun's refusal as well.
  ASSERT_EQ(box_.log.size(), 2u);
  EXPECT_TRUE(sender_->requests.empty());

  // Releasing the own bullets by hand removes the last reason to refuse, without waiting for them
  // to hit something.
  for (Bullet* b : Bullets()->GetUserSeat(UserSeat::rightBottom)->GetComponentsInChildren<Bullet>(true))
    b->Release();
  empty->onBtnJoinClick();
  // The last number is the seat asked for. Seat 4 is leftBottom, as the grant below shows by
  // moving the player there with the same value.
  EXPECT_EQ(sender_->requests, std::vector<std::string>{"seat " + std::to_string(kBeginnerRoom) + " 0 4"});

  bool next = false;
  // Only the address is used. It identifies the handler, so the same pair of pointers finds it
  // again at UnRegisterEvent, where the function itself is left empty.
  static const char key = 0;
  ZvLib::EventSystem::Register(
      Event_GAME::userChgSeatNext,
      ZvLib::OnEventFunc::Make(&key, &key, [&](int32_t, const std::any&) { next = true; }));
  // The seat travels in a std::any, which can only be read back as the exact type put in. The cast
  // to std::uint8_t is therefore needed; a plain 4 would be stored as an int.
  ZvLib::EventSystem::SendEvent(Event_GAME::userChgSeat, static_cast<std::uint8_t>(4));
  // Unregistered before the test ends, because the handler refers to the local variable next.
  ZvLib::EventSystem::UnRegisterEvent(Event_GAME::userChgSeatNext, ZvLib::OnEventFunc::Make(&key, &key, {}));
  EXPECT_TRUE(next);
  EXPECT_EQ(panel_->getSelfSeat(), empty);
  EXPECT_EQ(empty->nameText()->text(), "p1000");
  EXPECT_TRUE(Shown(View(UserSeat::rightBottom)->joinView()));
  EXPECT_EQ(LoadedGun(UserSeat::leftBottom), "Gun1_self");
}

TEST_F(SampleSeats, EnergyGunCountsDownInWholeSecondsAndStaysAtZero) {
  SeatGunMgr* gun = GunOf(UserSeat::leftTop);
  // Aimed away from a new gun's straight down, so that a switch that forgot the aim shows.
  const engine::Vector3 root = gun->gunRoot()->position();
  // The offset (3, -3) becomes the unit direction (0.707, -0.707), which no new gun starts with.
  gun->setDirect(root.x + 3, root.y - 3, false);
  const engine::Vector3 aim = gun->getDirect();
  gun->changeSeatGun(SeatGunType::Energy);
  gun->setDuration(3);
  EXPECT_EQ(LoadedGun(UserSeat::leftTop), "Gun_6");
  EXPECT_NEAR(gun->getDirect().x, aim.x, 1e-5f);
  EXPECT_NEAR(gun->getDirect().y, aim.y, 1e-5f);
  // A gun change of the player while the energy gun is on does not load over it.
  ZvLib::EventSystem::SendEvent(Event_GAME::userChgGun, kAnn);
  EXPECT_EQ(LoadedGun(UserSeat::leftTop), "Gun_6");
  auto* energy = dynamic_cast<SeatGunEnergy*>(gun->curSeatGun());
  ASSERT_NE(energy, nullptr);
  ASSERT_NE(energy->timeText(), nullptr);
  // The top seat's text is turned back upright.
  EXPECT_EQ(energy->timeText()->transform()->localScale(), engine::Vector3(-1, -1, 1));
  // Records a text only when it differs from the one before, so the many frames showing one second
  // make one entry. A fraction, a skipped second or a value below zero would change the list.
  std::vector<std::string> seen;
  for (int i = 0; i < 150; ++i) {
    host_->Step();
    const std::string& t = energy->timeText()->text();
    if (seen.empty() || seen.back() != t) seen.push_back(t);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "0"}));
  gun->changeSeatGun(SeatGunType::Normal);
  EXPECT_EQ(LoadedGun(UserSeat::leftTop), "Gun2");
  EXPECT_EQ(gun->preSeatGunType(), SeatGunType::Energy);
  // The aim has now survived two changes of the gun object, to the energy gun and back.
  EXPECT_NEAR(gun->getDirect().x, aim.x, 1e-5f);
  EXPECT_NEAR(gun->getDirect().y, aim.y, 1e-5f);
}

TEST_F(SampleSeats, BulletsFlyAtTheirSpeedBounceAndLeaveWithTheirShooter) {
  SeatGunMgr* ann = GunOf(UserSeat::leftTop);
  ann->setDirect(engine::Vector3(0, -1, 0), false);
  // Fires Ann's gun directly, without going through reqShoot, as a shot of another player. It
  // counts for her seat and not as an own bullet.
  ann->shoot(0);
  ASSERT_EQ(Bullets()->getCount(UserSeat::leftTop), 1);
  Bullet* b = Bullets()->GetUserSeat(UserSeat::leftTop)->GetChild(0)->GetComponent<Bullet>();
  EXPECT_EQ(b->gameObject()->GetName(), "Bullet2_0");
  EXPECT_EQ(b->netName(), "Net2_0");
  const float y0 = b->transform()->position().y;
  host_->Step(3);
  // The bullet flies down, so the distance is the old y minus the new one: 10 units a second over
  // three steps. Steps of 0.02 seconds, for example, would give 0.6.
  EXPECT_NEAR(y0 - b->transform()->position().y, 10.0f * 3 * host_->delta(), 0.02f);
  // Straight at the left wall: it comes back.
  ann->setDirect(engine::Vector3(-1, 0, 0), false);
  ann->shoot(0);
  // The first bullet is still flying and is child 0, so the new one is child 1.
  Bullet* side = Bullets()->GetUserSeat(UserSeat::leftTop)->GetChild(1)->GetComponent<Bullet>();
  // The bullet starts with a negative x velocity, and the sign turns when it bounces. The limit of
  // 300 keeps a bullet that never bounces from hanging the test.
  host_->RunUntil([&] { return side->velocity().x > 0; }, 300);
  EXPECT_GT(side->velocity().x, 0);
  EXPECT_NEAR(side->speed(), 10.0f, 1e-5f);

  // The own bullets stay when another player leaves; his go at once.
  host_->AdvanceClock(1);
  // The own shot must be in the air before Ann leaves, or the count of 1 below would prove
  // nothing.
  ASSERT_EQ(GameShootManager::Instance()->reqShoot(), IGameShootManager::RESULT::Succ);
  ZvLib::EventSystem::SendEvent(Event_GAME::userLeave, kAnn);
  EXPECT_EQ(Bullets()->getCount(UserSeat::leftTop), 0);
  EXPECT_EQ(Bullets()->getSelfCount(), 1);
  // The net's name is the bullet's with "Bullet" turned into "Net" and the rest kept, as Bullet2_0
  // gave Net2_0 above. A name without that word comes back unchanged.
  EXPECT_EQ(Bullet::NetNameOf("Bullet_3_1"), "Net_3_1");
  EXPECT_EQ(Bullet::NetNameOf("Shell"), "Shell");
}

TEST_F(SampleSeats, OwnBulletsReportTheirNetsAndOthersOnlyShow) {
  FishStructs::SceneRespone msg;
  // Enters the scene with time already used, so that fish are there after a few frames.
  msg.sceneid = 1;
  msg.usetime = 14000;
  ZvPacket::RecvSceneInfo().makeScene(msg);
  host_->Step(4);
  GameFishMgr* fishes = GameController::getSceneMgrStatic()->FishMgrImpl();
  ASSERT_GE(fishes->fishCount(), 1u);
  // A nonzero order fires through reqShoot, the own player's path, so the gun passed in must then
  // be the own one. Zero makes the given gun shoot directly. A failed ASSERT in here leaves only
  // the lambda, not the test.
  auto fireAt = [&](SeatGunMgr* gun, std::uint32_t order) {
    GameFish* target = nullptr;
    // The walk over the fish cannot be stopped early, so the check for an empty target keeps the
    // first living one.
    fishes->forEachFish([&](std::uint32_t, GameFish& f) {
      if (!target && !f.isDead()) target = &f;
    });
    ASSERT_NE(target, nullptr);
    // Freeze the fish where they are, so the bullet meets the one it was aimed at.
    fishes->forEachFish([](std::uint32_t, GameFish& f) { f.mover()->SetEnabled(false); });
    gun->setDirect(target->position().x, target->position().y, false);
    if (order)
      ASSERT_EQ(GameShootManager::Instance()->reqShoot(), IGameShootManager::RESULT::Succ);
    else
      gun->shoot(0);
  };
  host_->AdvanceClock(1);
  fireAt(GunOf(UserSeat::rightBottom), 1);
  ASSERT_TRUE(host_->RunUntil([&] { return !sender_->hits.empty(); }, 300));
  EXPECT_EQ(sender_->hits[0].order, 1u);
  // A hit may be reported in any of three fields, and which one depends on the fish that was met,
  // so it is enough that one of them is filled.
  EXPECT_FALSE(sender_->hits[0].fishdata.empty() && sender_->hits[0].fishtypedata == 0 &&
               sender_->hits[0].fishscreendata == 0);
  EXPECT_EQ(Bullets()->getSelfCount(), 0);

  fireAt(GunOf(UserSeat::leftTop), 0);
  // Ann's bullet being gone means that its flight is over, so a report would have been sent by
  // now. The count still being 1 shows that only the own hit was reported.
  ASSERT_TRUE(host_->RunUntil([&] { return Bullets()->getCount(UserSeat::leftTop) == 0; }, 300));
  EXPECT_EQ(sender_->hits.size(), 1u);
}

TEST_F(SampleSeats, CatchAnswerCreditsTheOwnSeatAndPlaysTheCatch) {
  FishStructs::SceneRespone scene;
  scene.sceneid = 1;
  scene.usetime = 14000;
  ZvPacket::RecvSceneInfo().makeScene(scene);
  host_->Step(4);
  GameFish* fish = nullptr;
  GameController::getSceneMgrStatic()->FishMgrImpl()->forEachFish([&](std::uint32_t, GameFish& f) {
    if (!fish) fish = &f;
  });
  ASSERT_NE(fish, nullptr);
  FishStructs::HitFishRespone answer;
  answer.uin = kOwn;
  answer.score = 500;
  answer.gunid = 1;
  FishStructs::FishHitData hit;
  hit.fishid = fish->id();
  hit.score = 500;
  answer.fishdata.push_back(hit);
  // The answer is packed into bytes and handed to the receiver as a network message would be, so
  // the test covers the decoding too.
  const std::vector<std::uint8_t> bytes = answer.packData();
  ZvPacket::RecvCatchFish handler;
  static_cast<ZvLib::IRecvMsg&>(handler).OnRecv(FishStructs::MsgType::HITFISHRESPONE, bytes);
  // 1234567 + 500 = 1235067. The test sends no balance event itself, so the new text on the seat
  // comes from handling the answer.
  EXPECT_EQ(own_->curBalance(), 1235067);
  EXPECT_EQ(View(UserSeat::rightBottom)->scoreText()->text(), "1235067");
  EXPECT_TRUE(fish->isDead());
}

// The seat panel shows the own seat's notice and the VIP notices, and a leaving player's seat
// loses its coin columns and notices while the other seats keep theirs.
TEST_F(SampleSeats, ALeavingPlayersSeatLosesItsColumnsAndNoticesOnly) {
  auto* texts = dynamic_cast<ShowTextMgr*>(GameController::Instance()->showTextMgr());
  ASSERT_NE(texts, nullptr);
  auto* here = dynamic_cast<ShowHereMgr*>(texts->hereMgr());
  auto* vip = dynamic_cast<ShowVipEnterMgr*>(texts->vipEnterMgr());
  ASSERT_TRUE(here && vip);
  EXPECT_NE(here->notice(UserSeat::rightBottom), nullptr);
  auto bo = SeatPlayer(kBo, UserSeat::leftBottom, 1, 9);
  // The level is set before the join event, since the VIP notice appears in response to that
  // event.
  bo->vipLevel(2);
  ZvLib::EventSystem::SendEvent(Event_GAME::userJoin, kBo);
  ASSERT_NE(vip->notice(UserSeat::leftBottom), nullptr);
  auto* columns = dynamic_cast<CoinColumnMgr*>(GameController::getSceneMgrStatic()->CoinColumnMgr());
  ASSERT_NE(columns, nullptr);
  // Both players get a column, so that Ann's can show that Bo's leaving clears his seat alone.
  columns->playEffect(kAnn, 500, 1);
  columns->playEffect(kBo, 500, 1);
  ASSERT_EQ(columns->columns(UserSeat::leftTop).size(), 1u);

  ZvLib::EventSystem::SendEvent(Event_GAME::userLeave, kBo);
  room()->userLeave(kBo);
  EXPECT_TRUE(columns->columns(UserSeat::leftBottom).empty());
  EXPECT_EQ(vip->notice(UserSeat::leftBottom), nullptr);
  EXPECT_EQ(columns->columns(UserSeat::leftTop).size(), 1u);
  EXPECT_NE(here->notice(UserSeat::rightBottom), nullptr);
}

TEST_F(SampleSeats, AGrantedSeatThatAnotherPlayerHoldsMakesHimLeave) {
  // Holding the shared pointer keeps Ann's object alive after the room drops her, so that isLeft
  // can still be read.
  auto ann = room()->getUserByUin(kAnn);
  ASSERT_NE(ann, nullptr);
  auto* columns = dynamic_cast<CoinColumnMgr*>(GameController::getSceneMgrStatic()->CoinColumnMgr());
  ASSERT_NE(columns, nullptr);
  columns->playEffect(kAnn, 500, 1);
  ASSERT_EQ(columns->columns(UserSeat::leftTop).size(), 1u);
  // The grant comes for a seat that is still taken. No userLeave is sent for Ann here: handling
  // the grant has to remove her, clear her columns and then seat the own player.
  ZvLib::EventSystem::SendEvent(Event_GAME::userChgSeat, static_cast<std::uint8_t>(UserSeat::leftTop));
  EXPECT_TRUE(ann->isLeft());
  EXPECT_EQ(room()->getUserByUin(kAnn), nullptr);
  EXPECT_TRUE(columns->columns(UserSeat::leftTop).empty());
  EXPECT_EQ(room()->getUserBySeat(UserSeat::leftTop), own_);
  EXPECT_EQ(panel_->getSelfSeat(), View(UserSeat::leftTop));
  EXPECT_EQ(View(UserSeat::leftTop)->nameText()->text(), "p1000");
  EXPECT_TRUE(Shown(View(UserSeat::rightBottom)->joinView()));
}

}  // namespace
}  // namespace gametest
