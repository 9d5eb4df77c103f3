/*
 * Flies a cannon bullet from the muzzle until it touches a fish, then leaves a net there and
 * returns to the pool. shoot fixes speed, direction and a possible lock; Update then steers,
 * moves, tests for a touch and bounces, in that order. A lock ties the bullet to the fish its
 * player has targeted and is checked again on use, since player, target and fish can change in
 * flight. The owner's uin must be set before shoot, because the lock is looked up through it.
 */
#include "game/shooting/Bullet.h"

#include <cmath>

#include "data/DataGame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "framework/GlobalTool.h"
#include "framework/PoolManager.h"
#include "game/fish/FishParts.h"
#include "game/fish/GameFish.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/GameSceneMgr.h"
#include "game/shooting/GameNetMgr.h"
#include "game/shooting/GameShootManager.h"
#include "resources/SoundManager.h"

namespace {

constexpr float kRadToDeg = 57.29578f;

GameFishMgr* Fishes() {
  GameSceneMgr* scene = GameSceneMgr::Live();
  return scene ? scene->FishMgrImpl() : nullptr;
}

// The screen border the bullets bounce off: the fish manager's corners, else the design world.
void Border(engine::Vector3& leftTop, engine::Vector3& rightBottom) {
  leftTop = {-8.889f, 5.0f, 0};
  rightBottom = {8.889f, -5.0f, 0};
  GameFishMgr* fishes = Fishes();
  if (!fishes) return;
  if (engine::SceneObject* o = fishes->gameObject()->FindChild("Border/leftTop"))
    leftTop = o->transform()->position();
  if (engine::SceneObject* o = fishes->gameObject()->FindChild("Border/rightBottom"))
    rightBottom = o->transform()->position();
}

// The collider may sit on a child part, so the search climbs the parents until one carries a
// GameFish.
GameFish* FishOf(engine::Collider2D* c) {
  for (engine::SceneObject* o = c->gameObject(); o; o = o->parent())
    if (auto* f = o->GetComponent<GameFish>()) return f;
  return nullptr;
}

}  // namespace

// Replaces every "Bullet" by "Net": "Bullet3" gives "Net3", and a name without the word comes back
// unchanged.
std::string Bullet::NetNameOf(const std::string& bulletName) {
  std::string out;
  const std::string from = "Bullet";
  std::size_t pos = 0;
  while (true) {
    std::size_t at = bulletName.find(from, pos);
    if (at == std::string::npos) break;
    out.append(bulletName, pos, at - pos).append("Net");
    pos = at + from.size();
  }
  out.append(bulletName, pos, std::string::npos);
  return out;
}

void Bullet::onAwake() {
  if (engine::SceneObject* s = gameObject()->FindChild("shoot")) _shootPt.Reset(s->transform());
}

void Bullet::shoot(const engine::Vector3& direction, const std::string& netName, float speed) {
  _netName = NetNameOf(netName);
  // The lock must be settled before the velocity is computed, since a locked bullet flies at
  // kLockSpeed whatever speed was passed. The direction is not normalised here, so only one of
  // length 1 gives exactly that speed.
  Initlock();
  if (IsLock()) speed = kLockSpeed;
  _speed = speed;
  _velocity = engine::Vector3(direction.x, direction.y, 0) * speed;
  _flying = true;
}

void Bullet::setPostion(const engine::Vector3& point) {
  engine::Transform* t = transform();
  if (engine::Transform* s = _shootPt.get()) {
    // Move the whole bullet so that its muzzle point lands on the world point.
    t->SetPosition(t->position() + (point - s->position()));
  } else {
    t->SetPosition(point);
  }
}

void Bullet::Initlock() {
  _isLock = false;
  _user = ZvData::DataGame::Instance()->room()->getUserByUin(_uin);
  if (!_user) return;
  GameFishMgr* fishes = Fishes();
  GameFish* fish = fishes ? fishes->findFish(_user->lockFishId(), false) : nullptr;
  if (!fish || fish->isDead()) return;
  _lockFishObj.Reset(fish);
  _isLock = true;
  const int seat = static_cast<int>(_user->seat());
  // Seats 1 to 4 take the four layers from kLockBulletBase upwards, so seat 3 gets base + 2.
  // Another seat number keeps the lock but leaves the layer alone.
  if (seat >= 1 && seat <= 4) gameObject()->SetLayer(BulletLayers::kLockBulletBase + seat - 1);
}

// Not a plain getter: it drops a lock that no longer holds. The id comparison releases the bullet
// when the player picks another target, and when the fish object now carries a different id.
bool Bullet::IsLock() {
  if (!_isLock) return false;
  GameFish* fish = _lockFishObj.get();
  if (!_user || _user->isLeft() || _user->lockFishId() == 0 || !fish || fish->id() != _user->lockFishId() ||
      fish->isDead())
    UnLock();
  return _isLock;
}

