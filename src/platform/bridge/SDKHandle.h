// One-shot requests to the channel kit. Each listens for one event kind from its Init, sends
// its request in doHandle, and drops its kind's listeners when its answer arrives. A handle is
// kept alive by the listener the kit holds, and reaches the bridge through a weak handle, so an
// answer that comes after the bridge is gone does nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/channelkit/ChannelKit.h"
#include "engine/core/Object.h"

namespace ZvLib {

class ChannelKitSdk;
using engine::channelkit::ChannelSdkEvent;
using engine::channelkit::ChannelSdkEventType;

class ISDKHandle {
 public:
  virtual ~ISDKHandle() = default;
  virtual void doHandle() = 0;
};

class SDKHandle : public ISDKHandle, public std::enable_shared_from_this<SDKHandle> {
 public:
  // Makes a handle and runs its Init (the listener needs the handle's shared ownership, which
  // a constructor does not have yet).
  template <typename T, typename... Args>
  static std::shared_ptr<T> Create(Args&&... args) {
    auto handle = std::make_shared<T>(std::forward<Args>(args)...);
    handle->Init();
    return handle;
  }

  explicit SDKHandle(ChannelSdkEventType type, ChannelKitSdk* bridge);

  ChannelSdkEventType typeEventType;

  virtual void Init();
  void doHandle() override {}
  virtual void callback(const ChannelSdkEvent& event);

 protected:
  ChannelKitSdk* bridge() const { return bridge_.get(); }

 private:
  engine::Ref<ChannelKitSdk> bridge_;
};

class InitSDKHandle : public SDKHandle {
 public:
  explicit InitSDKHandle(ChannelKitSdk* bridge) : SDKHandle(ChannelSdkEventType::EVENT_INIT_FINISH, bridge) {}
  void doHandle() override;
  void callback(const ChannelSdkEvent& event) override;
};

class LoginSDKHandle : public SDKHandle {
 public:
  explicit LoginSDKHandle(ChannelKitSdk* bridge)
      : SDKHandle(ChannelSdkEventType::EVENT_LOGIN_SUCCESS, bridge) {}
  // The channel asked for; unset for a handle that waits for a login the kit starts.
  std::optional<std::string> LoginChannel;
  void doHandle() override;
  void callback(const ChannelSdkEvent& event) override;
};

class LogoutSDKHandle : public SDKHandle {
 public:
  LogoutSDKHandle(ChannelKitSdk* bridge, bool isInSdkLogout)
      : SDKHandle(ChannelSdkEventType::EVENT_LOGOUT, bridge), bIsInSDKLogout(isInSdkLogout) {}
  // True: waits for a logout the kit starts; false: the client's own logout request.
  bool bIsInSDKLogout;
  void doHandle() override;
  void callback(const ChannelSdkEvent& event) override;
};

// The synchronous configuration step: copies the kit's platform data into the client
// information and the client configuration, then reports the configuration as read.
class ClientConfigHandle : public SDKHandle {
 public:
  explicit ClientConfigHandle(ChannelKitSdk* bridge) : SDKHandle(ChannelSdkEventType::EVENT_ERROR, bridge) {}
  void Init() override {}
  void doHandle() override;
  void callback(const ChannelSdkEvent&) override {}
};

}  // namespace ZvLib
