// The catch effects on the headless host: coin grids, coin columns and score texts by table,
// the effect classes found by name, the timed end, layers, a catch answer played through the
// real effect managers with every pooled object back in its pool at the end.
#include <filesystem>

#include "support/SeatsController.h"
#include "GameFixture.h"
#include "data/RoomUser.h"
#include "engine/io/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRegistration.h"
#include "framework/PoolManager.h"
#include "game/effects/CoinEffects.h"
#include "handlers/GameRoomHandlers.h"
#include "protocol/Messages.h"
#include "ui/UIDepth.h"

namespace gametest {
namespace {

class FakeSeat : public ISeatInfo, public ICoinPoint, public IColumnPoint {
 public:
  engine::Vector3 coin{5, -4, 0};
  engine::Vector3 column{4, -3, 0};
  void showUserScore(const std::shared_ptr<ZvData::IRoomUser>&) override {}
  ISeatGunMgr* theGun() override { return nullptr; }
  engine::Vector3 gunPoint() const override { return {0, -5, 0}; }
  engine::Vector3 coinPoint() const override { return coin; }
  engine::Vector3 columnPoint() const override { return column; }
};

using FakeController = fishtest::SeatsController<FakeSeat>;

std::string ReadAsset(const std::string& rel) {
  std::ifstream in(std::filesystem::path(FISH_SOURCE_DIR) / "assets" / rel, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CatchEffects : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    engine::RegisterUiComponents();
    // The shipped effect templates and pictures, and a fish table that names them.
    for (const char* rel :
         {"GameScene/CoinEffect/GoldCoin5.tpl.json", "GameScene/ScoreEffect/FishScore.tpl.json",
          "GameScene/DiedEffect/Die1.tpl.json", "GameScene/CoinColumn/CoinColumnEffect.tpl.json",
          "Atlas/GameScene/CatchEffect.atlas.json", "Atlas/GameScene/CatchEffect.png",
          "Atlas/GameScene/Game2.atlas.json", "Atlas/GameScene/Game2.png"})
      package_->Write(rel, ReadAsset(rel));
    package_->Write("Json/tDictFishEx.json", R"([
      {"TypeID":1,"CoinEffect":"GoldCoin5","ScoreEffect":"FishScore","Effect1":"Die1"},
      {"TypeID":4,"CoinEffect":"GoldCoin5","ScoreEffect":"FishScore","Effect1":"Die1"}])");
    package_->Write(
        "GameScene/ScoreEffect/Bogus.tpl.json",
        R"({"format": "template/1", "root": {"name": "Bogus", "components": [{"type": "TextMesh"}]}})");

    engine::Resources::ClearCache();
    engine::SceneObject* effects = sceneMgr_->gameObject()->FindChild("EffectMgr");
    for (const char* name : {"GameCoinEffectMgr", "ScoreEffectMgr", "DiedEffectMgr"}) {
      engine::SceneObject* recorder = effects->FindChild(name);
      recorder->SetName(std::string(name) + " (recorder)");
      engine::Destroy(recorder);
    }
    coins_ = engine::SceneObject::Create("GameCoinEffectMgr", effects)->AddComponent<GameCoinEffectMgr>();
    scores_ = engine::SceneObject::Create("ScoreEffectMgr", effects)->AddComponent<ScoreEffectMgr>();
    died_ = engine::SceneObject::Create("DiedEffectMgr", effects)->AddComponent<DiedEffectMgr>();
    columns_ = effects->FindChild("CoinColumnMgr")->GetComponent<CoinColumnMgr>();  // the scene made it

    controller_.scene = sceneMgr_;
    for (UserSeat s : {UserSeat::leftTop, UserSeat::rightTop, UserSeat::rightBottom, UserSeat::leftBottom})
      controller_.seats[s];
    ZvLib::ServiceSource<IGameController>::Register(&controller_);
    SeatUser(7, UserSeat::rightBottom);
    SeatUser(8, UserSeat::leftTop);
    host_->SetDelta(0.01);
    Step();  // the clock's start-up jump is spent before any effect starts
    errors_.clear();
  }
  void TearDown() override {
    ZvLib::ServiceSource<IGameController>::Unregister(&controller_);
    GameWorld::TearDown();
  }
  static void SeatUser(std::uint32_t uin, UserSeat seat) {
    auto user = std::make_shared<ZvData::RoomUser>();
    user->uin(uin);
    user->seat(seat);
    ZvData::DataGame::Instance()->roomInfo().addUser(user);
  }
  // Effects shown under a manager (pooled objects waiting elsewhere are not counted).
  static int Shown(engine::Component* mgr) {
    int n = 0;
    for (int i = 0; i < mgr->gameObject()->childCount(); ++i)
      n += mgr->gameObject()->GetChild(i)->activeSelf() ? 1 : 0;
    return n;
  }
  static int Children(engine::Component* mgr) { return mgr->gameObject()->childCount(); }
  template <typename T>
  static T* First(engine::Component* mgr) {
    for (int i = 0; i < mgr->gameObject()->childCount(); ++i)
      if (T* t = mgr->gameObject()->GetChild(i)->GetComponent<T>()) return t;
    return nullptr;
  }
  void Seconds(double s) { Step(static_cast<int>(s * 100 + 0.5)); }

