// Where and when the client connects: the address record of each server from the client
// configuration, two alternates per server with the one of the last success remembered, the
// bounded retries of the game server, the network check, and the reactions to the network
// manager's connection events (the connect hooks of every manager, and the automatic relogin
// when the game server is lost). Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <map>

#include "engine/core/Object.h"
#include "framework/ComponentManagerBase.h"
#include "framework/ServInfo.h"

namespace ZvLib {

class GetIPMgr;

class IConnectManager : public IManager {
 public:
  virtual bool GameServerAutoReconnect() const = 0;
  virtual void GameServerAutoReconnect(bool value) = 0;
  // Closes the type's connection on request (no relogin follows); false when it was never
  // asked to connect.
  virtual bool Disconnect(ServerType type) = 0;
  // Starts connecting the type (the connection begins at the connector's first frame); false
  // only when the network check fails.
  virtual bool Connect(ServerType type, bool checkNetwork) = 0;
  virtual bool CheckNetwork() = 0;
  virtual void ReStart() = 0;
  // 1 -> 2 -> 1, in memory only.
  virtual void SwitchServerIndex(ServerType type) = 0;
};

class ConnectManager : public ComponentManagerBase<ConnectManager, IConnectManager> {
 public:
  static constexpr const char* kName = "ConnectManager";
  static constexpr std::int32_t MAX_SERVER_COUNT = 2;
  // Game-server attempts in a row before the retry box.
  static constexpr std::int32_t kMaxTries = 4;
  static constexpr std::int32_t kGameServerPort = 18081;
  static constexpr std::int32_t kUpdateServerPort = 8081;

  // Language keys of the messages.
  static constexpr int kNoNetworkText = 171031002;
  static constexpr int kReloginButton = 171030030;
  static constexpr int kUnreachableText = 171031000;
  static constexpr int kRetryButton = 171030031;
  static constexpr int kLostText = 171031001;

  void Init() override;

  bool GameServerAutoReconnect() const override { return autoReconnect_; }
  void GameServerAutoReconnect(bool value) override { autoReconnect_ = value; }
  bool Disconnect(ServerType type) override;
  bool Connect(ServerType type, bool checkNetwork) override;
  bool CheckNetwork() override;
  void ReStart() override;
  void SwitchServerIndex(ServerType type) override;

  std::int32_t GetServerIndex(ServerType type);
  ServInfo GetServerConfig(ServerType type);
  std::int32_t tryConnectTimes() const { return _tryConnetTimes; }
  // The settings key of a server type ("GAME_SERVER", ...).
  static const char* TypeName(ServerType type);

 protected:
  // A lost game server starts the relogin here, after this frame's waiting messages were
  // dispatched: a close notice that arrived just before the loss turns the relogin off first.
  void LateUpdate() override;

 private:
  void onConnect(int32_t id, const std::any& param);
  void onConnectFailed(int32_t id, const std::any& param);
  void onDisconnect(int32_t id, const std::any& param);
  void onReTry();

  float _getIptimeOut = 1.5f;
  std::int32_t _tryConnetTimes = 0;
  std::map<ServerType, engine::Ref<GetIPMgr>> _serverDict;
  std::map<ServerType, std::int32_t> _serverIndexDict;
  bool autoReconnect_ = false;
  bool reloginPending_ = false;
};

}  // namespace ZvLib
