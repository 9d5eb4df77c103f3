// The own player's shooting rules and hit requests: the checks and their order, the cool-down
// and where it comes from, the bullet limit with its one warning, charging, order numbers, the
// wire direction, and which fish one net reports.
#include <algorithm>

#include "ShootFixture.h"
#include "config/LanguageManager.h"
#include "game/fish/GameFish.h"
#include "handlers/GameRoomRequests.h"

namespace gametest {
namespace {

using RESULT = IGameShootManager::RESULT;

// Stands in for the own gun. getDirect gives back whatever direction holds, so a test picks the
// shot's direction by writing that field; the overload taking two floats leaves it unchanged.
class FakeGun : public ISeatGunControl {
 public:
  engine::Vector3 direction{0, 1, 0};
  // Order numbers in the order of the shoot calls, to be compared with those the sender recorded.
  std::vector<std::uint32_t> fired;
  void setDirect(const engine::Vector3& d, bool) override { direction = d; }
  void setDirect(float, float, bool) override {}
  void shoot(std::uint32_t order) override { fired.push_back(order); }
  SeatGunType curSeatGunType() const override { return SeatGunType::Normal; }
  SeatGunType preSeatGunType() const override { return SeatGunType::Normal; }
  void changeSeatGun(SeatGunType) override {}
  void setDuration(float) override {}
  void loadGun(const std::shared_ptr<ZvData::IRoomUser>&) override {}
  engine::Vector3 getDirect() const override { return direction; }
  bool isSelf() const override { return true; }
  void isSelf(bool) override {}
  void Clear() override {}
  bool isLockFish() const override { return false; }
  void isLockFish(bool) override {}
};

class FakeSeat : public ISeatInfo {
 public:
  FakeGun gun;
  std::vector<std::int64_t> shown;
  void showUserScore(const std::shared_ptr<ZvData::IRoomUser>& user) override {
    // A null user is recorded as -1, which keeps it apart from a real balance of 0.
    shown.push_back(user ? user->curBalance() : -1);
  }
  ISeatGunMgr* theGun() override { return &gun; }
  engine::Vector3 gunPoint() const override { return {}; }
};

// Answers every lookup, by seat, by uin or for the own player, with the same seat, so whatever
// reaches a seat here lands in one record.
class FakePanel : public engine::Component, public IUserSeatMgr {
 public:
  FakeSeat seat;
  ISeatInfo* getUserSeat(UserSeat) override { return &seat; }
  ISeatInfo* getUserSeat(std::uint32_t) override { return &seat; }
  ISeatInfo* getSelfSeat() override { return &seat; }
};

// The count of bullets in flight is whatever the test puts in self. A shot does not raise it,
// since createBullet makes nothing, so the limit tests set it before each call.
class FakeBullets : public engine::Component, public IGameBulletMgr {
 public:
  std::int32_t self = 0;
  std::int32_t getCount(UserSeat) override { return self; }
  std::int32_t getSelfCount() override { return self; }
  Bullet* createBullet(UserSeat, const std::string&) override { return nullptr; }
};

class ShootingRules : public ShootWorld {
 protected:
  void AddSceneParts(engine::SceneObject* sm) override {
    bullets_ = engine::SceneObject::Create("BulletMgr", sm)->AddComponent<FakeBullets>();
  }
  void AddSeatPanel(engine::SceneObject* panel) override { panel_ = panel->AddComponent<FakePanel>(); }
  void SetUp() override {
    ShootWorld::SetUp();
    // Starts the cool-down, so a test that wants its first shot accepted has to let time pass
    // first.
    shoot().initGame();
  }
  // Past any cool-down of these tests.
  void Wait(double seconds = 1.0) { host_->AdvanceClock(seconds); }
  FakeGun& gun() { return panel_->seat.gun; }

