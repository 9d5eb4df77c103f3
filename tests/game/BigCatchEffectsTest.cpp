// The catch and scene effects on the headless host, through the real effect managers: a catch
// answer of each fish kind plays its effects in order and every pooled object is back in its
// pool at the end; a storm of catches keeps the pools within their capacity with no tween left
// on an idle object; diamonds fly once their clip says so; the freeze overlay, the wave, the
// boat banner and the seat notices with their clearing.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/SeatsController.h"
#include "GameFixture.h"
#include "data/DataRoomList.h"
#include "data/DataUser.h"
#include "data/RoomUser.h"
#include "config/LanguageManager.h"
#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "game/scene/GameSceneRegistration.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRegistration.h"
#include "framework/EventSystem.h"
#include "framework/Events.h"
#include "framework/PoolManager.h"
#include "framework/IMainController.h"
#include "game/effects/CoinEffectManager.h"
#include "game/effects/CoinEffects.h"
#include "game/effects/SceneEffects.h"
#include "game/effects/ShowNotify.h"
#include "game/effects/BigCatchEffects.h"
#include "handlers/GameRoomHandlers.h"
#include "protocol/Messages.h"
#include "ui/ScreenInfo.h"

namespace gametest {
namespace {

// Stands in for a seat both as the controller's seat entry and as a coin target. It has no gun
// manager, so theGun() gives null, and the tests place it by setting gun before anything asks for
// a point.
class Seat : public ISeatInfo, public ICoinPoint {
 public:
  engine::Vector3 gun;
  void showUserScore(const std::shared_ptr<ZvData::IRoomUser>&) override {}
  ISeatGunMgr* theGun() override { return nullptr; }
  engine::Vector3 gunPoint() const override { return gun; }
  // Coins aim half a unit above the gun: a gun at (4, -4, 0) gives the coin point (4, -3.5, 0).
  engine::Vector3 coinPoint() const override { return gun + engine::Vector3(0, 0.5f, 0); }
};

using Controller = fishtest::SeatsController<Seat>;

// The real managers, each writing what it is asked into one log.
template <typename Base>
class Logged : public Base {
 public:
  // Has no null check in playEffect, so it must be set before the first effect is asked for. The
  // fixture points every logging manager at one shared list, which makes the order between
  // managers visible.
  Log* log = nullptr;
  const char* kind = "";
  using Base::playEffect;
  // Writes the entry before handing on to the real manager, so an effect that the real one asks
  // for in turn is logged after the one that caused it. An entry reads "score FishScore 30": kind,
  // effect name, score.
  void playEffect(const engine::Vector3& at, std::uint32_t uin, std::uint32_t score,
                  const std::string& name) override {
    log->push_back(std::string(kind) + " " + name + " " + std::to_string(score));
    Base::playEffect(at, uin, score, name);
  }
};
class LoggedCoins : public GameCoinEffectMgr {
 public:
  Log* log = nullptr;
  using GameCoinEffectMgr::playEffect;
  // Logs the effect name and score but neither the points nor the gun, so expected entries such as
  // "coins GoldCoin5 30" hold wherever the fish happened to swim.
  void playEffect(const engine::Vector3& from, const engine::Vector3& to, std::uint32_t score, std::int32_t gun,
                  const std::string& name) override {
    log->push_back("coins " + name + " " + std::to_string(score));
    GameCoinEffectMgr::playEffect(from, to, score, gun, name);
  }
};
class LoggedColumns : public CoinColumnMgr {
 public:
  Log* log = nullptr;
  using CoinColumnMgr::playEffect;
  // A column has no effect name, so its entry is just "column 30". The real manager still runs
  // afterwards, and its columns count against the limit the storm test checks.
  void playEffect(std::uint32_t uin, std::int32_t score, std::int32_t gun) override {
    log->push_back("column " + std::to_string(score));
    CoinColumnMgr::playEffect(uin, score, gun);
  }
};
class LoggedLines : public TypeBombEffectMgr {
 public:
  Log* log = nullptr;
  void play(const engine::Vector3& at, const std::vector<engine::Vector3>& to) override {
    log->push_back("lines " + std::to_string(to.size()));
    TypeBombEffectMgr::play(at, to);
  }
};

// Reads a shipped asset from the source tree as raw bytes; binary mode keeps the PNG data
// unchanged. A file that cannot be opened gives an empty string instead of an error, so a wrong
// path shows up later, when the empty resource is used.
std::string Asset(const std::string& rel) {
  std::ifstream in(std::filesystem::path(FISH_SOURCE_DIR) / "assets" / rel, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fixture that runs the scene with real effect managers, some of them wrapped to log. Two players
// are seated: 7, the own player, at the lower right and 8 at the upper left. Time moves in steps
// of a hundredth of a second, which the durations in the tests rely on.
class SpecialEffects : public GameWorld {
 protected:
  // The order matters: component types are registered and files written before the caches are
  // cleared, the managers are replaced after that, and the logs are emptied last so that a test
  // sees just what it caused itself.
  void SetUp() override {
    GameWorld::SetUp();
    engine::RegisterUiComponents();
    // Copies the real templates, clips and atlases into the test package, so the effects run with
    // their shipped timings and layouts. A test that plays a further effect needs that effect's
    // files added here.
    for (const char* rel :
         {"GameScene/CoinEffect/GoldCoin5.tpl.json", "GameScene/ScoreEffect/FishScore.tpl.json",
          "GameScene/ScoreEffect/BombScore.tpl.json", "GameScene/DiedEffect/Die1.tpl.json",
          "GameScene/CoinColumn/CoinColumnEffect.tpl.json", "GameScene/BombBurst/BombBurst.tpl.json",
          "GameScene/TypeBombEffect/TypeBombBody.tpl.json", "GameScene/TypeBombEffect/TypeBomb.tpl.json",
          "GameScene/DiamondEffect/DiamondEffect.tpl.json", "Anim/DiamondShow.clip.json",
          "GameScene/FrozenEffect/FrozenEffect.tpl.json", "GameScene/Wave/Wave.tpl.json",
          "GameScene/PirateBoat/PirateBoat.tpl.json", "GameScene/ShowText/Here/Here.tpl.json",
          "GameScene/ShowText/VipEnter/VipEnter.tpl.json", "GameScene/ShowText/Energy/Energy.tpl.json",
          "GameScene/ShowText/TicketInfo/TicketInfo.tpl.json", "Atlas/GameScene/CatchEffect.atlas.json",
          "Atlas/GameScene/CatchEffect.png", "Atlas/GameScene/GameEffects.atlas.json",
          "Atlas/GameScene/GameEffects.png", "Atlas/GameScene/Game2.atlas.json", "Atlas/GameScene/Game2.png"})
      package_->Write(rel, Asset(rel));
    // Fish 4 is a freeze bomb here; every kind shows coins, a score and sparks, the full-screen
    // bomb its bomb score.
    package_->Write("Json/tDictFish.json", R"([
      {"FishTypeID":1,"Type":1,"Res":"fish_a"}, {"FishTypeID":2,"Type":3,"Res":"fish_b","Target":"1;4"},
      {"FishTypeID":3,"Type":6,"Res":"fish_c"}, {"FishTypeID":4,"Type":4,"Res":"fish_d"},
      {"FishTypeID":5,"Type":1,"Res":""}])");
    // Joins each fish type to its effect names, which are the names the catch test expects in its
    // log. Type 3 differs in its score effect, hence "score BombScore 30" there and "score
    // FishScore 30" for the others. Type 5 has no row.
    package_->Write("Json/tDictFishEx.json", R"([
      {"TypeID":1,"CoinEffect":"GoldCoin5","ScoreEffect":"FishScore","Effect1":"Die1"},
      {"TypeID":2,"CoinEffect":"GoldCoin5","ScoreEffect":"FishScore","Effect1":"Die1"},
      {"TypeID":3,"CoinEffect":"GoldCoin5","ScoreEffect":"BombScore","Effect1":"Die1"},
      {"TypeID":4,"CoinEffect":"GoldCoin5","ScoreEffect":"FishScore","Effect1":"Die1"}])");
    // Both caches must be emptied after the files are written; otherwise resources or table rows
    // read during the base set-up could still be served in place of the ones above.
    engine::Resources::ClearCache();
    ZvDict::DictManager::Instance()->Clear();

    engine::SceneObject* effects = sceneMgr_->gameObject()->FindChild("EffectMgr");
    // Removes the scene's own managers first. Destroy takes effect with the next step, so the
    // Step() below must come before the replacements are made.
    for (const char* name : {"GameCoinEffectMgr", "ScoreEffectMgr", "DiedEffectMgr", "BombBurstMgr", "TypeBombEffectMgr"})
      engine::Destroy(effects->FindChild(name));
    Step();
    // Each replaces the manager the scene made for its child, if any.
    auto make = [&](const char* name) {
      // Removed at once, not at the next step, so that two children of the same name never stand
      // side by side and a search by name finds the new one.
      if (engine::SceneObject* made = effects->FindChild(name)) engine::DestroyImmediate(made);
      return engine::SceneObject::Create(name, effects);
    };
    coins_ = make("GameCoinEffectMgr")->AddComponent<LoggedCoins>();
    scores_ = make("ScoreEffectMgr")->AddComponent<Logged<ScoreEffectMgr>>();
    died_ = make("DiedEffectMgr")->AddComponent<Logged<DiedEffectMgr>>();
    burst_ = make("BombBurstMgr")->AddComponent<Logged<BombBurstMgr>>();
    lines_ = make("TypeBombEffectMgr")->AddComponent<LoggedLines>();
    columns_ = make("CoinColumnMgr")->AddComponent<LoggedColumns>();
    diamonds_ = make("GameDiamondEffectMgr")->AddComponent<GameDiamondEffectMgr>();
    frozen_ = make("FrozenEffectMgr")->AddComponent<FrozenEffectMgr>();
    wave_ = make("WaveEffectMgr")->AddComponent<WaveEffectMgr>();
    boat_ = make("PirateBoatEffectMgr")->AddComponent<PirateBoatEffectMgr>();
    // One list for all the logging managers, so the entries of a single catch can be compared as
    // one sequence. The diamond, freeze, wave and boat managers write no log and are checked
    // through their objects.
    coins_->log = columns_->log = lines_->log = &log_;
    scores_->log = died_->log = burst_->log = &log_;
    scores_->kind = "score";
    died_->kind = "died";
    burst_->kind = "burst";
    controller_.scene = sceneMgr_;
    // Puts the two guns at opposite corners: x = -4 gives y = 4 for the upper left seat, and x = 4
    // gives y = -4 for the lower right one.
    for (auto [s, x] : {std::pair{UserSeat::leftTop, -4.0f}, {UserSeat::rightBottom, 4.0f}})
      controller_.seats[s].gun = {x, x > 0 ? -4.0f : 4.0f, 0};
    ZvLib::ServiceSource<IGameController>::Register(&controller_);
    ZvData::DataUser::Instance()->uin(7);
    Seat(7, UserSeat::rightBottom);
    Seat(8, UserSeat::leftTop);
    // Makes one step a hundredth of a second. Seconds() multiplies by 100 on that basis, so the
    // two must change together.
    host_->SetDelta(0.01);
    Step();
    // Drops errors reported while the scene was being set up, so a test that compares errors_ with
    // an empty list judges its own run alone.
    errors_.clear();
    log_.clear();
  }
  void TearDown() override {
    // The controller is a member of the fixture and registered by address, so it is taken out
    // before the world is torn down and before the fixture itself goes away.
    ZvLib::ServiceSource<IGameController>::Unregister(&controller_);
    ZvData::DataUser::Instance()->uin(0);
    GameWorld::TearDown();
  }
  // Adds a player to the shared room data, with id and seat filled in first. Effects that are
  // given a player id find their seat through such an entry.
  static void Seat(std::uint32_t uin, UserSeat seat) {
    auto user = std::make_shared<ZvData::RoomUser>();
    user->uin(uin);
    user->seat(seat);
    ZvData::DataGame::Instance()->roomInfo().addUser(user);
  }
  // Turns seconds into steps, rounded to the nearest. The added half matters: 5.1 * 100 comes out
  // just under 510 in floating point, and the cast alone would cut it to 509 steps.
  void Seconds(double s) { Step(static_cast<int>(s * 100 + 0.5)); }
  // Counts the direct children that are switched on, that is, the effects now playing under a
  // manager. Children that are present but inactive are not counted.
  static int Shown(engine::Component* mgr) {
    int n = 0;
    for (int i = 0; i < mgr->gameObject()->childCount(); ++i)
      n += mgr->gameObject()->GetChild(i)->activeSelf() ? 1 : 0;
    return n;
  }
  // The managers whose effects all go back to their pools, so each must end without children. The
  // freeze overlay and the boat banner are kept after they are hidden, so their managers are left
  // out.
  std::vector<engine::Component*> Managers() {
    return {coins_, scores_, died_, burst_, lines_, columns_, diamonds_};
  }
  // Sends a catch the way it arrives from the server: the message is packed to bytes and the real
  // handler reads them back. One fish carries the whole score, so the fish's score and the message
  // total are equal.
  void Catch(std::uint32_t uin, std::uint32_t fishId, std::uint32_t score) {
    FishStructs::HitFishRespone msg;
    msg.uin = uin;
    msg.score = score;
    msg.gunid = 1;
    msg.fishdata = {{fishId, score}};
    auto frame = msg.packData();
    ZvPacket::RecvCatchFish handler;
    static_cast<ZvLib::IRecvMsg&>(handler).OnRecv(FishStructs::MsgType::ECHO, frame);
  }
  // The live fish of a type id, or 0.
  std::uint32_t FishOfType(std::uint32_t typeId) {
    std::uint32_t found = 0;
    // The walk has no early exit, so the check on found keeps the first match. Fish without table
    // data are skipped before their type is read, and dead ones are skipped so that a fish caught
    // earlier is not picked again.
    fishMgr()->forEachFish([&](std::uint32_t id, GameFish& f) {
      if (!found && f.data() && f.data()->typeId() == typeId && !f.isDead()) found = id;
    });
    return found;
  }
  ZvLib::PoolManager* Pools() { return static_cast<ZvLib::PoolManager*>(ZvLib::PoolManager::Instance()); }

  Controller controller_;
  LoggedCoins* coins_ = nullptr;
  Logged<ScoreEffectMgr>* scores_ = nullptr;
  Logged<DiedEffectMgr>* died_ = nullptr;
  Logged<BombBurstMgr>* burst_ = nullptr;
  LoggedLines* lines_ = nullptr;
  LoggedColumns* columns_ = nullptr;
  GameDiamondEffectMgr* diamonds_ = nullptr;
  FrozenEffectMgr* frozen_ = nullptr;
  WaveEffectMgr* wave_ = nullptr;
  PirateBoatEffectMgr* boat_ = nullptr;
};

// Catches one fish of each kind in turn and compares the log with the expected sequence. The order
// of the entries is part of what is tested: bomb effects come first, then coins, score, death
// effect and column.
TEST_F(SpecialEffects, ACatchOfEachKindPlaysItsEffectsInOrderAndRecyclesEverything) {
  struct Case {
    std::uint32_t typeId;
    Log expected;
  };
  // Score 30 at gun level 1: three coins in a row; the own player (7) catches.
  const Case cases[] = {
      {1, {"coins GoldCoin5 30", "score FishScore 30", "died Die1 30", "column 30"}},
      {4, {"coins GoldCoin5 30", "score FishScore 30", "died Die1 30", "column 30"}},
      // The type bomb's lines come first: to every fish of types 1 and 4 on the screen.
      {2, {"lines *", "coins GoldCoin5 30", "score FishScore 30", "died Die1 30", "column 30"}},
      // The full-screen bomb's burst with the catch's total, then its bomb score at the seat.
      {3, {"burst BombBurst 30", "coins GoldCoin5 30", "score BombScore 30", "died Die1 30", "column 30"}},
  };
  ApplyScene(1, 0);
  RunTo(2.0f);  // the first two shoals swim: one fish of each type
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeId);
    const std::uint32_t id = FishOfType(c.typeId);
    ASSERT_NE(id, 0u);
    log_.clear();
    // The catches are one step apart, so coins of the earlier ones are still in flight. The
    // difference, not the total, shows the three coins this catch added.
    const int coinsBefore = Shown(coins_);
    Catch(7, id, 30);
    // Ends the test on a different length, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(log_.size(), c.expected.size()) << ::testing::PrintToString(log_);
    // How many lines the bomb draws depends on which target fish swim at that moment, so for
    // "lines *" just the start of the entry is compared.
    for (std::size_t i = 0; i < log_.size(); ++i)
      if (c.expected[i] != "lines *") EXPECT_EQ(log_[i], c.expected[i]);
      else EXPECT_EQ(log_[i].rfind("lines ", 0), 0u);
    EXPECT_EQ(Shown(coins_) - coinsBefore, 3);
    Step();
  }
  // Of the four catches, the full-screen bomb alone asks for a burst. For the type bomb one object
  // is enough, since its body shows even without any target.
  EXPECT_EQ(Shown(burst_), 1);
  EXPECT_GE(Shown(lines_), 1);
  // Long enough for every effect to end. A child count of zero, rather than none active, proves
  // that the objects really went back to their pools and were not merely hidden.
  Seconds(5.0);
  for (engine::Component* mgr : Managers()) EXPECT_EQ(mgr->gameObject()->childCount(), 0) << mgr->gameObject()->GetName();
  // Errors that begin with the gun table's name are tolerated here; any other error reported
  // during the catches fails the test.
  std::erase_if(errors_, [](const std::string& e) { return e.rfind("table tDictGun", 0) == 0; });
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

// Asks for far more effects than a game would at once, to check three things: columns stay within
// their maximum, pools stay within their capacity, and objects resting in a pool are inactive with
// no animation attached.
TEST_F(SpecialEffects, AStormOfCatchesStaysWithinThePoolsAndLeavesNoTweenOnAnIdleObject) {
  // 200 catches in one second, two per frame, as each fish's catch and each message ask.
  for (int frame = 0; frame < 100; ++frame) {
    for (int k = 0; k < 2; ++k) {
      const std::uint32_t uin = k == 0 ? 7 : 8;
      // Spreads the catches over ten places, x from -5 to 4, repeating every ten frames.
      const engine::Vector3 at(static_cast<float>(frame % 10) - 5, 0, 0);
      coins_->playEffect(at, controller_.seats[k == 0 ? UserSeat::rightBottom : UserSeat::leftTop].coinPoint(),
                         20, 1, "GoldCoin5");
      scores_->playEffect(at, uin, 20, "FishScore");
      died_->playEffect(at, uin, 20, "Die1");
      columns_->playEffect(uin, 20, 1);
    }
    Step();
  }
  // Checked right after the storm, when 100 columns have been asked for at this seat within a
  // second and the limit has to hold.
  EXPECT_LE(columns_->columns(UserSeat::rightBottom).size(), CoinColumnMgr::Max);
  Seconds(6.0);
  for (engine::Component* mgr : Managers()) EXPECT_EQ(mgr->gameObject()->childCount(), 0) << mgr->gameObject()->GetName();
  for (const char* path : {"GameScene/CoinEffect/GoldCoin5", "GameScene/ScoreEffect/FishScore",
                           "GameScene/DiedEffect/Die1", "GameScene/CoinColumn/CoinColumnEffect"}) {
    // Fetched by the same path and capacity that the managers' pool goes by, so this is the pool
    // they filled.
    engine::SceneObject* pool = Pools()->getPool(path, BaseEffectMgr::kPoolCapacity)->gameObject();
    EXPECT_LE(pool->childCount(), static_cast<int>(BaseEffectMgr::kPoolCapacity)) << path;
    for (int i = 0; i < pool->childCount(); ++i) {
      EXPECT_FALSE(pool->GetChild(i)->activeSelf());
      // The call returns how many animations it ended, so zero means none was left. One left
      // behind would go on moving or fading the object after its next use.
      EXPECT_EQ(engine::tween::KillTweensOf(pool->GetChild(i)), 0) << path;
    }
  }
}

// Needs no scene: the managers are plain local objects that are merely asked for names. Each case
// pairs an effect name with the class expected for it, and an empty class means the manager gives
// that effect none.
TEST(EffectNames, EachManagerNamesItsEffectClassAndTheClassIsKnown) {
  EnergyEffectMgr energy;
  FrozenEffectMgr frozen;
  BombBurstMgr burst;
  WaveEffectMgr wave;
  const std::pair<const BaseEffectMgr*, std::pair<const char*, const char*>> cases[] = {
      {&energy, {"Gun_6_Item", "EnergyEffectAppear"}}, {&energy, {"Gun_6_Dis", "EnergyEffectDisappear"}},
      {&energy, {"Gun_6", ""}},                        {&frozen, {"FrozenEffect", "FrozenEffect"}},
      {&burst, {"BombBurst", "BombBurstEffect"}},      {&wave, {"Wave", "WaveEffect"}},
  };
  // Must run before the lookups below, which search the registry of effect classes by name.
  RegisterGameComponents();
  for (auto [mgr, names] : cases) {
    EXPECT_EQ(mgr->getClassName(names.first), names.second) << names.first;
    if (*names.second) EXPECT_NE(EffectClassRegistry::Instance().Find(names.second), nullptr) << names.second;
  }
  // Classes that none of the cases above leads to, so their registration is checked by name
  // directly.
  for (const char* cls : {"BombScoreEffect", "TypeBombBodyEffect", "TypeBombEffect", "GameDiamondEffect",
                          "GetItemEffect", "SceneChangeBgEffect"})
    EXPECT_NE(EffectClassRegistry::Instance().Find(cls), nullptr) << cls;
}

// Below 100 the gun is divided by ten, from 100 on by a hundred, both rounded down: 99 shows 9,
// 100 shows 1, and 9 shows 0. 50 and 500 therefore both show 5.
TEST(NoticeTexts, TheTicketShowsTheGunsTensOrHundreds) {
  using ZvLib::LanguageManager;
  const std::pair<std::int32_t, std::string> cases[] = {{50, "5"}, {500, "5"}, {9, "0"}, {100, "1"}, {99, "9"}};
  for (const auto& [gun, shown] : cases)
    EXPECT_EQ(ShowTicketInfoMgr::TicketText(120, gun),
              LanguageManager::getValue(130024) + "120*" + shown + "</color>" + LanguageManager::getValue(130025) +
                  "\n" + LanguageManager::getValue(130026))
        << gun;
}

// Walks through the sources of a room's name in order of preference: the language text of the
// entry's key, then the entry's own name, then an empty string when there is no entry.
TEST_F(SpecialEffects, TheRoomsNameComesFromItsHallEntryElseNothing) {
  using ZvLib::LanguageManager;
  LanguageManager::getValue(1);  // the texts are loaded before one is added
  auto* texts = static_cast<LanguageManager*>(LanguageManager::Instance());
  texts->AddItem("777001", "Coral Hall");
  auto& room = ZvData::DataGame::Instance()->roomInfo();
  auto* list = ZvData::DataRoomList::Instance();
  struct Case {
    std::uint32_t roomId;
    const char* name;
    std::int32_t nameKey;
    const char* shown;
  };
  const Case cases[] = {
      {0, nullptr, 0, ""},                     // no room
      {41, "Reef", 777001, "Coral Hall"},      // the entry's language text
      {42, "Reef", 777002, "Reef"},            // a key without a text: the entry's own name
      {43, nullptr, 0, ""},                    // no entry and no table row
  };
  for (const Case& c : cases) {
    // Cases without a name add no entry at all, which is how the rooms 0 and 43 come to be unknown
    // to the list.
    if (c.name) {
      auto entry = std::make_shared<ZvData::RoomItem>();
      entry->id = c.roomId;
      entry->name = c.name;
      entry->nameKey = c.nameKey;
      list->AddRoomItem(entry);
    }
    room.roomId(c.roomId);
    EXPECT_EQ(ShowRoomNameMgr::RoomName(), c.shown) << c.roomId;
  }
  // The room list is shared by the whole program, so the entries are removed for the tests that
  // follow.
  list->Clear();
}

// An item request must leave a line in the console and create no object, so the test listens to
// the console while it asks.
TEST_F(SpecialEffects, AnItemRequestIsReportedAndShowsNothing) {
  auto* items = engine::SceneObject::Create("GetItemEffectMgr", sceneRoot_)->AddComponent<GetItemEffectMgr>();
  std::vector<std::string> logged;
  const int sink = engine::Console::AddSink([&](const engine::ConsoleLine& line) { logged.push_back(line.text); });
  items->playEffect({0, 0, 0}, {1, 1, 0}, 1201, 3);
  // The sink writes to a local list it holds by reference, so it has to be gone before that list
  // is.
  engine::Console::RemoveSink(sink);
  EXPECT_EQ(items->gameObject()->childCount(), 0);
  EXPECT_NE(std::find(logged.begin(), logged.end(), "GetItemEffectMgr playEffect 1201 no info"), logged.end());
}

// The current scene as the UI-layer coin service sees it: its coin target and its window
// manager's effect list.
class UiScene : public engine::Component, public IController, public ZvLib::IWindowManager, public IMainController {
 public:
  // Either may be empty, and the accessors then return null. The test relies on this when it
  // destroys the list and sets a new one.
  engine::Ref<engine::SceneObject> list, target;
  ZvLib::SCENE nextScene() override { return ZvLib::SCENE::HALL; }
  engine::Transform* CoinTrans() override { return target ? target->transform() : nullptr; }
  ZvLib::IWindowManager* windowMgr() override { return this; }
  engine::Transform* effectList() override { return list ? list->transform() : nullptr; }
  WindowBase* CurWindow() const override { return nullptr; }
  OnCloseWindow& onCloseFunc() override { return close_; }
  void CloseAllWindow() override {}
  WindowBase* CreateWindowBase(const std::string&, const std::string&, CreateWinMode, std::any) override {
    return nullptr;
  }
  WindowBase* CreateSubWindowBase(const std::string&, const std::string&, std::any) override { return nullptr; }
  WindowBase* CreateSubWindowOfClass(const std::string&, std::any) override { return nullptr; }
  engine::Transform* GlobalUITrans() override { return nullptr; }
  IController* curController() override { return this; }
  void SetCurController(IController*) override {}
  ZvLib::IWindowManager* globalWindowMgr() override { return nullptr; }
  void loadScene(ZvLib::SCENE) override {}
  void JumpErrorScene(std::function<void()>) override {}
  void goNextScene() override {}
  void quitGame(bool) override {}
  void AutoUpdate(const std::string&) override {}

