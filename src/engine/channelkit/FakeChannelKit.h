// A scriptable channel-SDK package for tests: records every call, gives set platform data and
// answers, throws where told, raises scripted events a number of frames after a call, and
// raises events on demand (Emit, at once). Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/channelkit/ChannelKit.h"

namespace engine::channelkit {

class FakeChannelKit : public IChannelKit {
 public:
  struct Call {
    std::string method;
    Data data;
  };

  void init() override { Record("init", {}); }
  void login(const Data& data) override { Record("login", data); }
  void logout() override { Record("logout", {}); }
  bool hasChannelLogin(const Data& data) override {
    return Record("hasChannelLogin", data), Flag("hasChannelLogin");
  }
  void updateRoleData(const Data& data) override { Record("updateRoleData", data); }
  bool hasChannelExitGame() override { return Record("hasChannelExitGame", {}), Flag("hasChannelExitGame"); }
  void exitGame() override { Record("exitGame", {}); }
  PlatformData platformData() override {
    Record("platformData", {});
    return PlatformData(platform_);
  }
  void payItem(const Data& data) override { Record("payItem", data); }
  void eventLoggerSend(const std::string& name, const std::string& key, const Data* data) override;

  void SetPlatformData(Data data) { platform_ = std::move(data); }
  void SetBool(std::string method, bool value) { bools_[std::move(method)] = value; }
  void ThrowOn(std::string method, std::string what = "channel kit call failed") {
    throws_[std::move(method)] = std::move(what);
  }
  // After each call of `method`, raises an event of `type` with `data`, in frame `frames`
  // after the call.
  void AnswerAfter(std::string method, ChannelSdkEventType type, Data data, int frames = 1);
  void StopAnswering(const std::string& method) { answers_.erase(method); }
  // Raises an event now (an event the package starts by itself).
  void Emit(ChannelSdkEventType type, Data data = {}) { Dispatch(ChannelSdkEvent{type, std::move(data)}); }

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<std::string> methods() const;
  int CountCalls(std::string_view method) const;

 private:
  struct Answer {
    ChannelSdkEventType type;
    Data data;
    int frames;
  };
  void Record(const char* method, const Data& data);
  bool Flag(const char* method) const {
    auto it = bools_.find(method);
    return it != bools_.end() && it->second;
  }

  std::vector<Call> calls_;
  Data platform_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, std::string, std::less<>> throws_;
  std::map<std::string, Answer, std::less<>> answers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::channelkit
