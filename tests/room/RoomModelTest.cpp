// The room model: room kinds, the own gun list, balances and seats, and the game model's
// lifecycle hooks.
#include "RoomFixture.h"

#include "data/DataRoomList.h"

namespace roomtest {
namespace {

using ZvData::RoomType;

class RoomModel : public RoomFixture {};

TEST_F(RoomModel, RoomFlagsGiveTheRoomKind) {
  const std::pair<int, RoomType> cases[] = {
      {12, RoomType::Experience}, {4, RoomType::Master},  {7, RoomType::Match},
      {9, RoomType::Match},       {5, RoomType::Normal},  {11, RoomType::Normal},
      {3, RoomType::Normal},      {13, RoomType::Normal}, {-1, RoomType::Normal}};
  for (const auto& [flag, kind] : cases) EXPECT_EQ(ZvData::RoomInfo::getRoomType(flag), kind) << flag;

  room().roomId(100);
  EXPECT_EQ(room().intType(), 12);
  EXPECT_EQ(room().roomType(), RoomType::Experience);
  room().roomId(999);  // no table row: the kind stays
  EXPECT_EQ(room().roomId(), 999u);
  EXPECT_EQ(room().roomType(), RoomType::Experience);
  room().Clear();
  EXPECT_EQ(room().intType(), -1);
  EXPECT_EQ(room().roomType(), RoomType::Unknown);
}

std::vector<int> Levels(const std::vector<ZvData::GunRow>& guns) {
  std::vector<int> out;
  for (const auto& g : guns) out.push_back(g->Gun_level());
  return out;
}

TEST_F(RoomModel, GunListComesFromTheHallOrTheRoomTable) {
  struct Case {
    std::uint32_t room;
    const char* hallList;  // null: the hall does not know the room
    std::vector<int> levels;
  } cases[] = {
      {200, "3;1;2", {1, 10, 100}},  // flag 0 with a hall list: the hall's
      {200, "", {10, 100}},          // flag 0, empty hall list: the table's
      {200, "1;x", {10, 100}},       // a hall list that does not read: the table's, with a warning
      {101, "1", {1, 10, 100}},      // another flag: always the table's
      {999, nullptr, {}},            // no row, no hall room: no guns
  };
  for (const auto& c : cases) {
    ZvData::DataRoomList::Instance()->Clear();
    if (c.hallList) {
      FishStructs::RoomListData rec;
      rec.room_id = c.room;
      rec.gunlist = c.hallList;
      ZvData::DataRoomList::Instance()->addRoom(rec);
    }
    room().Clear();
    room().roomId(c.room);
    room().initGunList();
    EXPECT_EQ(Levels(room().gunList()), c.levels) << c.room << " " << (c.hallList ? c.hallList : "-");
  }
  ZvData::DataRoomList::Instance()->Clear();
}

TEST_F(RoomModel, GunStepsAndLimits) {
  room().roomId(101);
  EXPECT_EQ(room().getSelfMinGun(), nullptr);  // builds the list, answers next time
  ASSERT_NE(room().getSelfMinGun(), nullptr);
  EXPECT_EQ(room().getSelfMinGun()->Gun_level(), 1);
  EXPECT_EQ(room().getSelfMaxGun()->Gun_level(), 100);

  auto gun100 = room().getSelfMaxGun();
  auto gun1 = room().getSelfMinGun();
  EXPECT_EQ(room().getSelfNextGun(gun100), nullptr);
  EXPECT_EQ(room().getSelfPreGun(gun1), nullptr);
  EXPECT_EQ(room().getSelfNextGun(gun1)->Gun_level(), 10);
  EXPECT_EQ(room().getSelfPreGun(gun100)->Gun_level(), 10);

  // A row read again after a table reload is still found.
  ZvDict::DictManager::Instance()->Clear();
  auto reread = ZvDict::DictManager::Instance()->getConfigById<ZvDict::tDictGun>(
      ZvDict::tDictGun::ItemDefine::Gun_ID, 2);
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(room().getSelfNextGun(reread)->Gun_level(), 100);
  // A gun the room does not offer has no neighbours.
  auto energy = ZvDict::DictManager::Instance()->getConfigById<ZvDict::tDictGun>(
      ZvDict::tDictGun::ItemDefine::Gun_ID, 69);
  EXPECT_EQ(room().getSelfNextGun(energy), nullptr);

  EXPECT_EQ(room().getSelfLimitMaxGun(50)->Gun_level(), 10);
  EXPECT_EQ(room().getSelfLimitMaxGun(0)->Gun_level(), 1);
  EXPECT_EQ(Levels(room().getSelfLimitGun(10)), std::vector<int>{100});
}

TEST_F(RoomModel, ShootingSpendsTheGunLevelWithinTheBalance) {
  struct Case {
    std::uint32_t gun;
    std::int64_t coin;
    bool can;
    std::int32_t cost;
    std::int64_t after;
  } cases[] = {
      {3, 100, true, 100, 0},   {3, 99, false, 0, 99}, {0, 500, false, 0, 500},
      {55, 500, false, 0, 500}, {2, 25, true, 10, 15},
      // A level of 0 or less charges nothing and is no shot (a negative one used to wipe the coins).
      {80, 500, true, 0, 500},  {81, 500, true, 0, 500},
  };
  for (const auto& c : cases) {
    ZvData::RoomUser user;
    user.gunid(c.gun);
    user.coin(c.coin);
    EXPECT_EQ(user.canShoot(), c.can) << c.gun << "/" << c.coin;
    EXPECT_EQ(user.shoot(), c.cost) << c.gun << "/" << c.coin;
    EXPECT_EQ(user.coin(), c.after) << c.gun << "/" << c.coin;
  }
  ZvData::RoomUser user;
  user.coin(5);
  EXPECT_EQ(user.subBalance(5), 0);
  EXPECT_EQ(user.addBalance(300), 300);
}

TEST_F(RoomModel, SeatsAndSkins) {
  auto a = Seat(7, 1, 10);
  auto self = Seat(kSelf, 3, 10);
  EXPECT_TRUE(self->isSelf());
  EXPECT_FALSE(a->isSelf());
  EXPECT_EQ(room().getSelf(), self);
  EXPECT_EQ(room().getUserByUin(7), a);

  auto unknown = std::make_shared<ZvData::RoomUser>();
  unknown->uin(8);
  room().addUser(unknown);  // no seat: not added
  EXPECT_EQ(room().getUserByUin(8), nullptr);

  auto b = Seat(9, 1, 10);  // replaces the occupant
  EXPECT_EQ(room().getUserBySeat(UserSeat::leftTop), b);
  EXPECT_EQ(room().getUserByUin(7), nullptr);

  room().userLeave(9);
  EXPECT_TRUE(b->isLeft());
  EXPECT_EQ(room().getUserBySeat(UserSeat::leftTop), nullptr);
  room().userLeave(12345);  // unknown: nothing
  room().addUser(b);
  EXPECT_FALSE(b->isLeft());

  b->gunSkinType(SeatGunSkinType::MetalStormGun);
  ASSERT_NE(b->gunSKin(), nullptr);
  EXPECT_EQ(b->gunSKin()->gunid(), 70u);
  ASSERT_NE(b->gunSKin()->curGun(), nullptr);
  EXPECT_EQ(b->gunSKin()->curGun()->Gun_level(), 5);
  b->gunSkinType(SeatGunSkinType::None);
  EXPECT_EQ(b->gunSKin(), nullptr);

  room().AddUserEquip(9, SeatGunSkinType::FireWhirlsGun);
  EXPECT_EQ(room().GetUserEquip(9), SeatGunSkinType::FireWhirlsGun);
  EXPECT_EQ(room().GetUserEquip(10), SeatGunSkinType::None);
}

TEST_F(RoomModel, HallEntryAfterAnExperienceTimeOutOffersTheShopOnce) {
  game()->IsExpRoomTimeOut(true);
  game()->OnEnterHall();
  EXPECT_EQ(log_, (Log{"box.button 1 121097", "box.button 0 171020100 +action",
                       "box.notify 200429001 title= close=0 back=1", "box.fit 1"}));
  ASSERT_TRUE(box_.actions[0]);
  box_.actions[0]();
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.back(), "shop.GoCharge");
  log_.clear();
  game()->OnEnterHall();
  EXPECT_TRUE(log_.empty());
}

TEST_F(RoomModel, EnteringAnExperienceRoomShowsItsNotice) {
  game()->gainMoney(40);
  room().roomId(101);
  game()->OnEnterGame();
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(game()->gainMoney(), 0u);
  room().roomId(100);
  game()->OnEnterGame();
  EXPECT_EQ(log_, (Log{"box.message 200429002"}));
}

TEST_F(RoomModel, LeavingTheGameKeepsTheRoomOnlyForAPendingChange) {
  for (bool pending : {true, false}) {
    Seat(7, 1, 10);
    scene().id(5);
    join_.inGame = pending;
    game()->OnLeaveGame();
    EXPECT_EQ(room().getUserByUin(7) != nullptr, pending);
    EXPECT_EQ(scene().id(), pending ? 5u : 0u);
  }
  // Without a room-entry manager nothing is cleared.
  ZvLib::ServiceSource<IJoinGameManager>::Set({});
  Seat(7, 1, 10);
  game()->OnLeaveGame();
  EXPECT_NE(room().getUserByUin(7), nullptr);
}

}  // namespace
}  // namespace roomtest
