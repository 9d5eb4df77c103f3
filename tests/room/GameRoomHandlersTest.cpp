// The game-room handlers against the room model and a recording game scene: room entry and its
// refusals, leaving, other players' shots, catches, joins, changes, seat changes, lock-on, the
// gained-money notice and the energy gun.
#include "RoomFixture.h"

namespace roomtest {
namespace {

// Each test feeds a server message to its handler through Recv, then compares the whole of log_
// with the expected entries and reads the room model. Because the whole log is compared, an
// unwanted extra call fails a test just as a missing one does. Tests that loop over a table clear
// the log, and mostly the game too, for each row so that a row does not inherit the last one's
// state.
class GameRoomHandlers : public RoomFixture {
 protected:
  // Builds an entry answer that differs only in its flag: 1 admits the player, and the other
  // values used here are refused or ignored. Room 101 and the 50000 limit come back in the
  // expected logs, the limit as "5万" (5 times 10000) in the refusal for -1.
  FishStructs::IntoGameRespone Entry(std::int16_t flag) {
    FishStructs::IntoGameRespone msg;
    msg.intoroom_flag = flag;
    msg.room_id = 101;
    msg.maxscore = 50000;
    msg.lefttime = 90;
    return msg;
  }
};

// The user records carry uin, name, seat, coins, gun id and score, in that order. Seat 2 is
// rightTop, and gun id 69 gives both gun level 50 and the Energy type. The own player's level 7 is
// in no field of the record, while the other player's user and VIP levels stay 0 even though its
// last field is 8. Seat 9 lies outside the four seats, so that record is skipped without stopping
// the rest.
TEST_F(GameRoomHandlers, RoomEntryFillsTheSeatsAndMovesOn) {
  Seat(55, 4, 1);  // from before: not listed, not cleared
  auto msg = Entry(1);
  msg.userdata.push_back({kSelf, "me", 2, 900, 69, 3});
  msg.userdata.push_back({7, "other", 1, 400, 2, 8});
  msg.userdata.push_back({8, "nowhere", 9, 400, 2, 8});
  Recv(msg);
  EXPECT_EQ(log_, (Log{"main.goNextScene"}));
  EXPECT_EQ(room().roomId(), 101u);
  EXPECT_EQ(room().roomType(), ZvData::RoomType::Master);
  EXPECT_EQ(room().leftTime(), 90u);

  auto self = room().getUserBySeat(UserSeat::rightTop);
  ASSERT_NE(self, nullptr);
  EXPECT_TRUE(self->isSelf());
  EXPECT_EQ(self->name(), "me");
  EXPECT_EQ(self->coin(), 900);
  EXPECT_EQ(self->score(), 3u);
  EXPECT_EQ(self->curGun()->Gun_level(), 50);
  EXPECT_EQ(self->userLevel(), 7u);
  EXPECT_EQ(self->vipLevel(), 3u);
  EXPECT_EQ(self->gunType(), SeatGunType::Energy);

  auto other = room().getUserByUin(7);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->userLevel(), 0u);
  EXPECT_EQ(other->vipLevel(), 0u);
  EXPECT_EQ(other->gunType(), SeatGunType::Normal);
  EXPECT_EQ(room().getUserByUin(8), nullptr);
  EXPECT_NE(room().getUserByUin(55), nullptr);
}

// With a join pending inside a game, the answer goes to the join service and the current room
// stays untouched. Calling makeRoom later on the held message does the seating that was put off.
TEST_F(GameRoomHandlers, RoomEntryAskedInsideAGameIsHeld) {
  join_.inGame = true;
  auto msg = Entry(1);
  msg.userdata.push_back({7, "other", 1, 400, 2, 8});
  Recv(msg);
  EXPECT_EQ(log_, (Log{"join.onRecvRoomInfo 101"}));
  EXPECT_EQ(room().getUserByUin(7), nullptr);
  ZvPacket::RecvEnterRoom().makeRoom(*join_.heldRoom);
  EXPECT_NE(room().getUserByUin(7), nullptr);
}

// Whatever the flag, a refusal ends by clearing the pending join, which is why each row closes
// with the same entry. Flags without a text of their own (0, 2, -3, -12, -14) only hide the busy
// sign.
TEST_F(GameRoomHandlers, RoomEntryRefusals) {
  const std::string clear = "join.isInGameToJoin 0";
  struct Case {
    std::int16_t flag;
    Log expected;
  } cases[] = {
      {-1,
       {"box.button 1 121097", "box.button 0 171020100 +action", "box.notify need 5万 title= close=0 back=1",
        clear}},
      {-2, {"box.message 130366", clear}},
      {-4, {"box.message 130447 +action", clear}},
      {-5, {"box.message 171127011", clear}},
      {-6, {"box.message 171127014", clear}},
      {-7,
       {"box.button 1 121097", "box.button 0 150806 +action", "box.notify 171127002 title= close=0 back=1",
        clear}},
      {-8,
       {"box.button 1 121097", "box.button 0 171020100 +action", "box.notify 171127003 title= close=0 back=1",
        clear}},
      {-9, {"box.message 171127017", clear}},
      {-10,
       {"box.button 1 121097", "box.button 0 150806 +action", "box.notify 171127013 title= close=0 back=1",
        clear}},
      {-11, {"box.message 180228001", clear}},
      {-13,
       {"box.button 1 121097", "box.button 0 171020100 +action", "box.notify 200429001 title= close=0 back=1",
        "box.fit 1", clear}},
      {0, {"busy.hide", clear}},
      {2, {"busy.hide", clear}},
      {-3, {"busy.hide", clear}},
      {-12, {"busy.hide", clear}},
      {-14, {"busy.hide", clear}},
  };
  for (const auto& c : cases) {
    log_.clear();
    // Set again for each row, so that the check below proves this refusal cleared it. The user
    // record added to the message serves the same end: a refused entry must not seat anyone from
    // its list.
    join_.inGame = true;
    auto msg = Entry(c.flag);
    msg.userdata.push_back({7, "other", 1, 400, 2, 8});
    Recv(msg);
    EXPECT_EQ(log_, c.expected) << c.flag;
    EXPECT_FALSE(join_.inGame);
    EXPECT_EQ(room().getUserByUin(7), nullptr) << c.flag;
  }
}

// The message is destroyed at the end of each Recv statement, before the button is pressed, so an
// action cannot rely on the message still being there. The retry after -4 must still know room
// 101.
TEST_F(GameRoomHandlers, RefusalButtonsActAsOffered) {
  Recv(*std::make_unique<FishStructs::IntoGameRespone>(Entry(-4)));
  log_.clear();
  box_.messageAction();
  EXPECT_EQ(log_, (Log{"join.joinGame 101"}));

  Recv(*std::make_unique<FishStructs::IntoGameRespone>(Entry(-7)));
  log_.clear();
  ASSERT_TRUE(box_.actions[0]);
  box_.actions[0]();
  EXPECT_EQ(log_, (Log{"join.fastJoinGame"}));

  Recv(*std::make_unique<FishStructs::IntoGameRespone>(Entry(-8)));
  log_.clear();
  ASSERT_TRUE(box_.actions[0]);
  box_.actions[0]();
  EXPECT_EQ(log_, (Log{"shop.GoCharge"}));
}

// The own player leaving normally marks the game as quit, loads scene 8 and leaves the others
// seated. With a room change pending it loads scene 11 instead, does not mark a quit and empties
// the room. Another player leaving only raises the event and frees that seat.
TEST_F(GameRoomHandlers, LeavingTheRoom) {
  struct Case {
    std::uint32_t uin;
    bool pending;
    Log expected;
  } cases[] = {
      {kSelf, false, {"main.loadScene 8"}},
      {kSelf, true, {"main.loadScene 11"}},
      {7, false, {"ev GAME 3 7"}},
  };
  for (const auto& c : cases) {
    game()->Clear();
    log_.clear();
    Seat(kSelf, 1, 10);
    auto other = Seat(7, 2, 10);
    join_.inGame = c.pending;
    // Listeners of userLeave still find the player seated.
    bool seatedDuringEvent = false;
    // The address of this static serves as the listener's identity. UnRegisterEvent is given the
    // same two pointers with an empty function, so the match rests on the pointers and not on the
    // callable.
    static constexpr char key = 0;
    ZvLib::EventSystem::Register(Event_GAME::userLeave,
                                 ZvLib::OnEventFunc::Make(&key, &key, [&](int32_t, const std::any&) {
                                   seatedDuringEvent = room().getUserByUin(7) != nullptr;
                                 }));
    FishStructs::OutGameRespone msg;
    msg.uin = c.uin;
    Recv(msg);
    // The listener holds a reference to a local of this loop pass, so it must be removed before
    // the pass ends, or the next userLeave event would write to a dead variable.
    ZvLib::EventSystem::UnRegisterEvent(Event_GAME::userLeave, ZvLib::OnEventFunc::Make(&key, &key, {}));
    EXPECT_EQ(log_, c.expected) << c.uin << c.pending;
    if (c.uin == kSelf) {
      EXPECT_EQ(game()->isQuit(), !c.pending);
      EXPECT_EQ(room().getUserByUin(7) == nullptr, c.pending);  // a pending change resets the room
    } else {
      EXPECT_TRUE(seatedDuringEvent);
      EXPECT_TRUE(other->isLeft());
      EXPECT_EQ(room().getUserByUin(7), nullptr);
    }
  }
}

// The shooter's balance changes whether or not its seat is shown, so the balance event follows
// every shot of a player in the room; the gun turns and fires only where the seat is shown.
TEST_F(GameRoomHandlers, ShotNoticesChargeTheShooterAndFireAtItsSeat) {
  // A shot costs the gun's level: gun id 2 has level 10, so 25 coins become 15, and the own
  // player's 100 become 90. A uin that is not in the room costs nobody anything and raises no
  // event.
  struct Case {
    bool inScene;
    bool seatShown;  // the view of seat 1 (uin 7's)
    std::uint32_t uin;
    std::int64_t coinAfter;  // of uin 7 (gun level 10, 25 coins)
    Log expected;
  } cases[] = {
      {true, true, 7, 15, {"gun[1].setDirect 0.7071,-0.7071 force=0", "gun[1].shoot 0", "ev GAME 1 7"}},
      {false, true, 7, 15, {"ev GAME 1 7"}},
      {true, false, 7, 15, {"ev GAME 1 7"}},
      {true, true, 99, 25, {}},  // not in the room
      {true,
       true,
       kSelf,
       25,
       {"gun[3].setDirect 0.7071,-0.7071 force=0", "gun[3].shoot 0",
        "ev GAME 1 1000"}},  // the own player too
  };
  for (const auto& c : cases) {
    game()->Clear();
    log_.clear();
    auto other = Seat(7, 1, 25, 2);
    auto self = Seat(kSelf, 3, 100, 2);
    if (c.inScene)
      EnterScene();
    else
      ZvLib::ServiceSource<IGameController>::Set({});
    // Removes only the view of seat 1; the player stays in the room model, so the charge and the
    // balance event must still happen.
    if (c.inScene && !c.seatShown) controller_->seats.erase(UserSeat::leftTop);
    FishStructs::ShootRespone msg;
    msg.uin = c.uin;
    msg.order = 12;
    // Directions travel as whole numbers scaled by 10000, so 7071 and -7071 reach the gun as
    // 0.7071 and -0.7071.
    msg.x = 7071;
    msg.y = -7071;
    Recv(msg);
    EXPECT_EQ(log_, c.expected) << c.uin;
    EXPECT_EQ(other->coin(), c.coinAfter) << c.uin;
    EXPECT_EQ(self->coin(), c.uin == kSelf ? 90 : 100);
  }
}

TEST_F(GameRoomHandlers, CatchesCreditAndPlayEachFish) {
  EnterScene();
  auto& fish = controller_->scene.fish;
  fish[11] = std::make_unique<FakeFish>(log_, 11, FishType::Normal);
  fish[12] = std::make_unique<FakeFish>(log_, 12, FishType::Fullscreen);
  auto user = Seat(7, 2, 100);
  FishStructs::HitFishRespone msg;
  msg.uin = 7;
  msg.score = 300;
  msg.gunid = 2;
  // The three rewards add up to the message's score of 300, which takes the balance from 100 to
  // 400. The normal fish plays its own 50, but the full-screen fish plays the total of 300 rather
  // than its 250. Fish 13 is not in the scene and is still recorded dead.
  msg.fishdata = {{11, 50}, {12, 250}, {13, 0}};
  Recv(msg);
  EXPECT_EQ(log_, (Log{"seat[2].showUserScore 400", "fish[11].onCatch 7,50,10", "fish[12].onCatch 7,300,10",
                       "column.playEffect 7,300,10"}));
  EXPECT_EQ(user->coin(), 400);
  for (std::uint32_t id : {11u, 12u, 13u}) EXPECT_TRUE(scene().isDead(id)) << id;

  // A gun missing from the table counts as level 1; an unseated catcher still records the
  // fish dead and plays the effects for its uin.
  log_.clear();
  msg.uin = 99;
  msg.gunid = 4242;
  // The score field still holds 300 while the only fish is worth 5. The column effect shows 300,
  // so its amount comes from the score and not from adding up the fish.
  msg.fishdata = {{11, 5}};
  Recv(msg);
  EXPECT_EQ(log_, (Log{"fish[11].onCatch 99,5,1", "column.playEffect 99,300,1"}));

  // Outside the game scene only the models change.
  ZvLib::ServiceSource<IGameController>::Set({});
  // The catch by uin 99 credited nobody, so the balance is still 400 here and the repeated score
  // of 300 brings it to 700.
  log_.clear();
  msg.uin = 7;
  msg.fishdata = {{21, 5}};
  Recv(msg);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(user->coin(), 700);
  EXPECT_TRUE(scene().isDead(21));
}

// Seats 0 and 5 are the values just outside the valid 1 to 4: the join event is still raised, but
// no player is added. The message's score field fills the VIP level, and the player's own score
// stays 0.
TEST_F(GameRoomHandlers, JoinsAndChanges) {
  struct Join {
    std::uint32_t seatid;
    bool seated;
  } joins[] = {{2, true}, {0, false}, {5, false}};
  for (const auto& j : joins) {
    game()->Clear();
    log_.clear();
    FishStructs::PlayerJoinRespone msg;
    msg.uin = 7;
    msg.name = "fin";
    msg.seatid = j.seatid;
    msg.bullet = 640;
    msg.gunid = 3;
    msg.score = 6;  // the VIP level
    Recv(msg);
    EXPECT_EQ(log_, (Log{"ev GAME 2 7"})) << j.seatid;
    auto user = room().getUserByUin(7);
    ASSERT_EQ(user != nullptr, j.seated) << j.seatid;
    if (user) {
      EXPECT_EQ(user->name(), "fin");
      EXPECT_EQ(user->coin(), 640);
      EXPECT_EQ(user->vipLevel(), 6u);
      EXPECT_EQ(user->score(), 0u);
      EXPECT_EQ(user->curGun()->Gun_level(), 100);
    }
  }

  // The rows share one player, so each is judged against what the row before left behind. A new
  // gun raises event 4; a new score (0 to 9) or a new balance (640 to 100) raises event 1. The
  // last row changes gun and balance and raises both, gun first.
  struct Change {
    std::uint32_t gunid, score;
    std::int64_t bullet;
    Log expected;
  } changes[] = {
      {2, 0, 640, {}},
      {3, 0, 640, {"ev GAME 4 7"}},
      {3, 9, 640, {"ev GAME 1 7"}},
      {1, 9, 100, {"ev GAME 4 7", "ev GAME 1 7"}},
  };
  game()->Clear();
  auto user = Seat(7, 2, 640, 2);
  for (const auto& c : changes) {
    log_.clear();
    FishStructs::PlayerInfoChangeRespone msg;
    msg.uin = 7;
    msg.gunid = c.gunid;
    msg.score = c.score;
    msg.bullet = c.bullet;
    Recv(msg);
    EXPECT_EQ(log_, c.expected) << c.gunid << "/" << c.score;
    EXPECT_EQ(user->gunid(), c.gunid);
    EXPECT_EQ(user->coin(), c.bullet);
  }
  log_.clear();
  FishStructs::PlayerInfoChangeRespone stranger;
  stranger.uin = 99;
  Recv(stranger);
  EXPECT_TRUE(log_.empty());
}

// A join first removes whoever holds the seat and any earlier seating of the same uin, so the
// leave event comes before the join event. If either of those would be the own player, the whole
// join is ignored, without an event. In the last row seat 2 therefore stays empty, shown as 0.
TEST_F(GameRoomHandlers, AJoinOntoATakenSeatMakesItsPlayerLeaveAndNeverCopiesTheOwnPlayer) {
  struct Case {
    const char* what;
    std::uint32_t seatedUin, seatedAt;  // who sits where before the join
    std::uint32_t uin, seatid;          // the join
    Log expected;
    std::uint32_t onSeat;  // who holds the join's seat after it
  } cases[] = {
      {"another player's seat", 7, 2, 8, 2, {"ev GAME 3 7", "ev GAME 2 8"}, 8},
      {"the same player again elsewhere", 8, 1, 8, 2, {"ev GAME 3 8", "ev GAME 2 8"}, 8},
      {"the own seat", kSelf, 2, 8, 2, {}, kSelf},
      {"the own player again elsewhere", kSelf, 1, kSelf, 2, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game()->Clear();
    auto before = Seat(c.seatedUin, c.seatedAt, 10);
    log_.clear();
    FishStructs::PlayerJoinRespone msg;
    msg.uin = c.uin;
    msg.seatid = c.seatid;
    msg.gunid = 1;
    Recv(msg);
    EXPECT_EQ(log_, c.expected);
    auto holder = room().getUserBySeat(SeatOf(c.seatid));
    EXPECT_EQ(holder ? holder->uin() : 0u, c.onSeat);
    // Only the own player survives a clash. One comparison then covers both outcomes: the old
    // player object is still on its old seat, or it is marked as left and no longer there.
    const bool kept = c.seatedUin == kSelf;
    EXPECT_EQ(before->isLeft(), !kept);
    EXPECT_EQ(room().getUserBySeat(SeatOf(c.seatedAt)) == before, kept);
    EXPECT_EQ(room().getSelf() != nullptr, kept);
  }
}

// A result other than 0, here 3, shows a box and raises no event. Result 0 raises the event that
// carries the new seat.
TEST_F(GameRoomHandlers, SeatChangeResult) {
  FishStructs::ChangeSeatRespone msg;
  msg.result = 3;
  msg.seatId = 4;
  Recv(msg);
  EXPECT_EQ(log_, (Log{"box.button 2 150236", "box.notify 150124 title= close=0 back=1"}));
  log_.clear();
  msg.result = 0;
  Recv(msg);
  EXPECT_EQ(log_, (Log{"ev GAME 8 seat4"}));
}

TEST_F(GameRoomHandlers, LockNoticesMarkOtherPlayersOnly) {
  auto other = Seat(7, 1, 10);
  auto self = Seat(kSelf, 3, 10);
  // The rows run in order on the same players. A start notice for fish 0 raises the end event 16,
  // yet the player still counts as locking, with fish id 0. The fifth row locks fish 33 again so
  // that the end notice in the last row has a lock to release. Notices for the own player and for
  // a stranger raise the event but mark nobody.
  struct Case {
    std::uint32_t uin, fish;
    bool start;  // the start notice, else the end notice
    Log expected;
  } cases[] = {
      {7, 33, true, {"ev GAME 15 lock7/33"}},   {kSelf, 34, true, {"ev GAME 15 lock1000/34"}},
      {99, 35, true, {"ev GAME 15 lock99/35"}}, {7, 0, true, {"ev GAME 16 lock7/0"}},
      {7, 33, true, {"ev GAME 15 lock7/33"}},   {7, 0, false, {"ev GAME 16 lock7/0"}},
  };
  for (const auto& c : cases) {
    log_.clear();
    if (c.start) {
      FishStructs::protoUserTrackFishNotifySync msg;
      msg.uin = c.uin;
      msg.fishInsId = c.fish;
      Recv(msg);
    } else {
      FishStructs::protoUserTrackSkillEndNotify msg;
      msg.uin = c.uin;
      Recv(msg);
    }
    EXPECT_EQ(log_, c.expected);
    if (c.uin == 7) {
      EXPECT_EQ(other->isLocking(), c.start);
      EXPECT_EQ(other->lockFishId(), c.start ? c.fish : 0u);
    }
  }
  EXPECT_FALSE(self->isLocking());
  EXPECT_EQ(self->lockFishId(), 0u);
}

TEST_F(GameRoomHandlers, GainedMoneyCountsForTheOwnPlayer) {
  // Starts 16 below the 32-bit limit: adding 0x20 passes it and leaves 0x10. Had uin 7's gain been
  // counted as well, the result would be 0x30. The event is raised for both players.
  game()->gainMoney(0xFFFFFFF0u);
  for (std::uint32_t uin : {kSelf, 7u}) {
    FishStructs::protoUserGainMoneyNotify msg;
    msg.uin = uin;
    msg.money = 0x20;
    msg.fishInsId = 4;
    Recv(msg);
  }
  EXPECT_EQ(game()->gainMoney(), 0x10u);  // wraps
  EXPECT_EQ(log_, (Log{"ev GAME 22 (record)", "ev GAME 22 (record)"}));

  log_.clear();
  FishStructs::protoUserSkillDurationNotify cd;
  cd.uin = 7;
  Recv(cd);
  EXPECT_EQ(log_, (Log{"ev UI 2 (record)"}));
}

TEST_F(GameRoomHandlers, EnergyGunStartsEndsAndFlies) {
  EnterScene();
  Seat(kSelf, 2, 10);
  // Time left is in milliseconds and is cut down to whole seconds, so 1999 shows as 1. Zero ends
  // the energy gun, but the gun is changed back and the effect removed only if it was the Energy
  // type. Seat 1 has a view but no player, hence "energy.show null"; seat 7 does not exist and
  // nothing happens.
  struct Case {
    std::int16_t seat;
    std::int32_t timeLeft;
    SeatGunType gunBefore;
    Log expected;
  } cases[] = {
      {2, 1999, SeatGunType::Normal, {"energy.show 1000", "gun[2].changeSeatGun 69", "gun[2].setDuration 1"}},
      {1, 4000, SeatGunType::Normal, {"energy.show null", "gun[1].changeSeatGun 69", "gun[1].setDuration 4"}},
      {2, 0, SeatGunType::Energy, {"gun[2].changeSeatGun 0", "effects.disappear", "gun[2].setDuration 0"}},
      {2, 0, SeatGunType::Normal, {"gun[2].setDuration 0"}},
      {7, 1000, SeatGunType::Normal, {}},
  };
  for (const auto& c : cases) {
    log_.clear();
    // Seat 7 has no view to prepare. The gun's current and previous types are set for each row,
    // since the outcome of a zero time depends on them.
    if (c.seat >= 1 && c.seat <= 4) {
      auto& gun = controller_->seat(c.seat).gun;
      gun.cur = c.gunBefore;
      gun.pre = SeatGunType::Normal;
    }
    FishStructs::protoDoubleRewardNotice msg;
    msg.seatId = c.seat;
    msg.timeLeft = c.timeLeft;
    Recv(msg);
    EXPECT_EQ(log_, c.expected) << c.seat << "/" << c.timeLeft;
  }

  controller_->scene.fish[40] = std::make_unique<FakeFish>(log_, 40, FishType::Normal);
  // The effect needs both a fish that is in the scene and a valid seat: fish 41 is not there and
  // seat 0 is out of range, so neither row plays anything.
  struct Ready {
    std::int16_t seat;
    std::uint32_t fish;
    Log expected;
  } readies[] = {{3, 40, {"effects.appear 2.5,3.5->3,-1"}}, {3, 41, {}}, {0, 40, {}}};
  for (const auto& r : readies) {
    log_.clear();
    FishStructs::protoDoubleRewardReady msg;
    msg.seatId = r.seat;
    msg.fishInsId = r.fish;
    Recv(msg);
    EXPECT_EQ(log_, r.expected) << r.seat << "/" << r.fish;
  }

  ZvLib::ServiceSource<IGameController>::Set({});
  log_.clear();
  FishStructs::protoDoubleRewardNotice msg;
  msg.seatId = 2;
  msg.timeLeft = 100;
  Recv(msg);
  EXPECT_TRUE(log_.empty());
}

TEST_F(GameRoomHandlers, ATruncatedFrameChangesNothing) {
  Seat(7, 1, 25, 2);
  FishStructs::ShootRespone msg;
  msg.uin = 7;
  auto frame = msg.packData();
  frame.resize(frame.size() - 4);
  // The length field still claims the whole frame; the codec refuses before the handler acts.
  EXPECT_ANY_THROW(packets()->OnRecvPacket(static_cast<int>(FishStructs::ShootRespone::kId), frame));
  // A shot that got through would have charged gun level 10 and left 15 coins.
  EXPECT_EQ(room().getUserByUin(7)->coin(), 25);
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace roomtest
