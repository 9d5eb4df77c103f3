/*
 * Gives this layer its access to the services registered from above and routes the debug flag. The
 * services live in the shared registry, while the debug switch is held here.
 */
#include "config/PlatformServices.h"

#include "engine/core/Console.h"
#include "framework/ServiceSource.h"

namespace ZvLib {

namespace {
// Local to the function, so it is built on first use and can be set even during other files'
// static initialisation. It starts empty, meaning no replacement.
std::function<void(bool)>& DebugSwitch() {
  static std::function<void(bool)> fn;
  return fn;
}
}  // namespace

void PlatformServices::SetSdkManager(ISdkManager* mgr) { ServiceSource<ISdkManager>::Register(mgr); }
ISdkManager* PlatformServices::SdkManager() { return ServiceSource<ISdkManager>::Get(); }
void PlatformServices::SetClientManager(IClientManager* mgr) { ServiceSource<IClientManager>::Register(mgr); }
IClientManager* PlatformServices::ClientManager() { return ServiceSource<IClientManager>::Get(); }
void PlatformServices::SetActivity(IActivityBridge* activity) {
  ServiceSource<IActivityBridge>::Register(activity);
}
IActivityBridge* PlatformServices::Activity() { return ServiceSource<IActivityBridge>::Get(); }
void PlatformServices::SetRequests(IDataRequests* requests) {
  ServiceSource<IDataRequests>::Register(requests);
}
IDataRequests* PlatformServices::Requests() { return ServiceSource<IDataRequests>::Get(); }
void PlatformServices::SetDebugSwitch(std::function<void(bool)> fn) { DebugSwitch() = std::move(fn); }

// A replacement takes over completely and the console is then not touched here. Setting an empty
// function brings the console default back.
void PlatformServices::InitDebug(bool flag) {
  if (DebugSwitch()) {
    DebugSwitch()(flag);
    return;
  }
  engine::Console::SetEnabled(flag);
}

}  // namespace ZvLib
