// One connection attempt of a NetClient: its socket, strand and connect timer, and the frame
// being assembled. Everything here runs on the session's strand, except CloseNow, which the
// completion thread's owner calls once that thread has ended.
#pragma once

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "framework/ServInfo.h"
#include "net/FrameAssembler.h"

namespace ZvLib {

class NetClient;
class NetIo;
class INetClientHost;

class NetSession : public std::enable_shared_from_this<NetSession> {
 public:
  NetSession(std::shared_ptr<NetIo> io, std::weak_ptr<NetClient> client, INetClientHost* host, ServInfo info);
  ~NetSession();

  const ServInfo& info() const { return info_; }

  void StartConnect(std::vector<asio::ip::tcp::endpoint> endpoints, std::chrono::milliseconds timeout);
  void StartWrite(std::vector<std::uint8_t> frame);
  void StartRead(std::unique_ptr<RecvPacket> packet);
  // Closes the socket on the strand; later completions find the session closed.
  void Close();
  // Closes at once (on the strand, or once the completion thread has ended). A read still
  // pending keeps its frame until its completion, which finds the session closed.
  void CloseNow();
  // Runs `f` on the strand after everything posted to it so far.
  void Barrier(std::function<void()> f);

 private:
  using Strand = asio::strand<asio::io_context::executor_type>;

  template <typename F>
  void Post(F&& f);
  // The owning connection while this session is still its current one.
  std::shared_ptr<NetClient> Owner() const;
  void OnConnected(const std::error_code& ec);
  void ReadSome();
  void OnRead(const std::error_code& ec, std::size_t n);
  void Lost(NetClient& owner);

  std::shared_ptr<NetIo> io_;
  Strand strand_;
  asio::ip::tcp::socket socket_;
  asio::steady_timer timer_;
  std::weak_ptr<NetClient> client_;
  INetClientHost* host_;
  const ServInfo info_;
  FrameAssembler assembler_;
  // Set on the strand, by CloseNow, or by Post on the caller's thread once the completion
  // thread is stopping, and read on the strand: so it is atomic.
  std::atomic<bool> closed_{false};
  bool timedOut_ = false;  // strand only
  // An async_read_some into the frame being assembled has not completed yet (strand only, or
  // the completion thread's owner once that thread has ended).
  bool readPending_ = false;
};

}  // namespace ZvLib
