// The scene timeline as the scene answers fill it: the shoals kept or skipped, the clock on the
// host's monotonic clock, shoal hand-out with formations, dead fish, the fish id formula,
// freezes and resumes, and a scene answer held for a room change.
#include "RoomFixture.h"

namespace roomtest {
namespace {

using ZvData::DataFish;

// Feeds scene and state answers through the packet path, moves the manual clock, and checks what
// the timeline then hands out. Messages carry milliseconds while the timeline counts in seconds,
// so 12000 becomes 12. Most cases use scene 1, where shoal 2 runs from 5 to 7 seconds and shoal 1
// from 10 to 14. The usual order is an answer, Advance, onUpdate, then getCurShoal, which has to
// hand a shoal out before its fish can be looked up. Fish ids are computed from shoal, formation
// and index.
class SceneTimeline : public RoomFixture {
 protected:
  void SceneMsg(std::uint32_t sceneid, std::uint32_t usetime, std::vector<std::uint32_t> dead = {}) {
    FishStructs::SceneRespone msg;
    msg.sceneid = sceneid;
    msg.usetime = usetime;
    for (auto id : dead) msg.fishdata.push_back({id});
    Recv(msg);
  }
  // State 0 freezes the scene and 1 resumes it, as the freeze test below relies on.
  void StateMsg(std::uint32_t sceneid, std::uint32_t usetime, std::uint32_t state) {
    FishStructs::SceneStateRespone msg;
    msg.sceneid = sceneid;
    msg.usetime = usetime;
    msg.state = state;
    Recv(msg);
  }
  // Lists ids in the timeline's own order, which lets a test check order and content in one
  // comparison.
  std::vector<std::uint32_t> PendingShoals() {
    std::vector<std::uint32_t> ids;
    for (const auto& s : scene().getSoalList()) ids.push_back(s->id());
    return ids;
  }
};

TEST_F(SceneTimeline, ShoalsBehindTheReceivedTimeAreSkipped) {
  struct Case {
    std::uint32_t usetime;
    std::vector<std::uint32_t> shoals;  // by Delay; empty Formation and PerSpeed 0 never kept
  } cases[] = {
      {0, {2, 1}}, {7000, {2, 1}},  // shoal 2: Delay 5 + duration 2 = 7, equality keeps it
      {7500, {1}}, {14000, {1}},    // shoal 1: Delay 10 + duration 4
      {14500, {}},
  };
  // Each round answers for the same scene again, so this also shows that an answer replaces the
  // pending list and does not append to it.
  for (const auto& c : cases) {
    log_.clear();
    SceneMsg(1, c.usetime);
    EXPECT_EQ(PendingShoals(), c.shoals) << c.usetime;
    EXPECT_FLOAT_EQ(scene().useTime(), c.usetime / 1000.0f);
    EXPECT_FLOAT_EQ(scene().runTime(), c.usetime / 1000.0f);
    EXPECT_EQ(scene().totolTime(), 300.0f);
    EXPECT_EQ(scene().backPic(), "bkg2");
    ASSERT_FALSE(log_.empty()) << c.usetime;
    // Compares only the last entry, so the event must close the handling while other entries may
    // come before it.
    EXPECT_EQ(log_.back(), "ev GAME 0") << c.usetime;
  }
}

TEST_F(SceneTimeline, AMissingSceneRowStillChangesTheScene) {
  SceneMsg(1, 0);
  log_.clear();
  // Scene 77 has no table row: the id is taken over and scene 1's pending shoals go, while the
  // display values stay.
  SceneMsg(77, 1000);
  EXPECT_EQ(scene().id(), 77u);
  EXPECT_TRUE(PendingShoals().empty());
  EXPECT_EQ(scene().backPic(), "bkg2");  // kept from the scene before
  EXPECT_EQ(scene().totolTime(), 300.0f);
  EXPECT_EQ(log_, (Log{"ev GAME 0"}));
  SceneMsg(3, 0);  // a row without shoals
  EXPECT_EQ(scene().backPic(), "bkg3");
  EXPECT_TRUE(PendingShoals().empty());
}

TEST_F(SceneTimeline, ClockRunsOnTheMonotonicClockAndNearsTheEnd) {
  SceneMsg(1, 12000);
  EXPECT_FLOAT_EQ(scene().runTime(), 12.0f);
  // Two half-second steps, each followed by an update, must add up to exactly one second: 12,
  // 12.5, 13.
  Advance(0.5);
  scene().onUpdate();
  EXPECT_FLOAT_EQ(scene().runTime(), 12.5f);
  Advance(0.5);
  scene().onUpdate();
  EXPECT_FLOAT_EQ(scene().runTime(), 13.0f);
  EXPECT_FALSE(scene().nearEndtime());

  // The scene lasts 300 seconds. At 294.9 there are 5.1 left, which is not near the end; 0.1 more
  // leaves 5, which is.
  SceneMsg(1, 294900);
  scene().onUpdate();
  EXPECT_FALSE(scene().nearEndtime());
  Advance(0.1);
  scene().onUpdate();
  EXPECT_TRUE(scene().nearEndtime());
  SceneMsg(1, 0);  // a new scene starts afresh
  EXPECT_FALSE(scene().nearEndtime());
  EXPECT_FALSE(scene().startMove());
}

TEST_F(SceneTimeline, DueShoalsComeOutOneAtATimeWithTheirFormations) {
  // Needed before the scene answer, because dead ids are sorted out using that message: shoal 1,
  // formation 3, index 2.
  const std::uint32_t deadId = DataFish::getFishid(1, 3, 2);
  SceneMsg(1, 0, {deadId});
  EXPECT_EQ(scene().getCurShoal(), nullptr);  // nothing due at 0

  // Lands exactly on shoal 2's delay, so a shoal is due at equality and not only after it.
  Advance(5);
  scene().onUpdate();
  auto first = scene().getCurShoal();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id(), 2u);
  EXPECT_TRUE(scene().startMove());
  ASSERT_EQ(first->getFormationList().size(), 1u);
  const std::uint32_t fullscreenId = DataFish::getFishid(2, 4, 0);
  EXPECT_EQ(first->getFormationList()[0]->getFishList(), std::vector<std::uint32_t>{fullscreenId});
  EXPECT_EQ(scene().getCurShoal(), nullptr);  // shoal 1 is not due until 10