// Velocity and speed stay as they are, so the bullet flies straight on along its last heading.
void Bullet::UnLock() {
  gameObject()->SetLayer(BulletLayers::kBullets);
  _isLock = false;
}

void Bullet::setRotation(const engine::Vector3& direction) {
  engine::Vector3 e = transform()->localEulerAngles();
  e.z = GlobalTool::angle(direction);
  transform()->SetLocalEulerAngles(e);
}

void Bullet::Clear() {
  _netName.clear();
  _order = 0;
  _isSelf = false;
  _uin = 0;
  _user.reset();
  _lockFishObj.Reset(nullptr);
  _isLock = false;
  _flying = false;
  _velocity = {};
}

void Bullet::Release() {
  // Clearing also stops the flight, so Update does nothing on a bullet waiting in the pool.
  // Whatever is still needed from the fields must be read before this call.
  Clear();
  if (ZvLib::IPoolManager* pools = ZvLib::PoolManager::Instance()) pools->recycle(gameObject(), 0);
}

GameFish* Bullet::Touched() {
  const engine::Vector3 p = transform()->position();
  _hits.clear();
  engine::Physics2D::OverlapCircleAll({p.x, p.y}, radius, FishLayers::FishsMask(), _hits);
  GameFish* locked = _isLock ? _lockFishObj.get() : nullptr;
  for (engine::Collider2D* c : _hits) {
    GameFish* f = FishOf(c);
    if (!f || f->isDead()) continue;
    // A locked bullet passes through every fish but its own.
    if (locked && f != locked) continue;
    return f;
  }
  return nullptr;
}

void Bullet::Bounce() {
  engine::Vector3 lt, rb;
  Border(lt, rb);
  engine::Vector3 p = transform()->position();
  bool hit = false;
  // Reverses only a velocity that points outwards. At x = 9.0 with the border at 8.889, +5 becomes
  // -5; if the next frame still finds the bullet outside, the sign is already inward and is not
  // flipped back.
  if ((p.x < lt.x && _velocity.x < 0) || (p.x > rb.x && _velocity.x > 0)) {
    _velocity.x = -_velocity.x;
    hit = true;
  }
  if ((p.y > lt.y && _velocity.y > 0) || (p.y < rb.y && _velocity.y < 0)) {
    _velocity.y = -_velocity.y;
    hit = true;
  }
  if (!hit) return;
  // A bounce ends the lock; otherwise the next Update would steer the bullet straight back at its
  // fish.
  UnLock();
  setRotation(_velocity);
}

void Bullet::Update() {
  if (!_flying) return;
  if (IsLock()) {
    if (GameFish* fish = _lockFishObj.get()) {
      engine::Vector3 d = fish->lockPoint() - transform()->position();
      d.z = 0;
      const float len = std::sqrt(d.x * d.x + d.y * d.y);
      // On the lock point itself there is no direction to divide out, so the previous velocity is
      // kept.
      if (len > 1e-6f) {
        d = d * (1.0f / len);
        // Rotation 0 means facing up: a target straight above gives 90 - 90 = 0, one to the right
        // gives 0 - 90 = -90.
        transform()->SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * kRadToDeg - 90.0f});
        _velocity = d * _speed;
      }
    }
  }
  const float dt = engine::Time::deltaTime();
  transform()->SetPosition(transform()->position() + _velocity * dt);
  if (Touched()) {
    OnExplode(transform()->position());
    // The bullet has been cleared and recycled by now, so it must not go on to Bounce.
    return;
  }
  Bounce();
}

void Bullet::OnExplode(const engine::Vector3& at) {
  GameSceneMgr* scene = GameSceneMgr::Live();
  auto* nets = scene ? dynamic_cast<IGameNetMgr*>(scene->NetMgr()) : nullptr;
  if (Net* net = nets ? nets->createNet(_netName) : nullptr) {
    // Only x and y follow the hit; the net keeps its own z and with it its depth.
    net->transform()->SetPosition({at.x, at.y, net->transform()->position().z});
    net->gameObject()->SetActive(true);
    // Only the player's own bullets ask for a catch; the others just show their net. The request
    // carries the net's position and the shot's order, with lock id 0 when no valid lock is left.
    if (_isSelf) {
      const std::uint32_t lockId = IsLock() && _lockFishObj.get() ? _lockFishObj->id() : 0;
      GameShootManager::Instance()->reqCatch(net->transform()->position(), _order, lockId);
    }
    // Made once: the name is longer than a string keeps without the heap.
    static const std::string kNetSound = "cannon/common_net";
    if (ZvLib::SoundManager::IsCreatedInstance())
      if (ZvLib::ISoundManager* s = ZvLib::SoundManager::Instance()) s->playGame(kNetSound, 1.0f);
  }
  Release();
}