 private:
  OnCloseWindow close_;
};

// Checks that the service creates its managers on first use, below the current scene's effect
// list, and creates them anew once that list has been destroyed.
TEST_F(SpecialEffects, TheUiCoinServiceThrowsItsCoinsOverTheScenesWindowsToItsTarget) {
  UiScene& ui = *engine::SceneObject::Create("Main", sceneRoot_)->AddComponent<UiScene>();
  ui.list.Reset(engine::SceneObject::Create("effectList", sceneRoot_));
  ui.target.Reset(engine::SceneObject::Create("CoinTarget", sceneRoot_));
  ui.target->transform()->SetPosition({3, -2, 0});
  // Must come before the first PlayCoin, since the service finds the effect list and the coin
  // target through the main controller.
  ZvLib::InterfaceInstance<IMainController>::Set(&ui, &ui);
  ZvLib::ICoinEffectManager* service = ZvLib::CoinEffectManager::Instance();
  ASSERT_NE(service, nullptr);
  service->PlayCoin(1);
  auto* made = static_cast<ZvLib::CoinEffectManager*>(service);
  ASSERT_NE(made->coinMgr(), nullptr);
  engine::SceneObject* coins = made->coinMgr()->gameObject();
  EXPECT_EQ(coins->GetName(), "CoinList");
  EXPECT_EQ(coins->transform()->parent(), ui.list->transform());
  EXPECT_EQ(Shown(made->coinMgr()), 10);  // 5 by 2 "GoldCoin5"
  EXPECT_EQ(made->coinMgr()->coinSpaceX, 0.4f);
  service->PlayGold(1);
  ASSERT_NE(made->diedMgr(), nullptr);
  EXPECT_EQ(made->diedMgr()->gameObject()->GetName(), "GoldList");
  Seconds(4.2);
  EXPECT_EQ(Shown(made->coinMgr()), 0);
  // The managers go with their parent; the next use makes new ones.
  engine::Destroy(ui.list.get());
  Step();
  ui.list.Reset(engine::SceneObject::Create("effectList", sceneRoot_));
  service->PlayCoin({0, 0, 0}, {1, 1, 0}, 2, 1);
  ASSERT_NE(made->coinMgr(), nullptr);
  EXPECT_EQ(made->coinMgr()->transform()->parent(), ui.list->transform());
  EXPECT_EQ(Shown(made->coinMgr()), 2);
  ZvLib::InterfaceInstance<IMainController>::Set(nullptr, nullptr);
}

// The body and the lines are children of the same manager, so they are told apart by their
// component. Lines appear in the order of the targets: lines[1] runs from (72, 144, 0) to the
// second target (360, 72, 0).
TEST_F(SpecialEffects, TypeBombLinesRunFromTheBombToEachTarget) {
  lines_->play({72, 144, 0}, {{-360, 0, 0}, {360, 72, 0}});
  std::vector<TypeBombEffect*> lines;
  TypeBombBodyEffect* body = nullptr;
  for (int i = 0; i < lines_->gameObject()->childCount(); ++i) {
    engine::SceneObject* o = lines_->gameObject()->GetChild(i);
    if (auto* l = o->GetComponent<TypeBombEffect>()) lines.push_back(l);
    if (auto* b = o->GetComponent<TypeBombBodyEffect>()) body = b;
  }
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->transform()->localPosition(), engine::Vector3(72, 144, 0));
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[1]->lineRenderer->positionCount(), 2);
  EXPECT_EQ(lines[1]->lineRenderer->positions()[0], engine::Vector3(72, 144, 0));
  EXPECT_EQ(lines[1]->lineRenderer->positions()[1], engine::Vector3(360, 72, 0));
  EXPECT_NEAR(lines[1]->target->position().x, 360, 0.01f);
  // No targets: the body alone.
  Seconds(2.0);
  lines_->play({0, 0, 0}, {});
  // The two seconds before this let the first body and its lines end; otherwise they would be
  // counted too.
  EXPECT_EQ(Shown(lines_), 1);
}

