#include "game/shooting/ShootingRegistration.h"

#include <string>

#include "engine/io/ComponentRegistry.h"
#include "game/shooting/Bullet.h"
#include "game/shooting/GameBulletMgr.h"
#include "game/shooting/GameClickShoot.h"
#include "game/shooting/GameNetMgr.h"
#include "game/shooting/SeatGun.h"
#include "game/shooting/UserSeats.h"

namespace {
template <typename T>
void RegisterPlain(const char* name) {
  engine::ComponentRegistry::Instance().Register<T>(
      name, [](T&, engine::FieldReader&) {}, [](const T&, T&, engine::CloneContext&) {});
}
}  // namespace

void RegisterShootingComponents() {
  auto& reg = engine::ComponentRegistry::Instance();
  reg.RegisterLayer(BulletLayers::kBulletsName, BulletLayers::kBullets);
  for (int seat = 1; seat <= 4; ++seat)
    reg.RegisterLayer(Bullet::s_LayerList[seat], BulletLayers::kLockBulletBase + seat - 1);
  RegisterPlain<GameBulletMgr>("GameBulletMgr");
  RegisterPlain<GameNetMgr>("GameNetMgr");
  RegisterPlain<UserSeatPanel>("UserSeatPanel");
  RegisterPlain<SeatGunMgr>("SeatGunMgr");
  RegisterPlain<SeatGunNormal>("SeatGunNormal");
  RegisterPlain<SeatGunEnergy>("SeatGunEnergy");
  RegisterPlain<Gun>("Gun");
  RegisterPlain<GameClickShoot>("GameClickShoot");
  reg.Register<Bullet>(
      "Bullet", [](Bullet& c, engine::FieldReader& r) { r.Read("radius", c.radius); },
      [](const Bullet& f, Bullet& t, engine::CloneContext&) { t.radius = f.radius; });
  reg.Register<Net>(
      "Net", [](Net& c, engine::FieldReader& r) { r.Read("lifetime", c.lifetime); },
      [](const Net& f, Net& t, engine::CloneContext&) { t.lifetime = f.lifetime; });
  reg.Register<SeatButton>(
      "SeatButton", [](SeatButton& c, engine::FieldReader& r) { r.Read("size", c.size); },
      [](const SeatButton& f, SeatButton& t, engine::CloneContext&) { t.size = f.size; });
}
