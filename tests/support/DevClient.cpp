/*
 * Speaks the game protocol over one blocking loopback socket. Received bytes collect in buffer_,
 * are cut there into whole frames and queue in frames_, from which the waiting calls take them by
 * id. Nothing is read in the background: WaitFor and WaitClosed drive Pump, so frames move only
 * while a test waits. Frames already queued outlive the connection and can still be taken after it
 * ends.
 */
#include "DevClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "handlers/LoginRequests.h"

namespace fishtest {

DevClient::~DevClient() { Close(); }

bool DevClient::Connect(std::uint16_t port) {
  Close();
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    Close();
    return false;
  }
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  eof_ = false;
  return true;
}

// A half-received frame goes with the socket, since its tail cannot arrive on a new connection;
// whole frames in frames_ stay.
void DevClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
}

void DevClient::Send(FishStructs::MsgHead& message) {
  const auto bytes = message.packData();
  SendRaw(bytes);
}

// send may take only part of the bytes, so the loop continues from where it stopped. MSG_NOSIGNAL
// turns a peer's close into an error return instead of a SIGPIPE that would end the test program.
void DevClient::SendRaw(std::span<const std::uint8_t> bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

bool DevClient::Pump(std::chrono::steady_clock::time_point deadline) {
  const std::size_t before = frames_.size();
  while (fd_ >= 0 && !eof_ && frames_.size() == before) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    std::uint8_t chunk[4096];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
      eof_ = true;
      break;
    }
    buffer_.insert(buffer_.end(), chunk, chunk + n);
    // The first four bytes give the whole frame's length, high byte first. With 30 bytes buffered
    // and a length of 20, one frame of 20 is queued and 10 bytes wait for the next recv. The
    // minimum of 16 lets WaitFor and QueuedIds read bytes 4 to 7 unchecked.
    while (buffer_.size() >= 16) {
      const std::uint32_t len = (std::uint32_t{buffer_[0]} << 24) | (std::uint32_t{buffer_[1]} << 16) |
                                (std::uint32_t{buffer_[2]} << 8) | buffer_[3];
      if (len < 16 || buffer_.size() < len) break;
      frames_.emplace_back(buffer_.begin(), buffer_.begin() + len);
      buffer_.erase(buffer_.begin(), buffer_.begin() + len);
    }
  }
  return frames_.size() > before;
}

// The queue is searched before any reading, then again after each Pump. One deadline covers all
// rounds, so frames of other ids do not prolong the wait.
std::optional<DevClient::Frame> DevClient::WaitFor(std::uint32_t id, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    for (auto it = frames_.begin(); it != frames_.end(); ++it) {
      const std::uint32_t got = (std::uint32_t{(*it)[4]} << 24) | (std::uint32_t{(*it)[5]} << 16) |
                                (std::uint32_t{(*it)[6]} << 8) | (*it)[7];
      if (got == id) {
        Frame f = std::move(*it);
        frames_.erase(it);
        return f;
      }
    }
    if (!Pump(deadline)) return std::nullopt;
  }
}

bool DevClient::WaitClosed(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!eof_ && fd_ >= 0) {
    // Pump also returns false at the end of the connection, so only a false with the time used up
    // counts as a time-out.
    if (!Pump(deadline) && std::chrono::steady_clock::now() >= deadline) return eof_;
  }
  return true;
}

std::vector<std::uint32_t> DevClient::QueuedIds() const {
  std::vector<std::uint32_t> ids;
  for (const Frame& f : frames_) {
    ids.push_back((std::uint32_t{f[4]} << 24) | (std::uint32_t{f[5]} << 16) | (std::uint32_t{f[6]} << 8) |
                  f[7]);
  }
  return ids;
}

FishStructs::protoAuthorizeReqV2 DevClient::GuestLogin(const std::string& deviceId) {
  FishStructs::protoAuthorizeReqV2 m;
  m.device_id = deviceId;
  m.channel = "dev";
  m.new_flag = 1;
  m.account_type = 1;
  m.version = 100006500;
  m.logintime = 1700000000;
  // Computed from the filled message, so it comes last.
  m.sign = ZvPacket::ZvSign(m);
  return m;
}

FishStructs::protoAuthorizeReqV2 DevClient::PhoneLogin(const std::string& phone,
                                                       const std::string& password) {
  FishStructs::protoAuthorizeReqV2 m;
  m.account = phone;
  m.passwd = password;
  m.device_id = "phone-device";
  m.channel = "dev";
  m.account_type = 2;
  m.version = 100006500;
  m.logintime = 1700000000;
  m.sign = ZvPacket::ZvSign(m);
  return m;
}

// Without an answer the defaults stay: errcode -1 and answered false.
DevClient::LoginResult DevClient::Login(FishStructs::protoAuthorizeReqV2 request) {
  LoginResult result;
  Send(request);
  auto auth = Expect<FishStructs::protoAuthorizeResp>();
  if (!auth) return result;
  result.answered = true;
  result.errcode = auth->errcode;
  result.uin = auth->uin;
  if (auth->errcode == 0) {
    if (auto login = Expect<FishStructs::LoginRespone>()) result.coin = login->coin;
  }
  return result;
}

}  // namespace fishtest
