#include "config/PlatformServices.h"

#include "engine/core/Console.h"

namespace ZvLib {

namespace {
struct Registry {
  ISdkManager* sdk = nullptr;
  IClientManager* client = nullptr;
  IActivityBridge* activity = nullptr;
  IDataRequests* requests = nullptr;
  std::function<void(bool)> debugSwitch;
};
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

void PlatformServices::SetSdkManager(ISdkManager* mgr) { Reg().sdk = mgr; }
ISdkManager* PlatformServices::SdkManager() { return Reg().sdk; }
void PlatformServices::SetClientManager(IClientManager* mgr) { Reg().client = mgr; }
IClientManager* PlatformServices::ClientManager() { return Reg().client; }
void PlatformServices::SetActivity(IActivityBridge* activity) { Reg().activity = activity; }
IActivityBridge* PlatformServices::Activity() { return Reg().activity; }
void PlatformServices::SetRequests(IDataRequests* requests) { Reg().requests = requests; }
IDataRequests* PlatformServices::Requests() { return Reg().requests; }
void PlatformServices::SetDebugSwitch(std::function<void(bool)> fn) { Reg().debugSwitch = std::move(fn); }

void PlatformServices::InitDebug(bool flag) {
  if (Reg().debugSwitch) {
    Reg().debugSwitch(flag);
    return;
  }
  engine::Console::SetEnabled(flag);
}

}  // namespace ZvLib
