// The manager interface: the hooks every manager and data module receives from the hub.
#pragma once

#include <memory>

#include "framework/ServInfo.h"

namespace ZvLib {

class IManager {
 public:
  IManager() : lifeToken_(std::make_shared<char>(0)) {}
  IManager(const IManager&) = delete;
  IManager& operator=(const IManager&) = delete;
  virtual ~IManager() = default;

  virtual void Init() = 0;
  virtual void Release() = 0;
  virtual void Clear() = 0;
  virtual void OnConnect(const ServInfo& info) = 0;
  virtual void OnDisconnect(const ServInfo& info) = 0;
  virtual void OnConnectFailed(const ServInfo& info) = 0;
  virtual void OnLogin() = 0;
  virtual void OnLogout() = 0;
  virtual void OnEnterHall() = 0;
  virtual void OnLeaveHall() = 0;
  virtual void OnEnterGame() = 0;
  virtual void OnLeaveGame() = 0;

  // False once a component manager's object is destroyed; plain managers are always alive.
  virtual bool IsAlive() const { return true; }

  // Expires when the manager is freed, so that a broadcast snapshot never calls freed memory.
  std::weak_ptr<void> LifeToken() const { return lifeToken_; }

 private:
  std::shared_ptr<char> lifeToken_;
};

class IManagerFunc {
 public:
  virtual ~IManagerFunc() = default;
  virtual void AddManager(IManager* manager) = 0;
  virtual void RemoveManager(IManager* manager) = 0;
};

}  // namespace ZvLib