  Advance(9);  // run time 14: the last moment shoal 1 may still be built
  scene().onUpdate();
  auto second = scene().getCurShoal();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->id(), 1u);
  auto formation = second->getFormation(3);
  ASSERT_NE(formation, nullptr);
  // Index 1 (a red bag) is never scheduled; index 2 is dead.
  const std::uint32_t keptId = DataFish::getFishid(1, 3, 0);
  EXPECT_EQ(formation->getFishList(), std::vector<std::uint32_t>{keptId});
  // Dead and unscheduled fish get no record at all, so a lookup gives null, not a record marked
  // dead.
  EXPECT_EQ(scene().getFish(deadId), nullptr);
  EXPECT_EQ(scene().getFish(DataFish::getFishid(1, 3, 1)), nullptr);

  auto fish = scene().getFish(keptId);
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(fish->pathid, 7u);
  EXPECT_EQ(fish->sceneid, 1u);
  EXPECT_FLOAT_EQ(fish->delay, 10.0f);
  EXPECT_FLOAT_EQ(fish->duration, 4.0f);
  EXPECT_FLOAT_EQ(fish->speed, 0.25f);
  EXPECT_FLOAT_EQ(fish->startPercent, 0.25f);
  EXPECT_EQ(fish->moveType, DataFish::MoveType::AlongPath);  // Type 1 without radius and speed
  EXPECT_EQ(fish->status, DataFish::STATUS::WAITING);
  // Shoal 2's fish can still be found after shoal 1 was handed out.
  EXPECT_EQ(scene().getFish(fullscreenId)->config->Type(), static_cast<int>(FishType::Fullscreen));
}

