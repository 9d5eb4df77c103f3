// A small synchronous game-protocol client for tests against the development server: frames are
// packed and parsed by the project's codec; every wait is bounded (by default only against a
// hang: a test that expects nothing gives its own short time).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "HangLimit.h"
#include "protocol/Messages.h"

namespace fishtest {

class DevClient {
 public:
  using Frame = std::vector<std::uint8_t>;
  static constexpr std::chrono::milliseconds kWait = kHangLimit;

  DevClient() = default;
  ~DevClient();
  DevClient(const DevClient&) = delete;
  DevClient& operator=(const DevClient&) = delete;

  bool Connect(std::uint16_t port);
  void Close();

  void Send(FishStructs::MsgHead& message);
  void SendRaw(std::span<const std::uint8_t> bytes);

  // The next received frame with this id (frames of other ids stay queued, in order).
  std::optional<Frame> WaitFor(std::uint32_t id, std::chrono::milliseconds timeout = kWait);
  template <typename T>
  std::optional<T> Expect(std::chrono::milliseconds timeout = kWait) {
    auto frame = WaitFor(T::kId, timeout);
    if (!frame) return std::nullopt;
    return T(*frame);
  }
  // True when the server closed the connection within the time (frames before the end stay queued).
  bool WaitClosed(std::chrono::milliseconds timeout = kWait);
  // Ids of everything received and not yet taken.
  std::vector<std::uint32_t> QueuedIds() const;

  // A login request as the client builds it, signed with the shared suffix.
  static FishStructs::protoAuthorizeReqV2 GuestLogin(const std::string& deviceId);
  static FishStructs::protoAuthorizeReqV2 PhoneLogin(const std::string& phone, const std::string& password);
  // Sends the login and waits for 109001; on success also for 110000.
  struct LoginResult {
    std::int32_t errcode = -1;
    std::uint32_t uin = 0;
    std::int64_t coin = 0;
    bool answered = false;
  };
  LoginResult Login(FishStructs::protoAuthorizeReqV2 request);

 private:
  // Reads whatever arrives until the deadline or until one more frame is queued.
  bool Pump(std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  bool eof_ = false;
  std::vector<std::uint8_t> buffer_;
  std::deque<Frame> frames_;
};

}  // namespace fishtest
