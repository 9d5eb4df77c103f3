// One bullet in flight: a pooled object that flies straight at constant speed, bounces off the
// screen border, and bursts into a net on the first fish it touches. A bullet whose shooter
// locks a fish flies faster and steers to that fish every frame, touching only it. Only the
// own player's bullets (order above 0) report their nets to the shooting rules. Motion and
// contacts are stepped in the frame update against the fish colliders. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/RoomUser.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "framework/ZvBehaviour.h"

namespace engine {
class Collider2D;
}
class GameFish;

namespace BulletLayers {
inline constexpr int kBullets = 9;
inline constexpr const char* kBulletsName = "Bullets";
// "LockBullet1" to "LockBullet4" for the seats 1 to 4.
inline constexpr int kLockBulletBase = 10;
}  // namespace BulletLayers

class Bullet : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* s_LayerList[5] = {"Bullets", "LockBullet1", "LockBullet2", "LockBullet3",
                                                 "LockBullet4"};
  static constexpr float kLockSpeed = 15.0f;
  // The radius within which a bullet touches a fish collider.
  float radius = 0.15f;

  std::uint32_t order() const { return _order; }
  void order(std::uint32_t value) { _order = value; }
  bool isSelf() const { return _isSelf; }
  void isSelf(bool value) { _isSelf = value; }
  std::uint32_t uin() const { return _uin; }
  void uin(std::uint32_t value) { _uin = value; }
  const std::string& netName() const { return _netName; }
  float speed() const { return _speed; }
  engine::Vector3 velocity() const { return _velocity; }

  // Flies along the direction; the net is the bullet name with "Bullet" turned into "Net".
  void shoot(const engine::Vector3& direction, const std::string& netName, float speed);
  // Puts the bullet's "shoot" point (its own origin without one) at the world point.
  void setPostion(const engine::Vector3& point);
  bool IsLock();
  void Initlock();
  void UnLock();
  // Turns the bullet's up axis along the direction.
  void setRotation(const engine::Vector3& direction);
  // Clears the shot and returns the object to its pool at once.
  void Release();
  void Clear();

  // Turns every "Bullet" of a resource name into "Net".
  static std::string NetNameOf(const std::string& bulletName);

 protected:
  void onAwake() override;
  void Update() override;

 private:
  void Bounce();
  void OnExplode(const engine::Vector3& at);
  GameFish* Touched();

  std::string _netName;
  std::uint32_t _order = 0;
  bool _isSelf = false;
  std::uint32_t _uin = 0;
  std::shared_ptr<ZvData::IRoomUser> _user;
  engine::Ref<GameFish> _lockFishObj;
  bool _isLock = false;
  float _speed = 0;
  bool _flying = false;
  engine::Vector3 _velocity;
  engine::Ref<engine::Transform> _shootPt;
  std::vector<engine::Collider2D*> _hits;
};
