// The game scene of the sample world against a loopback game server, through the real network
// manager and the real request senders: a shot, the net it opens on a fish, the catch answer
// coming back, and leaving the room.
#include <gtest/gtest.h>

#include "../net/NetTestUtil.h"
#include "ShootFixture.h"
#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/TextMesh.h"
#include "engine/testing/TestHost.h"
#include "framework/Events.h"
#include "framework/Manager.h"
#include "framework/PoolManager.h"
#include "game/fish/GameFish.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/scene/GameSceneRegistration.h"
#include "game/shooting/GameShootManager.h"
#include "game/shooting/SeatGun.h"
#include "game/shooting/UserSeats.h"
#include "handlers/GameRoomRequests.h"
#include "handlers/PacketRegistration.h"
#include "net/NetManager.h"
#include "net/PacketManager.h"
#include "protocol/Messages.h"
#include "support/LoopbackPeer.h"
#include "ui/ScreenInfo.h"

namespace gametest {
namespace {

using fishtest::LoopbackPeer;
namespace FS = FishStructs;

// Keeps the question box's OK action, so the test can answer it.
class AnsweringBox : public ZvLib::IMessageBox {
 public:
  std::function<void()> ok;
  void setButton(ButtonType type, const std::string&, std::function<void()> action) override {
    if (type == ButtonType::OK) ok = std::move(action);
  }
  void showNotify(const std::string&, const std::string&, bool, bool) override {}
  void showMessageNotify(const std::string&, std::function<void()>) override {}
  void SetContextFit(bool) override {}
  void hide() override {}
};

class OnTheWire : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kOwn = 1000;

  void SetUp() override {
    engine::RegisterRenderComponents();
    ZvLib::RegisterPoolComponents();
    RegisterGameComponents();
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    engine::Resources::ClearCache();
    engine::RegisterPhysicsComponents();  // after the package: the layer names are its own
    ZvDict::DictManager::Instance()->Clear();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
    host_ = std::make_unique<engine::testing::TestHost>();
    host_->AdvanceClock(100);
    ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers"));
    packets()->Release();
    ZvPacket::GameScene_InitRegisterPacket(*packets());
    net_ = static_cast<ZvLib::NetManager*>(ZvLib::NetManager::Instance());
    ZvLib::EventSystem::Register(Events::EventsNetState::Connect,
                                 ZvLib::OnEventFunc::Make(this, &kKey, [this](int32_t, const std::any&) {
                                   connected_ = true;
                                 }));
    host_->Step();
    ZvData::DataGame::Instance()->Clear();
    ZvData::DataUser::Instance()->uin(kOwn);
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set([this] { return &box_; });
    GameShootManager::Instance();
    static_cast<GameShootManager*>(GameShootManager::Instance())->setSender(nullptr);  // the network
    ZvLib::ServiceSource<IGameController>::Set([]() -> IGameController* { return GameController::Instance(); });
    own_ = SeatPlayer(kOwn, UserSeat::rightBottom, 1, 1234567);
    SeatPlayer(2000, UserSeat::leftTop, 2, 500);
    auto tpl = engine::Resources::LoadTemplate("Scenes/Game");
    ASSERT_TRUE(tpl);
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::Instantiate(*tpl, nullptr, &errors));
    ASSERT_TRUE(errors.empty()) << errors.front();
    host_->Step(2);

    ZvLib::ServInfo info;
    info.strServer = LoopbackPeer::kPrimaryHost;
    info.nPort = peer_.port();
    info.nType = ZvLib::ServerType::GAME_SERVER;
    net_->Connect(&info);
    ASSERT_TRUE(StepUntil([&] { return connected_; }));
  }
  void TearDown() override {
    ZvLib::EventSystem::UnRegisterEvent(Events::EventsNetState::Connect, ZvLib::OnEventFunc::Make(this, &kKey, {}));
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set({});
    ZvLib::ServiceSource<IGameController>::Set({});
    packets()->Release();
    ZvData::DataGame::Instance()->Clear();
    ZvData::DataUser::Instance()->uin(0);
    host_.reset();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    ZvDict::DictManager::Instance()->Clear();
  }
  static ZvLib::PacketManager* packets() {
    return static_cast<ZvLib::PacketManager*>(ZvLib::PacketManager::Instance());
  }
  // Frames at the real pace, so the network threads move between them (bounded).
  bool StepUntil(const std::function<bool()>& done) {
    return fishtest::PollUntil(done, [this] { host_->Step(); });
  }
  template <typename M>
  std::vector<M> Sent() {
    std::vector<M> out;
    for (const auto& f : peer_.Frames())
      if (f.id == M::kId) out.emplace_back(f.bytes);
    return out;
  }
  template <typename M>
  bool WaitForSent(std::size_t count = 1) {
    return StepUntil([&] { return Sent<M>().size() >= count; });
  }
  GameFishMgr* Fishes() { return GameController::getSceneMgrStatic()->FishMgrImpl(); }

