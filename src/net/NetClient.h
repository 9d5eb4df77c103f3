// One TCP connection to one server: connects asynchronously, writes the frames handed to it one
// at a time, assembles incoming frames and keeps a status with a changed flag that the main
// thread polls.
//
// Threads: Connect and Close run on the main thread, SendData and RecvData on the network
// worker thread, completions on the socket completion thread. Every connection attempt is its
// own session (socket, strand, connect timer); a completion of a session that has since been
// replaced or closed is ignored. The connection's lock guards the session handle, the status,
// the changed flag, the sending and reading flags and the record; the send queue has a lock of
// its own. No lock is held during a socket call or while the network manager handles a frame.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/ServInfo.h"
#include "net/RecvPacket.h"
#include "protocol/MsgHead.h"

namespace ZvLib {

class NetIo;
class NetSession;
class NetClient;

enum class NetState : int {
  NOTCONNT = 0,
  CONNECTING = 1,
  CONNECTSUCC = 2,
  CONNECTFAILED = 3,
  ESTABLISHED = 4,
  DISCONNECT = 5,
  CLOSED = 6,
};

// What a connection needs from the network manager that owns it.
class INetClientHost {
 public:
  virtual ~INetClientHost() = default;
  // A receive buffer for the frame about to be read (worker thread).
  virtual std::unique_ptr<RecvPacket> GetPacket() = 0;
  // A complete frame from `from`, whose server type is `type` (completion thread). An exception
  // thrown here counts as a broken stream.
  virtual void RecvFrame(std::unique_ptr<RecvPacket> frame, ServerType type, NetClient& from) = 0;
  // The application is quitting: read failures are not logged.
  virtual bool IsQuitting() const = 0;
  // A connection's status was changed by its socket (connected, failed, lost; completion
  // thread).
  virtual void OnStatusChanged() {}
};

class NetClient : public std::enable_shared_from_this<NetClient> {
 public:
  static constexpr int LEN_PACKLEN = 4;
  static constexpr int LEN_MSGID = 4;
  static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10000};

  NetClient(std::shared_ptr<NetIo> io, INetClientHost* host);
  ~NetClient();
  NetClient(const NetClient&) = delete;
  NetClient& operator=(const NetClient&) = delete;

  // Main thread.
  void Connect(const ServInfo* info);
  void ReConnect();
  void Close();

  // Worker thread. SendData writes one packed frame; the caller has claimed the connection with
  // TryBeginSend. RecvData starts reading the next frame when none is being read.
  bool SendData(std::vector<std::uint8_t> frame);
  void RecvData();

  NetState status() const;
  void setStatus(NetState value);
  bool statusChg() const;
  void setStatusChg(bool value);
  // Reads and clears the changed flag together with the status it belongs to.
  bool TakeStatusChange(NetState& status);
  ServInfo server() const;
  void setServer(const ServInfo& info);
  // Whether Connect was ever asked of this connection (whatever its record holds).
  bool askedToConnect() const;
  bool isSending() const;
  void setIsSending(bool value);

  bool IsConn() const;
  bool CanRead() const;
  bool CanWrite() const;
  // CanWrite and, when it holds, isSending set, in one step: two passes never start two writes.
  bool TryBeginSend();

  // The send queue (its own lock). A keep-alive answer is queued at most once at a time.
  void PushSend(std::unique_ptr<FishStructs::MsgHead> message);
  bool PushHeartAnswer(std::unique_ptr<FishStructs::MsgHead> answer);
  std::unique_ptr<FishStructs::MsgHead> PopSend();
  bool HasSend() const;
  std::size_t SendCount() const;
  void ClearSend();

  // How long a connect may take before it counts as failed.
  void setConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }

 private:
  friend class NetSession;

  bool IsCurrent(const NetSession* session) const;
  // Status changes made by a session's completions; ignored for a session no longer current.
  void SetStatusFrom(const NetSession* session, NetState value);
  void SetStatusLocked(NetState value);
  void OnSessionLost(const NetSession* session);
  void OnFrameTaken(const NetSession* session);
  void OnWriteDone(const NetSession* session);
  bool HasSocketLocked() const { return session_ != nullptr; }

  std::shared_ptr<NetIo> io_;
  INetClientHost* host_;
  std::chrono::milliseconds connectTimeout_ = kDefaultConnectTimeout;

  mutable std::mutex mutex_;
  std::shared_ptr<NetSession> session_;
  NetState status_ = NetState::NOTCONNT;
  bool statusChg_ = false;
  bool isSending_ = false;
  bool reading_ = false;
  ServInfo server_;
  bool askedToConnect_ = false;

  mutable std::mutex sendMutex_;
  std::deque<std::unique_ptr<FishStructs::MsgHead>> sendList_;
  bool heartQueued_ = false;
};

}  // namespace ZvLib
