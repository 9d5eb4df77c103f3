/*
 * Sets up a small world for shooting tests on top of GameWorld, with its own gun, scene and
 * formation tables, two seated players, a seat panel and a game controller. SetUp writes the
 * tables and seats the players before it creates the panel and the controller. A test then calls
 * BringFish to start the scene, and picks and moves fish with FishOfType and Place. SeatPlayer
 * needs no fixture, as it works on the shared room data.
 */
#include "ShootFixture.h"

#include "data/DataGame.h"

namespace gametest {

void ShootWorld::SetUp() {
  GameWorld::SetUp();
  WriteShootTables(7);
  ZvData::DataUser::Instance()->uin(kOwnUin);
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Set([this] { return &box_; });
  auto sender = std::make_unique<RecordingSender>();
  sender_ = sender.get();
  shoot().setSender(std::move(sender));
  self_ = SeatPlayer(kOwnUin, UserSeat::rightBottom, 1, 1000);
  SeatPlayer(kOtherUin, UserSeat::leftTop, 1, 1000);
  engine::SceneObject* ui = engine::SceneObject::Create("GameUI", sceneRoot_);
  AddSeatPanel(engine::SceneObject::Create("UserSeatPanel", ui));
  controller_ = sceneRoot_->AddComponent<GameController>();
}

void ShootWorld::TearDown() {
  // The controller goes first, while the sender and the world it was created in still exist.
  if (controller_) engine::DestroyImmediate(controller_);
  shoot().setSender(nullptr);
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Set({});
  ZvData::DataUser::Instance()->uin(0);
  GameWorld::TearDown();
}

void ShootWorld::WriteShootTables(int normals) {
  package_->Write("Json/tDictGun.json", R"([
    {"Gun_ID":1,"Gun_level":10,"Gun_Res":"Gun_1","Bullet_Res":"Bullet_1","Net_Res":"Net_1","Gun_Speed":300},
    {"Gun_ID":2,"Gun_level":20,"Gun_Res":"Gun_2","Bullet_Res":"Bullet_2","Net_Res":"Net_2","Gun_Speed":500},
    {"Gun_ID":5,"Gun_level":-5,"Gun_Res":"Gun_1","Bullet_Res":"Bullet_1","Net_Res":"Net_1","Gun_Speed":300},
    {"Gun_ID":6,"Gun_level":0,"Gun_Res":"Gun_1","Bullet_Res":"Bullet_1","Net_Res":"Net_1","Gun_Speed":300},
    {"Gun_ID":69,"Gun_level":20,"Gun_Res":"Gun_6","Bullet_Res":"Bullet_6","Net_Res":"Net_6","Gun_Speed":100}])");
  package_->Write("Json/tDictScene.json", R"([{"SceneID":1,"TotalTime":600,"BackgroundID":"bkg1"}])");
  package_->Write("Json/tDictSceneShoal.json",
                  R"([{"SceneID":1,"ShoalID":1,"Delay":0.5,"PerSpeed":0.001,"Formation":"6"}])");
  std::string formation = "[";
  int index = 0;
  auto add = [&](int fishId) {
    if (index) formation += ",";
    formation += R"({"FormationID":6,"FormationIndex":)" + std::to_string(index++) + R"(,"FishID":)" +
                 std::to_string(fishId) + R"(,"PathID":1013,"Type":0})";
  };
  // With 7 normals the formation has ten fish: indexes 0 to 6 are fish 1, and 7, 8 and 9 are fish
  // 2, 3 and 4.
  for (int i = 0; i < normals; ++i) add(1);
  add(2);
  add(3);
  add(4);
  formation += "]";
  package_->Write("Json/tDictFormation.json", formation);
}

void ShootWorld::BringFish() {
  ApplyScene(1, 0);
  // The shoal's delay is 0.5, so 0.6 is just past its start.
  RunTo(0.6f);
}

std::vector<GameFish*> ShootWorld::FishOfType(std::uint32_t typeId) {
  std::vector<std::pair<std::uint32_t, GameFish*>> found;
  fishMgr_->forEachFish([&](std::uint32_t id, GameFish& f) {
    if (f.data() && f.data()->typeId() == typeId) found.emplace_back(id, &f);
  });
  // Sorted by id, so that a test gets the same fish at the same index whatever order the manager
  // walks them in.
  std::sort(found.begin(), found.end());
  std::vector<GameFish*> out;
  for (auto& [id, f] : found) out.push_back(f);
  return out;
}

void ShootWorld::Place(GameFish* fish, float x, float y) { fish->transform()->SetPosition({x, y, 0}); }

// Sends no event: a scene that is already running shows the player only after userJoin.
std::shared_ptr<ZvData::RoomUser> SeatPlayer(std::uint32_t uin, UserSeat seat, std::uint32_t gunId,
                                             std::int64_t coin) {
  auto u = std::make_shared<ZvData::RoomUser>();
  u->uin(uin);
  u->seat(seat);
  u->gunid(gunId);
  u->coin(coin);
  u->name("p" + std::to_string(uin));
  ZvData::DataGame::Instance()->room()->addUser(u);
  return u;
}

}  // namespace gametest