// A single diamond has an empty label, and two show "x2". The waits follow the clip: the flight
// starts at 0.9 s and lasts 1.5 s, so it is over at 2.4 s.
TEST_F(SpecialEffects, ADiamondShowsItsCountAndFliesOnlyWhenItsClipSaysSo) {
  diamonds_->PlayEffect({-2, 1, 0}, {4, -4, 0}, 1, "DiamondEffect");
  diamonds_->PlayEffect({-2, 1, 0}, {4, -4, 0}, 2, "DiamondEffect");
  ASSERT_EQ(Shown(diamonds_), 2);
  std::vector<GameDiamondEffect*> shown;
  for (int i = 0; i < diamonds_->gameObject()->childCount(); ++i)
    shown.push_back(diamonds_->gameObject()->GetChild(i)->GetComponent<GameDiamondEffect>());
  EXPECT_EQ(shown[0]->number(), "");
  EXPECT_EQ(shown[1]->number(), "x2");
  Seconds(0.5);  // still at the fish
  // Half a second in, the clip has not yet given its signal, so the diamond must still be at its
  // starting x of -2.
  EXPECT_NEAR(shown[1]->transform()->position().x, -2, 0.01f);
  Seconds(1.5);  // the clip's event at 0.9 s started the 1.5 s flight
  // Two seconds in, the flight has run 1.1 of its 1.5 s. It goes from x = -2 to x = 4, so being
  // past 1 means more than half the way is done, which leaves room for easing.
  EXPECT_GT(shown[1]->transform()->position().x, 1);
  Seconds(1.0);
  EXPECT_EQ(Shown(diamonds_), 0);
}