  FakeController controller_;
  GameCoinEffectMgr* coins_ = nullptr;
  ScoreEffectMgr* scores_ = nullptr;
  DiedEffectMgr* died_ = nullptr;
  CoinColumnMgr* columns_ = nullptr;
};

TEST(CatchTables, CoinsPerMultipleColumnCoinsAndTexts) {
  const std::pair<std::int64_t, int> grid[] = {{-3, 0}, {0, 0},  {1, 0},  {2, 1},   {8, 4},   {9, 8},
                                               {10, 1}, {39, 3}, {40, 8}, {80, 16}, {81, 30}, {5000, 30}};
  for (auto [n, coins] : grid) EXPECT_EQ(CoinGridFor(n).coins(), coins) << n;
  EXPECT_EQ(CoinGridFor(9).columns, 4);
  EXPECT_EQ(CoinGridFor(81).rows, 3);
  const std::pair<std::int64_t, int> column[] = {{-4, -10}, {0, -10},  {1, 2},    {10, 20},
                                                 {100, 65}, {149, 78}, {150, 80}, {100000, 80}};
  for (auto [m, c] : column) EXPECT_EQ(ColumnCoins(m), c) << m;
  EXPECT_EQ(CatchMultiple(300, 0), 0);
  EXPECT_EQ(CatchMultiple(299, 100), 2);
  EXPECT_EQ(ScoreText(1234567), "1234567");
  EXPECT_EQ(ScoreText(0), "0");
}

TEST_F(CatchEffects, ClassNamesFollowTheManagersRules) {
  EXPECT_EQ(scores_->getClassName("FishScore"), "FishScoreEffect");
  EXPECT_EQ(coins_->getClassName("BombBurst"), "BombBurstEffect");
  EXPECT_EQ(died_->getClassName("Die1"), "DiedEffect");
  EXPECT_EQ(died_->getClassName("Gold3"), "DiedEffect");
  EXPECT_NE(EffectClassRegistry::Instance().Find("FishScoreEffect"), nullptr);
  EXPECT_EQ(EffectClassRegistry::Instance().Find("GameFish"), nullptr);  // not an effect class
}

TEST_F(CatchEffects, AnUnknownClassIsAnErrorAndItsObjectGoesBackToThePool) {
  EXPECT_EQ(scores_->getEffect("Bogus"), nullptr);
  EXPECT_EQ(errors_, std::vector<std::string>{"BogusEffect"});
  EXPECT_EQ(Children(scores_), 0);
  engine::SceneObject* pool = static_cast<ZvLib::PoolManager*>(ZvLib::PoolManager::Instance())
                                  ->getPool("GameScene/ScoreEffect/Bogus", 20)
                                  ->gameObject();
  ASSERT_EQ(pool->childCount(), 1);
  EXPECT_FALSE(pool->GetChild(0)->activeSelf());
  // Missing templates and empty names show nothing, silently.
  EXPECT_EQ(scores_->getEffect("Missing"), nullptr);
  EXPECT_EQ(scores_->getEffect(""), nullptr);
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(CatchEffects, ThePoolKeepsAnObjectItAlreadyHoldsOnce) {
  auto* pools = static_cast<ZvLib::PoolManager*>(ZvLib::PoolManager::Instance());
  engine::SceneObject* o = pools->getPooledObject("GameScene/DiedEffect/Die1", 1);
  ASSERT_NE(o, nullptr);
  engine::SceneObject* pool = pools->getPool("GameScene/DiedEffect/Die1", 1)->gameObject();
  o->SetParent(died_->gameObject());
  pools->recycle(o, 0);
  ASSERT_EQ(pool->childCount(), 1);
  // Handed back again while it waits in a full pool: kept, not destroyed or counted twice.
  pools->recycle(o, 0);
  Step();
  EXPECT_EQ(pool->childCount(), 1);
  EXPECT_FALSE(o->IsDestroyed());
  EXPECT_EQ(pools->getPooledObject("GameScene/DiedEffect/Die1", 1), o);
}

TEST_F(CatchEffects, ASecondStartRestartsTheTimedEndAndTheTemplatesComponentIsReused) {
  died_->playEffect({1, 2, 0}, 7, 10, "Die1");
  DiedEffect* e = First<DiedEffect>(died_);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->gameObject()->GetComponentsInChildren<DiedEffect>(true).size(), 1u);
  EXPECT_NE(e->ps, nullptr);
  EXPECT_NEAR(e->transform()->position().x, 1, 1e-5f);
  Seconds(1.0);
  e->play({1, 2, 0}, 7, 10);
  Seconds(1.2);  // 2.2 s after the first start, 1.2 s after the second
  EXPECT_TRUE(e->gameObject()->activeSelf());
  Seconds(0.4);
  EXPECT_FALSE(e->gameObject()->activeSelf());
  EXPECT_EQ(Children(died_), 0);
  // Taken again from the pool: the same component, no second one.
  died_->playEffect({0, 0, 0}, 7, 10, "Die1");
  EXPECT_EQ(First<DiedEffect>(died_), e);
  EXPECT_EQ(e->gameObject()->GetComponentsInChildren<DiedEffect>(true).size(), 1u);
}

TEST_F(CatchEffects, ManagerLayersComeFromItsDepthAndTextsDrawAboveOnce) {
  // Without a depth: layer Default, order 0, the template's layer stays.
  died_->playEffect({0, 0, 0}, 7, 10, "Die1");
  EXPECT_EQ(died_->sortLayer(), UIDepth::SortingLayerName::Default);
  EXPECT_EQ(died_->order(), 0);
  EXPECT_EQ(First<DiedEffect>(died_)->ps->sortingLayerName(), "Effect");

  auto* depth = scores_->gameObject()->AddComponent<UIDepth>();
  depth->sortLayerNameKey = UIDepth::SortingLayerName::GameEffect;
  depth->order = 3;
  scores_->playEffect({0, 0, 0}, 7, 50, "FishScore");
  auto* score = First<FishScoreEffect>(scores_);
  ASSERT_NE(score, nullptr);
  ASSERT_NE(score->msgTxt, nullptr);
  EXPECT_EQ(scores_->order(), 3);
  EXPECT_EQ(score->msgTxt->sortingLayerName(), "GameEffect");
  const int raised = score->msgTxt->sortingOrder();
  EXPECT_EQ(raised, 13);
  score->hide();
  scores_->playEffect({0, 0, 0}, 7, 50, "FishScore");
  ASSERT_EQ(First<FishScoreEffect>(scores_), score);
  EXPECT_EQ(score->msgTxt->sortingOrder(), raised);  // raised only the first time
}

TEST_F(CatchEffects, AScoreTemplateWithoutItsOwnClassShowsInPlaceForItsDuration) {
  // "Score" names the class ScoreEffect, which the template carries with its own duration.
  package_->Write("GameScene/ScoreEffect/Score.tpl.json",
                  R"({"format": "template/1", "root": {"name": "Score", "components": [
                      {"type": "TextMesh"}, {"type": "ScoreEffect", "duritation": 0.5}]}})");
  scores_->playEffect({3, 2, 0}, 7, 10, "Score");
  ScoreEffect* plain = First<ScoreEffect>(scores_);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->gameObject()->GetComponentsInChildren<ScoreEffect>(true).size(), 1u);
  EXPECT_NEAR(plain->transform()->position().x, 3, 1e-5f);
  Seconds(0.45);
  EXPECT_TRUE(plain->gameObject()->activeSelf());
  Seconds(0.1);
  EXPECT_EQ(Children(scores_), 0);
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

