// The client manager: created by the main controller when start-up begins (on its own child
// of "GlobalManagers"). Its Init fills the client information (defaults, then the activity's
// parameters, the device id), saves the version code, and adds the bridge manager
// (ZvLib::SdkManager), whose Init runs before this Init returns. The rest of start-up then
// runs on the bridge manager's frames (see SdkManager.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/ClientInfo.h"
#include "config/PlatformServices.h"
#include "framework/ComponentManagerBase.h"
#include "framework/IManager.h"

namespace ZvLib {

// The manager's interface: the hub's hooks and the client-information views.
class IClientManagerEx : public IManager, public IClientManager {};

class ClientManager : public ComponentManagerBase<ClientManager, IClientManagerEx> {
 public:
  static constexpr const char* kName = "ClientManager";
  static constexpr std::uint32_t CONST_VER_CODE = 100006500;

  ClientManager();

  void Init() override;

  IClientInfo* client() override { return info_; }
  IClientInfoWriter* clientWriter() override { return info_; }
  void WriteConfig() override { info_->WriteDebug(); }

  // The device id for an IMEI: its MD5 (32 lower-case hex digits) when it has exactly 15
  // characters and does not start "00000", else the host's unique device id.
  static std::string DeviceIdFor(std::string_view imei);

 protected:
  void onAwake() override;
  void onDestroy() override;

 private:
  void InitClientInfo();
  void InitAndroid();

  ClientInfo* info_;
};

}  // namespace ZvLib