  static constexpr char kKey = 0;
  LoopbackPeer peer_{fishtest::kCheckCode};
  std::unique_ptr<engine::testing::TestHost> host_;
  ZvLib::NetManager* net_ = nullptr;
  bool connected_ = false;
  AnsweringBox box_;
  std::shared_ptr<ZvData::RoomUser> own_;
};

TEST_F(OnTheWire, AShotAndItsNetGoOutAndTheCatchAnswerCreditsTheBalance) {
  FS::SceneRespone scene;
  scene.sceneid = 1;
  scene.usetime = 14000;
  peer_.Push(0, scene);  // the scene answer comes over the wire too
  ASSERT_TRUE(StepUntil([&] { return Fishes()->fishCount() > 0; }));
  host_->Step(2);
  GameFish* target = nullptr;
  Fishes()->forEachFish([&](std::uint32_t, GameFish& f) {
    if (!target) target = &f;
  });
  ASSERT_NE(target, nullptr);
  // The fish hold still, so the bullet meets the one it was aimed at.
  Fishes()->forEachFish([](std::uint32_t, GameFish& f) { f.mover()->SetEnabled(false); });
  host_->Step(10);  // past the first cool-down
  auto* gun = dynamic_cast<SeatGunMgr*>(UserSeatPanel::instance()->seatView(UserSeat::rightBottom)->theGun());
  ASSERT_NE(gun, nullptr);
  gun->setDirect(target->position().x, target->position().y, false);
  const engine::Vector3 dir = gun->getDirect();
  ASSERT_EQ(GameShootManager::Instance()->reqShoot(), IGameShootManager::RESULT::Succ);
  const std::int64_t charged = own_->curBalance();
  EXPECT_LT(charged, 1234567);

  ASSERT_TRUE(WaitForSent<FS::ShootRequest>());
  const FS::ShootRequest shot = Sent<FS::ShootRequest>().front();
  EXPECT_EQ(shot.uin, kOwn);
  EXPECT_EQ(shot.order, 1u);
  EXPECT_EQ(shot.x, ZvPacket::ReqShoot::ToWire(dir.x));
  EXPECT_EQ(shot.y, ZvPacket::ReqShoot::ToWire(dir.y));
  EXPECT_NE(shot.x | shot.y, 0);
  EXPECT_EQ(shot.is_robot, 0);

  // The bullet meets a fish on its way (the one aimed at, or one swimming in front of it); its
  // net reports the live fish under it with the shot's order.
  ASSERT_TRUE(WaitForSent<FS::HitFishRequest>());
  const FS::HitFishRequest hit = Sent<FS::HitFishRequest>().front();
  EXPECT_EQ(hit.uin, kOwn);
  EXPECT_EQ(hit.order, 1u);
  EXPECT_EQ(hit.is_robot, 0);
  ASSERT_FALSE(hit.fishdata.empty());
  EXPECT_LE(hit.fishdata.size(), 5u);
  for (const auto& d : hit.fishdata) {
    GameFish* f = Fishes()->findFish(d.fishid, false);
    ASSERT_NE(f, nullptr) << d.fishid;
    EXPECT_FALSE(f->isDead());
  }
  target = Fishes()->findFish(hit.fishdata.front().fishid, false);

  // The server's catch answer: the fish dies and the own seat shows the credited balance.
  FS::HitFishRespone answer;
  answer.uin = kOwn;
  answer.score = 500;
  answer.gunid = 1;
  FS::FishHitData caught;
  caught.fishid = target->id();
  caught.score = 500;
  answer.fishdata.push_back(caught);
  peer_.Push(0, answer);
  ASSERT_TRUE(StepUntil([&] { return target->isDead(); }));
  EXPECT_EQ(own_->curBalance(), charged + 500);
  EXPECT_EQ(UserSeatPanel::instance()->seatView(UserSeat::rightBottom)->scoreText()->text(),
            std::to_string(charged + 500));
}

TEST_F(OnTheWire, LeavingAfterTheQuestionSendsTheQuitRequest) {
  GameController* controller = GameController::Instance();
  ASSERT_NE(controller, nullptr);
  controller->onBack();
  host_->Step(3);
  EXPECT_TRUE(Sent<FS::OutGameRequest>().empty());  // nothing before the player says yes
  ASSERT_TRUE(box_.ok);
  box_.ok();
  ASSERT_TRUE(WaitForSent<FS::OutGameRequest>());
  const auto quits = Sent<FS::OutGameRequest>();
  ASSERT_EQ(quits.size(), 1u);
  EXPECT_EQ(quits[0].uin, kOwn);
}

}  // namespace
}  // namespace gametest