TEST_F(CatchEffects, ScoreTextsDriftTowardsTheCatchersSide) {
  for (auto [uin, dy] : {std::pair{7u, -1.0f}, std::pair{8u, 1.0f}}) {
    SCOPED_TRACE(uin);
    scores_->playEffect({2, 1, 0}, uin, 75, "FishScore");
    auto* s = First<FishScoreEffect>(scores_);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->msgTxt->text(), "75");
    Seconds(0.75);
    EXPECT_NEAR(s->transform()->position().y, 1, 1e-4f);
    Seconds(0.97);
    EXPECT_NEAR(s->transform()->position().y, 1 + dy, 0.05f);
    Seconds(0.1);
    EXPECT_EQ(Children(scores_), 0);
    EXPECT_EQ(s->msgTxt->text(), "");
  }
  // A catcher not in the room shows nothing and leaves nothing on the screen.
  scores_->playEffect({2, 1, 0}, 99, 75, "FishScore");
  EXPECT_EQ(Shown(scores_), 0);
}

TEST_F(CatchEffects, CoinsHopInAGridAndFlyToTheTarget) {
  coins_->coinSpaceX = 0.5f;
  coins_->coinSpaceY = 0.4f;
  coins_->PlayEffectByRowAndCol({1, 1, 0}, {6, -4, 0}, 3, 2, "GoldCoin5");
  ASSERT_EQ(Shown(coins_), 6);
  // Column by column, each row in turn: column 0 starts at x 0.5, row 0 at y 1.2.
  std::vector<engine::Vector3> starts;
  for (int i = 0; i < 6; ++i) starts.push_back(coins_->gameObject()->GetChild(i)->transform()->position());
  EXPECT_NEAR(starts[0].x, 0.5f, 1e-5f);
  EXPECT_NEAR(starts[0].y, 1.2f, 1e-5f);
  EXPECT_NEAR(starts[1].y, 0.8f, 1e-5f);
  EXPECT_NEAR(starts[5].x, 1.5f, 1e-5f);
  auto* first = coins_->gameObject()->GetChild(0)->transform();
  auto* last = coins_->gameObject()->GetChild(5)->transform();  // column 2: 0.2 s later
  Seconds(0.2);
  EXPECT_NEAR(first->position().y, 1.2f + 1.0f, 0.06f);  // top of the first hop
  EXPECT_NEAR(last->position().y, 0.8f, 1e-4f);          // still waiting
  Seconds(2.85);
  EXPECT_NEAR(first->position().x, 6, 0.2f);  // 1/30 of the flight left
  EXPECT_EQ(Shown(coins_), 6);
  Seconds(0.3);  // the last column lands 3.3 s after the start
  EXPECT_EQ(Children(coins_), 0);
  EXPECT_EQ(first->localScale().x, 1.0f);
  // The multiple sets the grid; an empty name shows nothing.
  coins_->playEffect({0, 0, 0}, {1, 1, 0}, 90, 10, "GoldCoin5");
  EXPECT_EQ(Shown(coins_), 8);
  coins_->playEffect({0, 0, 0}, {1, 1, 0}, 900, 10, "");
  EXPECT_EQ(Shown(coins_), 8);
}