TEST_F(SceneTimeline, AShoalThatAlreadyCrossedIsDroppedUnbuilt) {
  SceneMsg(1, 9000);  // shoal 2 skipped at fill time, shoal 1 pending
  Advance(5.5);       // run time 14.5 > 10 + 4
  scene().onUpdate();
  // Run time 14.5 is past the end at 14, so nothing is handed out, the late shoal leaves the list,
  // and startMove stays false.
  EXPECT_EQ(scene().getCurShoal(), nullptr);
  EXPECT_TRUE(PendingShoals().empty());
  EXPECT_FALSE(scene().startMove());
}

TEST_F(SceneTimeline, CircularFormationAndIdFormula) {
  // At 10 seconds shoal 2 is already skipped (5 + 2 = 7) and shoal 1 is just due, so the first
  // getCurShoal hands out shoal 1. No dead ids are sent, so index 2 exists here.
  SceneMsg(1, 10000);
  scene().onUpdate();
  ASSERT_NE(scene().getCurShoal(), nullptr);
  auto circular = scene().getFish(DataFish::getFishid(1, 3, 2));
  ASSERT_NE(circular, nullptr);
  EXPECT_EQ(circular->moveType, DataFish::MoveType::CircularRotate);
  EXPECT_EQ(circular->config->Type(), static_cast<int>(FishType::FreezenBomb));

  // The shoal sits above bit 20, the formation above bit 8 and the index below: 2097152 + 768 + 1
  // = 2097921.
  EXPECT_EQ(DataFish::getFishid(2, 3, 1), (2u << 20) | (3u << 8) | 1u);
  // 4096 shifted by 8 equals 1 shifted by 20, so a formation number of 4096 or more runs into the
  // shoal bits and ids stop being unique.
  EXPECT_EQ(DataFish::getFishid(0, 4096, 0), DataFish::getFishid(1, 0, 0));
  EXPECT_EQ(DataFish(2, 3, 1).id, DataFish::getFishid(2, 3, 1));
}

TEST_F(SceneTimeline, AShoalBuiltAgainGetsFreshRecordsAndHeldOnesStayAsTheyWere) {
  const std::uint32_t keptId = DataFish::getFishid(1, 3, 0);
  const std::uint32_t circularId = DataFish::getFishid(1, 3, 2);
  SceneMsg(1, 10000);
  scene().onUpdate();
  ASSERT_NE(scene().getCurShoal(), nullptr);
  auto held = scene().getFish(keptId);  // a fish still playing keeps its record
  ASSERT_NE(held, nullptr);
  // Marks the held record so that any reuse by the second build would show up as a changed status.
  held->status = DataFish::STATUS::MOVING;
  // No pointer to this record is kept, so removal frees it. The rebuilt fish must start as WAITING
  // even if its memory is reused.
  scene().getFish(circularId)->status = DataFish::STATUS::DEAD;
  scene().removeFish(keptId);
  scene().removeFish(circularId);  // its record is freed here
  EXPECT_EQ(scene().getFish(keptId), nullptr);

  SceneMsg(1, 10000);
  scene().onUpdate();
  ASSERT_NE(scene().getCurShoal(), nullptr);
  auto again = scene().getFish(keptId);
  ASSERT_NE(again, nullptr);
  // The old record is still alive through held, so a different address proves that a new one was
  // made.
  EXPECT_NE(again, held);
  EXPECT_EQ(again->status, DataFish::STATUS::WAITING);
  EXPECT_EQ(held->status, DataFish::STATUS::MOVING);
  EXPECT_EQ(held->id, keptId);
  auto circular = scene().getFish(circularId);
  ASSERT_NE(circular, nullptr);
  EXPECT_EQ(circular->status, DataFish::STATUS::WAITING);
  EXPECT_EQ(circular->moveType, DataFish::MoveType::CircularRotate);
  EXPECT_EQ(circular->id, circularId);
}

