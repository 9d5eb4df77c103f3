// The TCP network manager: one connection per server type, the network worker thread that
// writes queued messages and starts reads, the hand-over of complete frames from the completion
// thread (frame check, keep-alive answer, receive queue), and on the main thread, once per
// frame, the connection events and the dispatch of every waiting frame.
//
// Locks: the connection table, each connection's send queue, the receive queue and the buffer
// pool each have their own; each connection guards its status with its own (NetClient). No
// lock is held while another is taken from the table lock, during a socket call, or while an
// event or message handler runs.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Host.h"
#include "framework/ComponentManagerBase.h"
#include "framework/Events.h"
#include "framework/ThreadManager.h"
#include "net/NetClient.h"

namespace ZvLib {

class NetIo;

class INetManager : public IManager, public INetClientHost {
 public:
  virtual std::shared_ptr<NetClient> GetClient(ServerType type) = 0;
  virtual void Connect(const ServInfo* info) = 0;
  virtual void Connect(const std::string& host, int port, ServerType type, bool autoReconn) = 0;
  virtual void DisConnect(ServerType type) = 0;
  virtual bool IsConn(ServerType type) = 0;
  // Queues the structure on an ESTABLISHED connection of that type; otherwise drops it.
  virtual bool SendMessage(std::unique_ptr<FishStructs::MsgHead> message, ServerType type) = 0;
  virtual void RecvData(std::unique_ptr<RecvPacket> frame, ServerType type) = 0;
};

class NetManager : public ComponentManagerBase<NetManager, INetManager> {
 public:
  static constexpr const char* kName = "NetManager";
  static constexpr int MSG_HEART = 3;
  // Set when the application quits; read failures are then not logged.
  static inline std::atomic<bool> s_isQuit{false};

  NetManager();
  ~NetManager() override;

  std::shared_ptr<NetClient> GetClient(ServerType type) override;
  void Connect(const ServInfo* info) override;
  void Connect(const std::string& host, int port, ServerType type, bool autoReconn) override;
  void DisConnect(ServerType type) override;
  bool IsConn(ServerType type) override;
  bool SendMessage(std::unique_ptr<FishStructs::MsgHead> message, ServerType type) override;
  void RecvData(std::unique_ptr<RecvPacket> frame, ServerType type) override;
  std::unique_ptr<RecvPacket> GetPacket() override;
  void RecvFrame(std::unique_ptr<RecvPacket> frame, ServerType type, NetClient& from) override;
  bool IsQuitting() const override { return s_isQuit.load(); }
  void OnStatusChanged() override;

  void RecyclePacket(std::unique_ptr<RecvPacket> packet);

  // The worker's procedure and its two passes.
  TRHEAD_RESULT ThreadMain();
  void ThreadSendPack();
  void ThreadRecvPack();
  // The per-frame steps (main thread).
  void CheckState();
  // Dispatches the oldest waiting frame; false when none was waiting.
  bool DispatchPack();

  // The worker stopped, the frames still queued on established connections written out (for
  // at most kReleaseFlushTime unless set otherwise), every connection closed, the table
  // emptied, the completion thread stopped; then the object is destroyed.
  void Release() override;
  static constexpr std::chrono::milliseconds kReleaseFlushTime{2000};
  // Another limit for the release's writing (a test's, which must not depend on the machine's speed).
  void SetReleaseFlushTime(std::chrono::milliseconds limit) { releaseFlushTime_ = limit; }

  std::size_t ClientCount() const;
  std::size_t PoolCount() const;
  std::size_t RecvCount() const;
  // Whether the worker and the completion thread are still running.
  bool WorkerRunning() const;
  bool IoRunning() const;

 protected:
  void onStart() override;
  void Update() override;
  void OnApplicationQuit() override { s_isQuit = true; }
  void onDestroy() override;

 private:
  std::vector<std::shared_ptr<NetClient>> Snapshot() const;
  // The same into a kept buffer (emptied first), so the loops that run all the time allocate
  // nothing; the caller empties it after use, so no connection is kept alive by it.
  void Snapshot(std::vector<std::shared_ptr<NetClient>>& out) const;
  void SendEvent(Events::EventsNetState state, const ServInfo& info);
  void StopThreads();
  void StopWorker();
  // Packs and writes the connection's next queued message when no write is in flight; false
  // when there was nothing it could write.
  bool SendNext(NetClient& client);
  // Writes out every connection's queue, one write in flight each, until all are written or
  // the time is up.
  void FlushSends(std::chrono::milliseconds limit);

  std::shared_ptr<NetIo> io_;

  mutable std::mutex tableMutex_;
  std::map<ServerType, std::shared_ptr<NetClient>> _clientList;
  std::vector<std::shared_ptr<NetClient>> workerClients_;  // the worker thread's snapshot
  std::vector<std::shared_ptr<NetClient>> mainClients_;    // the main thread's (CheckState)

  mutable std::mutex recvMutex_;
  std::deque<std::unique_ptr<RecvPacket>> _recvList;

  mutable std::mutex poolMutex_;
  std::deque<std::unique_ptr<RecvPacket>> _poolPacket;

  WorkerId worker_ = 0;
  std::chrono::milliseconds releaseFlushTime_ = kReleaseFlushTime;

  // Answers the frame loop waits for: while a connection is being made, or fewer messages have
  // been dispatched than were sent (a count that never goes below 0), and in the frame that
  // brought that count to 0, the wait after a frame ends when a frame arrives or a connection
  // changes (the host's frame wake), not at the next tick of the frame cap. Messages are not
  // matched to the requests they answer: any message counts, so in a room, where messages
  // arrive all the time, that is at most two early frames per message sent.
  void AwaitAnswer();
  engine::Host* host_ = nullptr;  // the host this manager was made on (main thread)
  std::thread::id mainThread_;
  std::shared_ptr<engine::FrameWake> wake_;
  int awaitedAnswers_ = 0;  // main thread: messages sent less messages dispatched, not below 0
};

}  // namespace ZvLib