TEST_F(CatchEffects, ColumnsGrowStepAsideAlternatePlatesAndPushOutTheOldest) {
  std::vector<CoinColumnEffect*> made;
  const std::size_t tweens = engine::tween::TweenManager::Instance().activeCount();
  for (int i = 0; i < 5; ++i) {
    columns_->playEffect(8, 100 + i, 1);  // leftTop: older columns step to the left
    const auto now = columns_->columns(UserSeat::leftTop);
    ASSERT_FALSE(now.empty()) << i;
    made.push_back(now.front());
  }
  auto list = columns_->columns(UserSeat::leftTop);
  ASSERT_EQ(list.size(), 4u);
  // Each column runs its growth and one move: a newer catch's move replaces the older one.
  EXPECT_EQ(engine::tween::TweenManager::Instance().activeCount() - tweens, 8u);
  EXPECT_EQ(list.front(), made[4]);
  EXPECT_FALSE(made[0]->gameObject()->activeSelf());
  EXPECT_EQ(Shown(columns_), 4);
  const std::string plates[] = {"Image_Ratedisplay1", "Image_Ratedisplay3"};
  for (int i = 1; i < 5; ++i) EXPECT_EQ(made[i]->image->sprite()->name, plates[i % 2]) << i;
  EXPECT_EQ(made[4]->scoreText->text(), "104");
  EXPECT_EQ(made[4]->coins->pivot().y, 1.0f);  // grows down from a top seat
  EXPECT_EQ(made[4]->score->pivot().y, 1.0f);
  Seconds(0.5);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(list[i]->transform()->position().x, 4 - 0.5f * i, 1e-4f) << i;
  EXPECT_NEAR(list[0]->transform()->position().y, -3, 1e-4f);

  // Heights: 150 times or more grows to 400 in 2.4 s; below 1 times stays flat.
  columns_->playEffect(7, 1500, 10);  // rightBottom: steps to the right, grows upwards
  ASSERT_FALSE(columns_->columns(UserSeat::rightBottom).empty());
  CoinColumnEffect* big = columns_->columns(UserSeat::rightBottom).front();
  EXPECT_EQ(big->targetHeight(), 400.0f);
  EXPECT_NEAR(big->growTime(), 2.4f, 1e-5f);
  EXPECT_EQ(big->coins->pivot().y, 0.0f);
  Seconds(1.2);
  EXPECT_NEAR(big->coins->sizeDelta().y, 200, 5);
  columns_->playEffect(7, 3, 10);
  ASSERT_FALSE(columns_->columns(UserSeat::rightBottom).empty());
  CoinColumnEffect* flat = columns_->columns(UserSeat::rightBottom).front();
  EXPECT_EQ(flat->targetHeight(), 0.0f);
  EXPECT_EQ(flat->growTime(), 0.0f);
  Seconds(0.5);
  EXPECT_NEAR(big->transform()->position().x, 4.5f, 1e-4f);
  EXPECT_EQ(flat->coins->sizeDelta().y, 0.0f);
  Seconds(0.6);  // 1 s wait after no growth
  EXPECT_EQ(columns_->columns(UserSeat::rightBottom), std::vector<CoinColumnEffect*>{big});

  // Clearing a seat returns its columns and restarts its plates; other seats keep theirs.
  columns_->clear(UserSeat::leftTop);
  EXPECT_TRUE(columns_->columns(UserSeat::leftTop).empty());
  EXPECT_EQ(columns_->columns(UserSeat::rightBottom).size(), 1u);
  columns_->playEffect(8, 10, 1);
  ASSERT_FALSE(columns_->columns(UserSeat::leftTop).empty());
  EXPECT_EQ(columns_->columns(UserSeat::leftTop).front()->image->sprite()->name, "Image_Ratedisplay1");
  // Nothing for no score, a stranger or a seat without its view.
  columns_->playEffect(8, 0, 1);
  columns_->playEffect(99, 10, 1);
  controller_.seats.erase(UserSeat::leftTop);
  columns_->playEffect(8, 10, 1);
  EXPECT_EQ(columns_->columns(UserSeat::leftTop).size(), 1u);
  Seconds(4);
  EXPECT_EQ(Children(columns_), 0);
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

TEST_F(CatchEffects, ACatchAnswerPlaysEveryEffectAndRecyclesItAll) {
  ApplyScene(1, 0);
  RunTo(1.05f);
  Step();
  const std::uint32_t fishId = ZvData::DataFish::getFishid(1, 1, 0);  // kind 1
  ASSERT_NE(fishMgr()->findFish(fishId, false), nullptr);
  FishStructs::HitFishRespone msg;
  msg.uin = 7;
  msg.score = 30;
  msg.gunid = 1;
  msg.fishdata = {{fishId, 30}};
  auto frame = msg.packData();
  ZvPacket::RecvCatchFish handler;
  static_cast<ZvLib::IRecvMsg&>(handler).OnRecv(FishStructs::MsgType::ECHO, frame);

  EXPECT_EQ(Shown(coins_), 3);  // 30 times: 3 coins in a row
  ASSERT_EQ(Shown(scores_), 1);
  EXPECT_EQ(First<FishScoreEffect>(scores_)->msgTxt->text(), "30");
  EXPECT_EQ(Shown(died_), 1);
  ASSERT_EQ(Shown(columns_), 1);
  ASSERT_FALSE(columns_->columns(UserSeat::rightBottom).empty());
  EXPECT_EQ(columns_->columns(UserSeat::rightBottom).front()->scoreText->text(), "30");
  Seconds(3.08);
  // The coins fly to the catcher's coin point.
  auto* coin = First<CoinEffect>(coins_);
  ASSERT_NE(coin, nullptr);
  EXPECT_NEAR(coin->transform()->position().x, 5, 0.3f);
  EXPECT_NEAR(coin->transform()->position().y, -4, 0.3f);
  Seconds(1.0);
  for (engine::Component* mgr : std::initializer_list<engine::Component*>{coins_, scores_, died_, columns_})
    EXPECT_EQ(Children(mgr), 0) << mgr->gameObject()->GetName();
  // The small package has no gun table (the catch counts as gun level 1); nothing else errs.
  std::erase_if(errors_, [](const std::string& e) { return e.rfind("table tDictGun", 0) == 0; });
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

}  // namespace
}  // namespace gametest