TEST_F(SceneTimeline, ShoalsAreHandedOutByDelay) {
  // A local timeline, filled by hand, keeps the order check independent of how scene answers
  // select shoals.
  ZvData::SceneInfo timeline;
  auto rows = ZvDict::DictManager::Instance()->getConfigsById<ZvDict::tDictSceneShoal>(
      ZvDict::tDictSceneShoal::ItemDefine::SceneID, 1);
  const auto add = [&](const ZvData::ShoalRow& row, std::uint32_t id) {
    auto s = std::make_shared<ZvData::ShoalInfo>();
    s->config(row);
    s->setId(id);
    s->duration(100);
    timeline.addShoal(s);
  };
  // Delays 10, 5, 1 (shoals 1, 2, 3) added in this order, then shoal 2's row again as 20 and
  // 21: equal delays keep their arrival order.
  for (const auto& row : rows) {
    if (row->ShoalID() > 3) continue;
    add(row, static_cast<std::uint32_t>(row->ShoalID()));
  }
  for (const auto& row : rows) {
    if (row->ShoalID() != 2) continue;
    add(row, 20);
    add(row, 21);
  }
  // A null shoal is ignored: the list below holds just the five real ones.
  timeline.addShoal(nullptr);
  std::vector<std::uint32_t> order;
  for (const auto& s : timeline.getSoalList()) order.push_back(s->id());
  // The delays behind these ids are 1, 5, 5, 5 and 10.
  EXPECT_EQ(order, (std::vector<std::uint32_t>{3, 2, 20, 21, 1}));
}

TEST_F(SceneTimeline, FreezeHoldsTheClockAndResumeRebasesIt) {
  SceneMsg(1, 20000);
  log_.clear();
  StateMsg(2, 0, 0);  // another scene: ignored
  EXPECT_FALSE(scene().isFrozen());
  EXPECT_TRUE(log_.empty());

  Advance(1);
  scene().onUpdate();
  // The time sent with a freeze is not taken over: the run time stays at 20 + 1 = 21, not 99.999.
  StateMsg(1, 99999, 0);
  EXPECT_TRUE(scene().isFrozen());
  Advance(3);
  scene().onUpdate();
  scene().onUpdate();
  EXPECT_FLOAT_EQ(scene().runTime(), 21.0f);  // the pause keeps its own time

  // Resuming takes the answer's 50 seconds as the new base, not the frozen 21.
  StateMsg(1, 50000, 1);
  EXPECT_FALSE(scene().isFrozen());
  EXPECT_FLOAT_EQ(scene().runTime(), 50.0f);
  // Only the 2 seconds since the resume count, giving 52; the 3 paused ones must not be added.
  Advance(2);
  scene().onUpdate();
  EXPECT_FLOAT_EQ(scene().runTime(), 52.0f);
  EXPECT_EQ(log_, (Log{"ev GAME 17", "ev GAME 18"}));
}

TEST_F(SceneTimeline, AHeldSceneAnswerKeepsItsArrivalTime) {
  // With a change pending, the handler passes the answer to the room-entry manager and leaves the
  // scene alone.
  join_.inGame = true;
  SceneMsg(1, 12000);
  EXPECT_EQ(log_, (Log{"join.onRecvSceneInfo 1"}));
  EXPECT_EQ(scene().id(), 0u);  // not built yet
  ASSERT_NE(join_.heldScene, nullptr);

  Advance(3);  // the loading scene takes its time
  ZvPacket::RecvSceneInfo().makeScene(*join_.heldScene, join_.heldSceneTime);
  scene().onUpdate();
  EXPECT_EQ(scene().id(), 1u);
  // 12 seconds on arrival plus 3 spent waiting; counting from the moment of the build would give
  // 12.
  EXPECT_FLOAT_EQ(scene().runTime(), 15.0f);
}

TEST_F(SceneTimeline, ClearKeepsTheLengthAndBackground) {
  // The repeated id checks that a duplicate in the dead list does no harm.
  SceneMsg(1, 0, {5, 5});
  EXPECT_TRUE(scene().isDead(5));
  scene().isFrozen(true);
  scene().Clear();
  EXPECT_FALSE(scene().isFrozen());
  EXPECT_FALSE(scene().isDead(5));
  EXPECT_TRUE(scene().getSoalList().empty());
  EXPECT_EQ(scene().id(), 0u);
  EXPECT_EQ(scene().runTime(), 0.0f);
  EXPECT_EQ(scene().totolTime(), 300.0f);
  EXPECT_EQ(scene().backPic(), "bkg2");
}

}  // namespace
}  // namespace roomtest
