/*
 * Runs the asio context on its own thread and ends it in stages, with mutex_ free while the
 * strands drain. Sessions are tracked weakly. Once set, stopped_ stays set, so a later Start does
 * nothing.
 */
#include "net/NetIo.h"

#include "net/NetSession.h"

#include <future>

namespace ZvLib {

NetIo::NetIo() = default;

NetIo::~NetIo() {
  // Normally stopped by its owner; a last reference dropped elsewhere still ends the thread.
  if (!OnIoThread()) {
    Stop();
  } else if (thread_.joinable()) {
    // A thread cannot join itself, and destroying a joinable std::thread would terminate the
    // program.
    thread_.detach();
  }
}

void NetIo::Start() {
  std::lock_guard lock(mutex_);
  if (stopped_ || thread_.joinable()) return;
  // Without this guard, run() would return as soon as no work was pending.
  work_.emplace(asio::make_work_guard(io_));
  running_.store(true, std::memory_order_release);
  thread_ = std::thread([this] {
    ioThreadId_.store(std::this_thread::get_id());
    io_.run();
  });
}

void NetIo::Stop() {
  std::vector<std::shared_ptr<NetSession>> live;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    for (auto& weak : sessions_) {
      if (auto s = weak.lock()) live.push_back(std::move(s));
    }
  }
  if (running() && !OnIoThread() && !live.empty()) {
    auto pending = std::make_shared<std::atomic<std::size_t>>(live.size());
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    for (auto& s : live) {
      s->Barrier([pending, done] {
        // fetch_sub returns the old count: with 3 sessions it gives 3, 2, 1, and the last fulfils
        // the promise.
        if (pending->fetch_sub(1) == 1) done->set_value();
      });
    }
    finished.wait_for(kDrainTime);
  }
  live.clear();
  {
    std::lock_guard lock(mutex_);
    // Checked again, since another Stop may have got here during the wait.
    if (stopped_) return;
    stopped_ = true;
    running_.store(false, std::memory_order_release);
  }
  work_.reset();
  io_.stop();
  if (thread_.joinable()) thread_.join();
  {
    std::lock_guard lock(mutex_);
    for (auto& weak : sessions_) {
      if (auto s = weak.lock()) live.push_back(std::move(s));
    }
    sessions_.clear();
  }
  // The completion thread is gone: the sessions can be closed directly.
  for (auto& s : live) s->CloseNow();
  live.clear();
  // A stopped context runs no handlers until restarted, so poll() needs this first.
  io_.restart();
  io_.poll();
}

void NetIo::Track(const std::shared_ptr<NetSession>& session) {
  std::lock_guard lock(mutex_);
  std::erase_if(sessions_, [](const std::weak_ptr<NetSession>& w) { return w.expired(); });
  sessions_.push_back(session);
}

}  // namespace ZvLib