TEST_F(SpecialEffects, TheFreezeOverlayFollowsThePauseAndIsKept) {
  ZvLib::EventSystem::SendEvent(Event_GAME::ScenePause);
  ASSERT_NE(frozen_->overlay(), nullptr);
  EXPECT_TRUE(frozen_->overlay()->gameObject()->activeSelf());
  Seconds(3.0);  // no timed end
  EXPECT_TRUE(frozen_->overlay()->gameObject()->activeSelf());
  // Kept to show that the second pause brings back the same overlay instead of making another.
  FrozenEffect* first = frozen_->overlay();
  ZvLib::EventSystem::SendEvent(Event_GAME::SceneResume);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  ZvLib::EventSystem::SendEvent(Event_GAME::ScenePause);
  EXPECT_EQ(frozen_->overlay(), first);
  EXPECT_TRUE(first->gameObject()->activeSelf());

  // A player who enters during a freeze sees it from the first frame, without a pause event.
  timeline().isFrozen(true);
  // A new manager that has received no event; it has to learn of the freeze from the scene's own
  // state during its first step.
  auto* entered = engine::SceneObject::Create("FrozenEffectMgr", frozen_->gameObject()->parent())
                      ->AddComponent<FrozenEffectMgr>();
  Step();
  ASSERT_NE(entered->overlay(), nullptr);
  EXPECT_TRUE(entered->overlay()->gameObject()->activeSelf());
}

