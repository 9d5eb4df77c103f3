/*
 * Opens and closes the connection of each server type and answers the net events with retries,
 * message boxes or a new login. Connect starts an attempt and returns; the handlers registered in
 * Init act on the result later. A failure on the game side switches between the two configured
 * hosts and tries again until the tries are used up, while a success saves the host that worked. A
 * lost game connection only sets reloginPending_, which LateUpdate turns into a login.
 */
#include "net/ConnectManager.h"

#include "config/ConfigManager.h"
#include "data/MessageBox.h"
#include "framework/EventSystem.h"
#include "framework/Events.h"
#include "framework/IMainController.h"
#include "framework/Manager.h"
#include "framework/ManagerFunc.h"
#include "framework/Utility/SettingTool.h"
#include "framework/ZvDebug.h"
#include "net/GetIPMgr.h"
#include "net/LoginEvents.h"
#include "net/LoginServices.h"
#include "net/NetManager.h"
#include "net/NetworkReachability.h"

namespace ZvLib {
namespace {

// VERIFY_CODE_SERVER counts as game side too, so it shares the try counter.
bool IsGameSide(ServerType type) { return type != ServerType::UPDATE_SERVER; }

void StartAutoRelogin() {
  if (ILoginManager* login = LoginServices::loginManager()) login->AutoRelogin();
}

}  // namespace

// These names are also the settings keys under which the host index is saved, so changing one
// loses the stored choice.
const char* ConnectManager::TypeName(ServerType type) {
  switch (type) {
    case ServerType::GAME_SERVER:
      return "GAME_SERVER";
    case ServerType::UPDATE_SERVER:
      return "UPDATE_SERVER";
    case ServerType::VERIFY_CODE_SERVER:
      return "VERIFY_CODE_SERVER";
  }
  return "GAME_SERVER";
}

void ConnectManager::Init() {
  autoReconnect_ = true;
  ComponentManagerBase::Init();
  Register(Events::EventsNetState::Connect, OnEventFunc::Of<&ConnectManager::onConnect>(this));
  Register(Events::EventsNetState::ConnectFailed, OnEventFunc::Of<&ConnectManager::onConnectFailed>(this));
  Register(Events::EventsNetState::Disconnect, OnEventFunc::Of<&ConnectManager::onDisconnect>(this));
}

// Looks in memory first, then in the saved settings, and falls back to 1. The result is cached, so
// the settings are read once per type.
std::int32_t ConnectManager::GetServerIndex(ServerType type) {
  if (auto it = _serverIndexDict.find(type); it != _serverIndexDict.end()) return it->second;
  const char* key = TypeName(type);
  std::int32_t index = Utility::SettingTool::HasKey(key) ? SettingTool::readInt(key, 1) : 1;
  _serverIndexDict[type] = index;
  return index;
}

void ConnectManager::SwitchServerIndex(ServerType type) {
  const std::int32_t index = GetServerIndex(type);
  // Flips 1 to 2 and anything above 1 back to 1. The change stays in memory until onConnect saves
  // it, so a host that never answered is not remembered.
  _serverIndexDict[type] = index > 1 ? 1 : index + 1;
}

ServInfo ConnectManager::GetServerConfig(ServerType type) {
  ServInfo info;
  info.nType = type;
  const char* hostKey = nullptr;
  const char* altKey = nullptr;
  const char* portKey = nullptr;
  int defaultPort = 0;
  switch (type) {
    case ServerType::UPDATE_SERVER:
      hostKey = "UpdateServer";
      altKey = "UpdateServer_1";
      portKey = "UpdateServerPorts";
      defaultPort = kUpdateServerPort;
      break;
    case ServerType::GAME_SERVER:
      hostKey = "GameServer";
      altKey = "GameServer_1";
      portKey = "GameServerPorts";
      defaultPort = kGameServerPort;
      break;
    default:
      // A type without configuration gets a record with just its type set and no host.
      return info;
  }
  IConfigManager* config = ConfigManager::Instance();
  // Index 1 reads GameServer and index 2 reads GameServer_1; both hosts share one port setting.
  const bool first = GetServerIndex(type) == 1;
  info.strServer = config ? config->getString(first ? hostKey : altKey, "") : std::string();
  info.InitPort(config ? config->getString(portKey, "") : std::string(), defaultPort);
  return info;
}

bool ConnectManager::CheckNetwork() {
  if (NetworkReachability::Get().IsReachable()) return true;
  // Captures nothing, so the error scene can run it at a later time.
  auto showBox = [] {
    NotifyBox::SetButton(NotifyBox::ButtonType::Confirm, kReloginButton, &StartAutoRelogin);
    NotifyBox::ShowText(kNoNetworkText);
  };
  if (IMainController* main = IMainController::Get()) {
    main->JumpErrorScene(showBox);
  } else {
    showBox();
  }
  return false;
}

// True means that an attempt was started, not that the server was reached.
bool ConnectManager::Connect(ServerType type, bool checkNetwork) {
  if (checkNetwork && !CheckNetwork()) return false;
  if (auto it = _serverDict.find(type); it != _serverDict.end()) {
    // The previous connector of this type is released before its entry is replaced, so that an
    // older attempt does not run on beside the new one.
    if (GetIPMgr* old = it->second.get()) old->Release();
  }
  GetIPMgr* connector = gameObject()->AddComponent<GetIPMgr>();
  _serverDict[type].Reset(connector);
  ServInfo info = GetServerConfig(type);
  if (IsGameSide(type)) ++_tryConnetTimes;
  connector->Init(info, _getIptimeOut, false);
  return true;
}

// Returns false when there is nothing to close: no net manager, no client, or a client without any
// address. For the game server the log is told before these checks.
bool ConnectManager::Disconnect(ServerType type) {
  if (type == ServerType::GAME_SERVER) {
    if (ILogManager* log = LoginServices::logManager()) log->onDisconnect("");
  }
  INetManager* net = NetManager::Instance();
  if (!net) return false;
  auto client = net->GetClient(type);
  if (!client) return false;
  // Copied before DisConnect so that the report below does not depend on the client afterwards.
  const ServInfo info = client->server();
  if (info.strServer.empty() && info.strIp.empty()) return false;
  net->DisConnect(type);
  Manager::Instance()->MgrFunc()->OnDisconnect(info);
  return true;
}

void ConnectManager::ReStart() {
  // The results are ignored, since a connection that was not open needs no closing.
  Disconnect(ServerType::UPDATE_SERVER);
  Disconnect(ServerType::GAME_SERVER);
  if (IUpdateManager* update = LoginServices::updateManager()) update->connect();
  if (IMainController* main = IMainController::Get()) main->loadScene(SCENE::UPDATE);
}

void ConnectManager::onConnect(int32_t, const std::any& param) {
  const auto* info = EventParam<ServInfo>(param);
  if (!info) return;
  // Saved only on success, so the next run starts with the host that last worked.
  SettingTool::save(TypeName(info->nType), GetServerIndex(info->nType));
  if (IsGameSide(info->nType)) {
    // A success ends the run of failures: later losses get their full set of retries.
    _tryConnetTimes = 0;
    EventSystem::SendEvent(Event_Login::connectSucc);
  }
  Manager::Instance()->MgrFunc()->OnConnect(*info);
}

void ConnectManager::onConnectFailed(int32_t, const std::any& param) {
  const auto* info = EventParam<ServInfo>(param);
  if (!info) return;
  // A copy, because the report at the end comes after a reconnect may have been started.
  const ServInfo record = *info;
  if (IsGameSide(record.nType)) {
    // Switching before the retry sends it to the other host, so successive tries alternate between
    // the two.
    SwitchServerIndex(ServerType::GAME_SERVER);
    // Connect counts attempts as they start, so the first one is included. If kMaxTries were 3,
    // failures with the counter at 1 and 2 would retry and the one at 3 would show the box.
    if (_tryConnetTimes < kMaxTries) {
      Connect(ServerType::GAME_SERVER, true);
    } else {
      // Cleared before the box appears, so that pressing retry begins a full new set of tries.
      _tryConnetTimes = 0;
      // The button may outlive this manager, so it holds a Ref and does nothing once the manager
      // is gone.
      NotifyBox::SetButton(NotifyBox::ButtonType::Confirm, kRetryButton,
                           [ref = engine::Ref<ConnectManager>(this)] {
                             if (ConnectManager* self = ref.get()) self->onReTry();
                           });
      NotifyBox::ShowText(kUnreachableText);
    }
  }
  Manager::Instance()->MgrFunc()->OnConnectFailed(record);
}

void ConnectManager::onDisconnect(int32_t, const std::any& param) {
  const auto* info = EventParam<ServInfo>(param);
  if (!info) return;
  if (info->nType != ServerType::GAME_SERVER && info->nType != ServerType::UPDATE_SERVER) return;
  const ServInfo record = *info;
  Manager::Instance()->MgrFunc()->OnDisconnect(record);
  // Left to LateUpdate, so several losses reported before it runs lead to a single relogin.
  if (record.nType == ServerType::GAME_SERVER && autoReconnect_) reloginPending_ = true;
}

void ConnectManager::LateUpdate() {
  if (!reloginPending_) return;
  // Cleared before the login starts, so a loss reported during it is kept for the next LateUpdate.
  // The switch is tested again because it may have been turned off since the event.
  reloginPending_ = false;
  if (!autoReconnect_) return;
  NotifyBox::ShowText(kLostText);
  StartAutoRelogin();
}

void ConnectManager::onReTry() { Connect(ServerType::GAME_SERVER, true); }

}  // namespace ZvLib
