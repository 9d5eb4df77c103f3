/*
 * Makes the seat, gun, bullet and net components known to the engine's component registry under
 * fixed names, so that templates can name them. The bullet layers are registered in the same call.
 */
#include "game/shooting/ShootingRegistration.h"

#include <string>

#include "engine/io/ComponentFields.h"
#include "engine/io/ComponentRegistry.h"
#include "game/scene/GameSceneRegistration.h"
#include "game/shooting/Bullet.h"
#include "game/shooting/GameBulletMgr.h"
#include "game/shooting/GameNetMgr.h"
#include "game/shooting/SeatGun.h"
#include "game/shooting/UserSeats.h"

void RegisterShootingComponents() {
  auto& reg = engine::ComponentRegistry::Instance();
  reg.RegisterLayer(BulletLayers::kBulletsName, BulletLayers::kBullets);
  // Seats count from 1, so seat 1 takes kLockBulletBase itself and seat 4 takes kLockBulletBase +
  // 3; the same seat number indexes the layer names.
  for (int seat = 1; seat <= 4; ++seat)
    reg.RegisterLayer(Bullet::s_LayerList[seat], BulletLayers::kLockBulletBase + seat - 1);
  RegisterPlainComponent<GameBulletMgr>("GameBulletMgr");
  RegisterPlainComponent<GameNetMgr>("GameNetMgr");
  RegisterPlainComponent<UserSeatPanel>("UserSeatPanel");
  // The design position is not a field here, because SeatPlacement reads it from its own transform
  // on awake.
  engine::RegisterFields<SeatPlacement>("SeatPlacement", engine::FieldList<SeatPlacement>()
                                                             .Member("seatX", &SeatPlacement::seatX)
                                                             .Member("reach", &SeatPlacement::reach));
  RegisterPlainComponent<SeatGunMgr>("SeatGunMgr");
  RegisterPlainComponent<SeatGunNormal>("SeatGunNormal");
  RegisterPlainComponent<SeatGunEnergy>("SeatGunEnergy");
  RegisterPlainComponent<Gun>("Gun");
  // The first function reads the field from the template, the second copies it to a clone. A new
  // field needs both.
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