TEST_F(SpecialEffects, TheWaveSweepsFromBeyondTheRightEdgeToBeyondTheLeftOnANewScene) {
  ScreenInfo::Instance()->setFullWidth(1280);
  ScreenInfo::Instance()->setFullHeight(810);  // not the template's height
  ZvLib::EventSystem::SendEvent(Event_GAME::sceneChange);
  ASSERT_EQ(Shown(wave_), 1);
  auto* wave = wave_->gameObject()->GetChild(0)->GetComponent<engine::ui::RectTransform>();
  ASSERT_NE(wave, nullptr);
  // With a width of 1280 the right edge lies at 640 from the centre, so the strip starts 154
  // beyond it. Its height follows the screen, 810 here.
  EXPECT_EQ(wave->anchoredPosition().x, 794);
  EXPECT_EQ(wave->sizeDelta().y, 810);
  // A resolution change during the sweep resizes it at once.
  ScreenInfo::Instance()->setFullHeight(700);
  ZvLib::EventSystem::SendEvent(Event_UI::NotifySizeChange);
  EXPECT_EQ(wave->sizeDelta().y, 700);
  ScreenInfo::Instance()->setFullHeight(720);
  // The strip goes back to its pool (at the pool's origin) once it has arrived, so its way is
  // watched frame by frame: it reaches the far left within one frame's move.
  float leftmost = wave->anchoredPosition().x;
  // At most 160 steps, or 1.6 s, so a strip that never ends fails the check below instead of
  // looping forever.
  for (int frame = 0; frame < 160 && Shown(wave_); ++frame) {
    Step(1);
    if (Shown(wave_)) leftmost = std::min(leftmost, wave->anchoredPosition().x);
  }
  EXPECT_EQ(Shown(wave_), 0);
  // The tolerance of 12 allows for the last step, in which the strip arrives and leaves for the
  // pool before its final position can be read.
  EXPECT_NEAR(leftmost, -933, 12);
}

