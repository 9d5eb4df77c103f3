// The after-login step: the requests sent right after the game server accepted a login, and
// the answers awaited before the login counts as finished (Event_Login LoginFinshed).
//
// An awaited answer that never comes ends the wait after kWaitTimeout with Event_Login
// LoginFailed, so that the login scenes never wait forever. The wait owns its timer: a host
// phase handler that checks the time once per frame while a wait runs, measured on the
// host's monotonic clock. Main thread only.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Host.h"
#include "framework/ManagerBase.h"
#include "net/PacketManager.h"
#include "net/ReqMsgBase.h"

namespace ZvLib {

class ILoginPacketManager : public IManager {
 public:
  // T is a request class with `static constexpr const char* kFullName` ("ZvPacket.ReqPlayerPic").
  template <typename T>
  void addSendMsg() {
    AddSendFactory(T::kFullName, std::make_unique<ReqMsgFactory<T>>());
  }
  template <typename T>
  void removeSendMsg() {
    RemoveSendFactory(T::kFullName);
  }
  virtual void addRecvMsg(int id) = 0;
  virtual void removeRecvMsg(int id) = 0;

 protected:
  virtual void AddSendFactory(const std::string& key, std::unique_ptr<IReqMsgFactory> factory) = 0;
  virtual void RemoveSendFactory(const std::string& key) = 0;
};

class LoginPacketManager : public ManagerBase<LoginPacketManager, ILoginPacketManager>, public IPacketRecver {
 public:
  static constexpr const char* kName = "LoginPacketManager";
  static constexpr std::chrono::seconds kWaitTimeout{15};

  void addRecvMsg(int id) override { _waitResponseList.push_back(id); }
  void removeRecvMsg(int id) override;

  bool OnRecvPacket(int id, std::span<const std::uint8_t> data) override;

  void OnLogin() override;
  void Clear() override;
  void Release() override;

  // Ends a wait that has run longer than its time-out (called each frame by the wait's timer).
  // True when it ended one.
  bool CheckTimeout();

  bool Waiting() const { return _waitResponseListCopy.has_value(); }
  std::vector<std::string> SendKeys() const;
  // The wait's time-out (tests shorten it).
  void setWaitTimeout(std::chrono::milliseconds timeout) { waitTimeout_ = timeout; }

 protected:
  void AddSendFactory(const std::string& key, std::unique_ptr<IReqMsgFactory> factory) override;
  void RemoveSendFactory(const std::string& key) override;

 private:
  void EndWait();
  void StartTimer();
  void StopTimer();

  std::vector<std::pair<std::string, std::unique_ptr<IReqMsgFactory>>> _waitSendMsg;
  std::vector<int> _waitResponseList;
  std::optional<std::vector<int>> _waitResponseListCopy;
  double waitStart_ = 0;
  std::chrono::milliseconds waitTimeout_ = kWaitTimeout;
  engine::Host* timerHost_ = nullptr;
  int timerId_ = 0;
};

}  // namespace ZvLib