  FakePanel* panel_ = nullptr;
  FakeBullets* bullets_ = nullptr;
};

TEST_F(ShootingRules, CoolDownStartsAtTheResetThenFollowsTheOwnGunUntilTheNextGame) {
  // The first game of the process waits the built-in 0.2 s.
  EXPECT_EQ(shoot().reqShoot(), RESULT::ColdTime);
  host_->AdvanceClock(0.19);
  EXPECT_EQ(shoot().reqShoot(), RESULT::ColdTime);
  // 0.19 + 0.02 = 0.21 s since the reset, just past the 0.2 s.
  host_->AdvanceClock(0.02);
  EXPECT_EQ(shoot().reqShoot(), RESULT::Succ);
  // Gun 1's speed (300 ms) is taken when the own player is first found.
  EXPECT_FLOAT_EQ(shoot().coldTime(), 0.3f);
  host_->AdvanceClock(0.29);
  EXPECT_EQ(shoot().reqShoot(), RESULT::ColdTime);
  host_->AdvanceClock(0.02);
  EXPECT_EQ(shoot().reqShoot(), RESULT::Succ);
  // A later gun change keeps 0.3 s within this game.
  self_->gunid(2);
  // 0.31 s is past gun 1's 0.3 s but short of gun 2's 0.5 s, so success here shows that the old
  // value still holds.
  host_->AdvanceClock(0.31);
  EXPECT_EQ(shoot().reqShoot(), RESULT::Succ);
  // A button click restarts the cool-down.
  host_->AdvanceClock(0.31);
  // The 0.31 s just waited would have allowed a shot; moving the last shot time to now is what
  // refuses it.
  shoot().lastShootTime(GameShootManager::NowTicks());
  EXPECT_EQ(shoot().reqShoot(), RESULT::ColdTime);
  // The next game starts with the value this one left, then takes gun 2's 500 ms.
  shoot().initGame();
  // Again 0.31 s: enough for the 0.3 s carried over, too little for gun 2. The new value is taken
  // during this accepted shot and counts from the next one.
  host_->AdvanceClock(0.31);
  EXPECT_EQ(shoot().reqShoot(), RESULT::Succ);
  EXPECT_FLOAT_EQ(shoot().coldTime(), 0.5f);
}

// The limit closes at 50 and opens only below 40, so 45 and 40 are refused after 50 although 49
// was accepted before it. The steps share one state and depend on their order: the second 39
// expects an empty log because the box was already hidden by the first.
TEST_F(ShootingRules, BulletLimitStopsAt50WarnsOnceAndLiftsBelow40) {
  struct Step {
    int inFlight;
    RESULT expected;
    Log box;
  };
  // The recorder adds " +action" when a button gets a callback, so this exact text also requires
  // that the confirm button has none.
  const std::string warn = "button 2 " + ZvLib::LanguageManager::getValue(ZvLib::LanguageKeyDefine::Confirm);
  const std::string notify = "notify " + ZvLib::LanguageManager::getValue(130217) + " title= close=0 back=1";
  const std::vector<Step> steps = {
      {49, RESULT::Succ, {}},       {50, RESULT::ExceedMax, {warn, notify}},
      {45, RESULT::ExceedMax, {}},  {40, RESULT::ExceedMax, {}},
      {39, RESULT::Succ, {"hide"}}, {39, RESULT::Succ, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.inFlight);
    // Without the wait the cool-down would refuse the call before the limit is looked at.
    Wait();
    box_.log.clear();
    bullets_->self = s.inFlight;
    EXPECT_EQ(shoot().reqShoot(), s.expected);
    EXPECT_EQ(box_.log, s.box);
  }
}

// The price of a shot is taken from the local balance at once, and the seat is shown the reduced
// value: 10 - 10 = 0. With 9 the shot is refused and nothing is deducted.
TEST_F(ShootingRules, BalanceExactlyTheGunLevelShootsDownToZero) {
  self_->coin(10);
  Wait();
  EXPECT_EQ(shoot().reqShoot(), RESULT::Succ);
  EXPECT_EQ(self_->curBalance(), 0);
  EXPECT_EQ(panel_->seat.shown, std::vector<std::int64_t>{0});
  self_->coin(9);
  Wait();
  EXPECT_EQ(shoot().reqShoot(), RESULT::NotEnoughBalance);
  EXPECT_EQ(self_->curBalance(), 9);
}

TEST_F(ShootingRules, AGunOfLevelZeroOrBelowCannotShootAndLeavesTheBalance) {
  for (std::uint32_t gunid : {5u, 6u}) {
    SCOPED_TRACE(gunid);
    self_->gunid(gunid);
    // Plenty of balance, so the refusal cannot come from a lack of it.
    self_->coin(1000);
    Wait();
    EXPECT_EQ(shoot().reqShoot(), RESULT::Error);
    EXPECT_EQ(self_->curBalance(), 1000);
  }
  EXPECT_TRUE(sender_->shots.empty());
  EXPECT_TRUE(gun().fired.empty());
}

// The first three rows would fail later checks too, so the result tells which check ran first: the
// first row has 60 bullets in flight and no seated player, yet must answer ColdTime. The last row
// fails on the balance alone.
TEST_F(ShootingRules, FirstFailingCheckDecides) {
  struct Case {
    const char* name;
    bool coolDown;
    int inFlight;
    std::int64_t coin;
    bool seated;
    RESULT expected;
  };
  const std::vector<Case> cases = {
      {"cool-down before everything", true, 60, 0, false, RESULT::ColdTime},
      {"limit before player and balance", false, 60, 0, false, RESULT::ExceedMax},
      {"no own player before balance", false, 0, 0, false, RESULT::Error},
      {"balance", false, 0, 5, true, RESULT::NotEnoughBalance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shoot().initGame();
    // A limit reached by an earlier row stays in force until a call sees fewer than 40 bullets, so
    // the count goes to 0 and the cool-down passes before the clearing call below.
    bullets_->self = 0;
    Wait();
    shoot().reqShoot();  // frees a limit left by the previous case
    if (!c.coolDown) Wait();
    bullets_->self = c.inFlight;
    self_->coin(c.coin);
    if (!c.seated) ZvData::DataGame::Instance()->room()->userLeave(kOwnUin);
    // Comes after the player has left, because the own player is looked up anew in each game. It
    // also restarts the cool-down, which the first row leaves running.
    shoot().initGame();
    if (!c.coolDown) Wait();
    EXPECT_EQ(shoot().reqShoot(), c.expected);
    // self_ keeps the user alive while it is out of the room, so the same object can be seated
    // again for the next row.
    if (!c.seated) ZvData::DataGame::Instance()->room()->addUser(self_);
  }
  // Only the clearing call of the first row can send a shot; in the later rows it still finds the
  // balance of 0 set by the row before.
  EXPECT_TRUE(sender_->shots.size() <= 1u);
}

TEST_F(ShootingRules, OrdersRunOneTwoThreeAndRefusalsTakeNoNumber) {
  Wait();
  EXPECT_EQ(shoot().reqShoot(), RESULT::Succ);
  EXPECT_EQ(shoot().reqShoot(), RESULT::ColdTime);
  Wait();
  self_->coin(5);
  EXPECT_EQ(shoot().reqShoot(), RESULT::NotEnoughBalance);
  self_->coin(1000);
  // No wait since the refusal for balance: a refused shot does not restart the cool-down.
  EXPECT_EQ(shoot().reqShoot(), RESULT::Succ);
  Wait();
  EXPECT_EQ(shoot().reqShoot(), RESULT::Succ);
  std::vector<std::uint32_t> sent;
  for (const auto& s : sender_->shots) sent.push_back(s.order);
  EXPECT_EQ(sent, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(gun().fired, (std::vector<std::uint32_t>{1, 2, 3}));
  // A new game numbers from 1 again.
  shoot().initGame();
  Wait();
  shoot().reqShoot();
  ASSERT_FALSE(gun().fired.empty());
  EXPECT_EQ(gun().fired.back(), 1u);
}

// Truncation differs from rounding in the last row: 0.99999 gives 9999.9 and goes out as 9999, and
// -0.00449 gives -44.9 and goes out as -44, not -45.
TEST_F(ShootingRules, DirectionGoesOnTheWireTimes10000TruncatedTowardZero) {
  struct Case {
    engine::Vector3 dir;
    std::int32_t x, y;
  };
  const std::vector<Case> cases = {
      {{0.6f, 0.8f, 0}, 6000, 8000},
      {{-0.70710677f, 0.70710677f, 0}, -7071, 7071},
      {{0.99999f, -0.00449f, 0}, 9999, -44},
  };
  for (const Case& c : cases) {
    Wait();
    gun().direction = c.dir;
    ASSERT_EQ(shoot().reqShoot(), RESULT::Succ);
    ASSERT_FALSE(sender_->shots.empty());
    const auto& s = sender_->shots.back();
    EXPECT_EQ(ZvPacket::ReqShoot::ToWire(s.x), c.x);
    EXPECT_EQ(ZvPacket::ReqShoot::ToWire(s.y), c.y);
  }
}

// ---- hit requests ----

std::vector<std::uint32_t> Ids(const std::vector<FishStructs::FishData>& list) {
  std::vector<std::uint32_t> ids;
  for (const auto& d : list) ids.push_back(d.fishid);
  return ids;
}

// Adds real fish to the rules world. The tests call reqCatch directly with a net position, an
// order number and a locked fish id, where 0 means no lock, and read the recorded requests.
class HitRequests : public ShootingRules {
 protected:
  void SetUp() override {
    ShootingRules::SetUp();
    BringFish();
    normals_ = FishOfType(1);
    // Seven, so that one net can cover more fish than the five a request reports.
    ASSERT_EQ(normals_.size(), 7u);
    // Everything away from the net at (0, 0) unless a test moves it there.
    float x = -6;
    for (std::uint32_t type : {1u, 2u, 3u, 4u}) {
      const std::vector<GameFish*> ofType = FishOfType(type);
      ASSERT_FALSE(ofType.empty()) << "no fish of type " << type;
      // x grows before it is used, so the ten fish stand in a row at y = 3 from x = -5.1 to x =
      // 3.0.
      for (GameFish* f : ofType) Place(f, x += 0.9f, 3);
    }
  }
  std::vector<GameFish*> normals_;
};

TEST_F(HitRequests, LockedLiveFishIsReportedAloneElseTheFishUnderTheNet) {
  GameFish* locked = FishOfType(4).front();
  // Lies under the net while the locked fish stays up in the row, so reporting the locked one
  // alone shows that the lock beats the position.
  Place(normals_[0], 0.1f, 0);
  shoot().reqCatch({0, 0, 0}, 7, locked->id());
  ASSERT_EQ(sender_->hits.size(), 1u);
  EXPECT_EQ(Ids(sender_->hits[0].fishdata), std::vector<std::uint32_t>{locked->id()});
  EXPECT_EQ(sender_->hits[0].order, 7u);
  EXPECT_EQ(sender_->hits[0].uin, kOwnUin);

  // The locked fish died on the way: the net reports what lies under it.
  locked->onCatch(kOtherUin, 1, 1);
  shoot().reqCatch({0, 0, 0}, 8, locked->id());
  ASSERT_EQ(sender_->hits.size(), 2u);
  EXPECT_EQ(Ids(sender_->hits[1].fishdata), std::vector<std::uint32_t>{normals_[0]->id()});
}

TEST_F(HitRequests, SevenFishUnderOneNetAllFlashFiveAreReportedEachOnce) {
  for (GameFish* f : normals_) Place(f, 0.05f, 0.05f);
  shoot().reqCatch({0, 0, 0}, 3, 0);
  ASSERT_EQ(sender_->hits.size(), 1u);
  std::vector<std::uint32_t> ids = Ids(sender_->hits[0].fishdata);
  EXPECT_EQ(ids.size(), 5u);
  // std::unique finds only neighbouring duplicates, so the ids are sorted first; it returns end()
  // when there are none.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
  for (GameFish* f : normals_) {
    ASSERT_NE(f->color(), nullptr);
    EXPECT_EQ(f->color()->state(), FishColor::COLOR_STATE::DOING) << f->id();
  }
}

TEST_F(HitRequests, BombsReportTheirTargets) {
  GameFish* bomb = FishOfType(2).front();
  GameFish* screen = FishOfType(3).front();
  GameFish* four = FishOfType(4).front();
  Place(bomb, 0, 0);
  // Three ordinary fish lie under the net with the bomb; the other four stay in the row and can be
  // reported only as targets.
  for (int i = 0; i < 3; ++i) Place(normals_[i], 0.1f * i, -0.1f);
  shoot().reqCatch({0, 0, 0}, 1, 0);
  ASSERT_EQ(sender_->hits.size(), 1u);
  const auto& typeHit = sender_->hits[0];
  EXPECT_EQ(typeHit.fishtypedata, bomb->id());
  // The bomb targets kinds 1 and 4: every such fish on the screen.
  std::vector<std::uint32_t> targets = Ids(typeHit.fishtypeid);
  std::sort(targets.begin(), targets.end());
  std::vector<std::uint32_t> expected;
  for (GameFish* f : normals_) expected.push_back(f->id());
  expected.push_back(four->id());
  std::sort(expected.begin(), expected.end());
  // Eight ids: the seven of type 1 and the one of type 4. The three under the net are in this list
  // and in fishdata as well.
  EXPECT_EQ(targets, expected);
  std::vector<std::uint32_t> plain = Ids(typeHit.fishdata);
  std::sort(plain.begin(), plain.end());
  std::vector<std::uint32_t> three = {normals_[0]->id(), normals_[1]->id(), normals_[2]->id()};
  std::sort(three.begin(), three.end());
  EXPECT_EQ(plain, three);

  // Clears the new net's place at (-3, -3) of everything but the full-screen bomb.
  Place(bomb, 5, 3.5f);
  for (GameFish* f : normals_) Place(f, 2, 2);
  Place(screen, -3, -3);
  shoot().reqCatch({-3, -3, 0}, 2, 0);
  ASSERT_EQ(sender_->hits.size(), 2u);
  EXPECT_EQ(sender_->hits[1].fishscreendata, screen->id());
  // Every live fish on the screen, each once (the bomb itself included).
  EXPECT_EQ(Ids(sender_->hits[1].fishdata).size(), LiveIds().size());

  // The single-value kinds each go to their own field.
  struct Single {
    FishType kind;
    bool screen;  // fishscreendata, else fishbilldata
  };
  GameFish* alone = normals_.back();
  Place(alone, -6, 3);
  std::uint32_t order = 3;
  for (const Single& k : {Single{FishType::FreezenBomb, true}, Single{FishType::Card, false},
                          Single{FishType::Boat, false}}) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    alone->setFishType(k.kind);
    shoot().reqCatch({-6, 3, 0}, order++, 0);
    // order has already moved on: the first round sends 3, leaves order at 4 and expects three
    // requests in all, two of them from the bombs above.
    ASSERT_EQ(sender_->hits.size(), order - 1);
    const auto& hit = sender_->hits.back();
    EXPECT_EQ(hit.fishscreendata, k.screen ? alone->id() : 0u);
    EXPECT_EQ(hit.fishbilldata, k.screen ? 0u : alone->id());
    EXPECT_TRUE(hit.fishdata.empty());
  }
}

// The fish at (0, 0) would be reported by an ordinary net, so the first call is silent only
// because of order 0 and the last only because of the kind None. The net at (4, -4) has no fish
// near it.
TEST_F(HitRequests, NothingIsSentForOrderZeroAnEmptyNetOrAFishOfKindNone) {
  Place(normals_[0], 0, 0);
  shoot().reqCatch({0, 0, 0}, 0, 0);
  shoot().reqCatch({4, -4, 0}, 5, 0);
  normals_[0]->setFishType(FishType::None);
  shoot().reqCatch({0, 0, 0}, 6, 0);
  EXPECT_TRUE(sender_->hits.empty());
}

}  // namespace
}  // namespace gametest