// The banner hides by itself after about three seconds, and a second arrival in the same scene
// does not bring it back. The end of the scene change is what allows it to show again.
TEST_F(SpecialEffects, TheBoatBannerShowsOncePerScene) {
  ZvLib::EventSystem::SendEvent(Event_GAME::PirateBoatCome);
  ASSERT_NE(boat_->banner(), nullptr);
  EXPECT_TRUE(boat_->banner()->activeSelf());
  Seconds(3.1);
  EXPECT_FALSE(boat_->banner()->activeSelf());
  ZvLib::EventSystem::SendEvent(Event_GAME::PirateBoatCome);
  EXPECT_FALSE(boat_->banner()->activeSelf());
  ZvLib::EventSystem::SendEvent(Event_GAME::SceneEndChange);
  ZvLib::EventSystem::SendEvent(Event_GAME::PirateBoatCome);
  EXPECT_TRUE(boat_->banner()->activeSelf());
}

// Guards against a stale entry: notices are pooled, so an entry kept for the first seat would
// point at an object that now serves another seat, and clearing the first would hide the wrong
// notice.
TEST_F(SpecialEffects, ASeatsNoticeEntryEndsWithItsNoticeSoClearingNeverTouchesAnotherSeat) {
  auto* vip = engine::SceneObject::Create("ShowVipEnterMgr", sceneRoot_)->AddComponent<ShowVipEnterMgr>();
  auto user = ZvData::DataGame::Instance()->room()->getUserByUin(8);
  auto self = ZvData::DataGame::Instance()->room()->getUserByUin(7);
  user->vipLevel(3);
  self->vipLevel(5);
  vip->show(user);
  ShowNotifyItem* first = vip->notice(UserSeat::leftTop);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text->text(), "3");
  Seconds(5.1);  // the notice ended and went back to the pool: its entry went with it
  EXPECT_EQ(vip->notice(UserSeat::leftTop), nullptr);
  vip->show(self);  // the same pooled object, now at the own seat
  ShowNotifyItem* second = vip->notice(UserSeat::rightBottom);
  // Proves that the pooled object was in fact reused; without that, the clearing below would test
  // nothing.
  EXPECT_EQ(second, first);
  vip->clear(UserSeat::leftTop);  // the player of the other seat leaves
  EXPECT_TRUE(second->gameObject()->activeSelf());
  EXPECT_EQ(vip->notice(UserSeat::rightBottom), second);
  vip->clear(UserSeat::rightBottom);
  EXPECT_FALSE(second->gameObject()->activeSelf());
  EXPECT_EQ(vip->notice(UserSeat::rightBottom), nullptr);
  // A user without a VIP level shows nothing.
  user->vipLevel(0);
  vip->show(user);
  EXPECT_EQ(vip->notice(UserSeat::leftTop), nullptr);
}

