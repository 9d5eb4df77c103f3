// The socket completion thread: one asio::io_context run by one thread. Every connection
// attempt is a session bound to this context; the sessions keep the context alive, so a socket
// never outlives the context that serves it.
#pragma once

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ZvLib {

class NetSession;

class NetIo {
 public:
  NetIo();
  ~NetIo();
  NetIo(const NetIo&) = delete;
  NetIo& operator=(const NetIo&) = delete;

  asio::io_context& context() { return io_; }

  // Starts the completion thread (once).
  void Start();
  // Gives the sessions' strands a moment to run what was posted to them (the last writes and
  // closes at shutdown), then closes every session still alive, ends and joins the completion thread, then
  // runs the handlers that were still queued (they find their sessions closed and do nothing), so that no
  // handler is left holding a session. Must not be called on the completion thread.
  void Stop();
  // True between Start and Stop.
  bool running() const { return running_.load(std::memory_order_acquire); }
  bool OnIoThread() const { return std::this_thread::get_id() == ioThreadId_.load(); }

  void Track(const std::shared_ptr<NetSession>& session);

  // Posts `f` to `executor` unless the completion thread is stopping; false when it is. Taken
  // under the lock that Stop takes, so a post either comes before the last run of the queued
  // handlers or not at all (no handler is left queued holding its session).
  template <typename Executor, typename F>
  bool Post(const Executor& executor, F&& f) {
    std::lock_guard lock(mutex_);
    if (stopped_ || !running()) return false;
    asio::post(executor, std::forward<F>(f));
    return true;
  }

 private:
  asio::io_context io_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
  std::thread thread_;
  std::atomic<std::thread::id> ioThreadId_{};
  std::atomic<bool> running_{false};
  std::mutex mutex_;  // guards sessions_ and the start/stop state
  bool stopped_ = false;
  std::vector<std::weak_ptr<NetSession>> sessions_;
  static constexpr std::chrono::milliseconds kDrainTime{250};
};

}  // namespace ZvLib
