// The nets that bursting bullets leave: pooled objects under the net manager, each of which
// returns to its pool when its play time is over (DestroyNet), like the template's animation
// end would. Main thread only.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "framework/ZvBehaviour.h"
#include "game/shooting/ShootingInterfaces.h"

class UIDepth;

class Net : public engine::Component {
 public:
  // Seconds the net plays before it goes back to its pool; 0 or less: until DestroyNet.
  float lifetime = 0.6f;
  void DestroyNet();
  void HurtFlag() {}
  // Starts the net's play time (on each borrow).
  void Play();

 protected:
  void Awake() override;
  void Update() override;

 private:
  float _age = 0;
  bool _playing = false;
};

class GameNetMgr : public ZvLib::ZvBehaviour, public IGameNetMgr {
 public:
  static constexpr const char* kNetPath = "GameScene/Net/";
  static constexpr std::uint32_t kPoolCapacity = 20;
  Net* createNet(const std::string& resName) override;

 protected:
  void onAwake() override;

 private:
  engine::Ref<UIDepth> _depth;
  std::string _poolName;
};