TEST_F(SpecialEffects, ANoticeShownAgainRestartsTicketsComeOneAtATimeAndEnergyIsTheOwnSeats) {
  auto* lang = static_cast<ZvLib::LanguageManager*>(ZvLib::LanguageManager::Instance());
  lang->getString(1);  // loads (or fails to load) the table first
  lang->AddItem(std::to_string(ShowEnergyMgr::kEnergyKey), "Energy!");
  auto other = ZvData::DataGame::Instance()->room()->getUserByUin(8);
  auto self = ZvData::DataGame::Instance()->room()->getUserByUin(7);

  // Shown again 4 s into its 5 s, a notice lives 5 s from then.
  auto* vip = engine::SceneObject::Create("ShowVipEnterMgr", sceneRoot_)->AddComponent<ShowVipEnterMgr>();
  other->vipLevel(3);
  vip->show(other);
  ShowNotifyItem* item = vip->notice(UserSeat::leftTop);
  ASSERT_NE(item, nullptr);
  Seconds(4);
  // Restarts the life at 4 s, so the end moves from 5 s to 9 s. The notice is still there at 8.5 s
  // and gone at 9.1 s.
  item->show("4");
  Seconds(4.5);
  EXPECT_TRUE(item->gameObject()->activeSelf());
  Seconds(0.6);
  EXPECT_FALSE(item->gameObject()->activeSelf());

  // A second ticket notice takes the place of the first.
  auto* tickets = engine::SceneObject::Create("ShowTicketInfoMgr", sceneRoot_)->AddComponent<ShowTicketInfoMgr>();
  tickets->show(7, 120, 10);
  // Asked for while the first notice is still due to show; the loop below must then find a single
  // active notice, the one with 300.
  tickets->show(7, 300, 10);
  std::vector<std::string> shown;
  for (int i = 0; i < tickets->transform()->childCount(); ++i) {
    engine::SceneObject* child = tickets->transform()->GetChild(i)->gameObject();
    // Inactive children are passed over, so the list holds the texts a player would see at this
    // moment.
    if (auto* t = child->activeSelf() ? child->GetComponent<ShowNotifyItem>() : nullptr) shown.push_back(t->text->text());
  }
  EXPECT_EQ(shown, std::vector<std::string>{ShowTicketInfoMgr::TicketText(300, 10)});

  // The energy notice is the own player's alone.
  auto* energy = engine::SceneObject::Create("ShowEnergyMgr", sceneRoot_)->AddComponent<ShowEnergyMgr>();
  // Player 8 is not the own player, so nothing may appear at that seat; the same call for player 7
  // below does show the notice.
  energy->show(other);
  EXPECT_EQ(energy->notice(UserSeat::leftTop), nullptr);
  energy->show(self);
  ASSERT_NE(energy->notice(UserSeat::rightBottom), nullptr);
  EXPECT_EQ(energy->notice(UserSeat::rightBottom)->text->text(), "Energy!");
  Seconds(5.1);  // every notice ends by itself
  EXPECT_EQ(energy->notice(UserSeat::rightBottom), nullptr);
  lang->Clear();  // the texts stay this test's
}

}  // namespace
}  // namespace gametest
