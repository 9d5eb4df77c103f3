// The bridge to the channel-SDK aggregation package (used when the client parameter
// "TypeFlag" is 1). Every asynchronous call is a one-shot request (SDKHandle.h). Its
// initialisation is given kInitTimeoutSeconds (on the monotonic clock) before start-up goes on
// without the platform; at most one login request waits for an answer at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/channelkit/ChannelKit.h"
#include "engine/core/Routine.h"
#include "platform/bridge/SdkBase.h"

namespace ZvLib {

class LoginSDKHandle;

class ChannelKitSdk : public SdkBase {
 public:
  static constexpr const char* kName = "ChannelKitSdk";

  ITuzi* getTuzi(std::int32_t index) override;
  void ReadConfig() override;
  void InitSdk() override;
  bool HasChannelLogin(const std::string& loginChannel) override;
  void Login(const std::string& loginChannel) override;
  void UpdateRoleDate() override;
  bool HasChannelExitGame() override;
  void LoginOut() override;
  void ExitGame() override;
  void ChangeUser() override;

  // The kit's single instance.
  static std::shared_ptr<engine::channelkit::IChannelKit> Kit();

  // For the request objects.
  SdkManager* bridgeManager() const { return manager(); }
  void InitAnswered();
  // A login request, replacing any earlier one still waiting: one login answer of the kit
  // must log into the game once. `send` false waits for a login the kit starts itself.
  void StartLogin(std::optional<std::string> loginChannel, bool send);

 private:
  engine::Routine InitTimeout();
  engine::RoutineHandle initTimeout_{};
  bool initAnswered_ = false;
};

}  // namespace ZvLib
