#include "framework/ThreadManager.h"

#include <algorithm>
#include <chrono>

namespace ZvLib {
namespace {

void RunLoop(std::stop_token stop, const std::function<TRHEAD_RESULT()>& pass) {
  if (!pass) return;
  while (!ThreadManager::bQuit.load(std::memory_order_acquire) && !stop.stop_requested()) {
    TRHEAD_RESULT result = pass();
    if (result == TRHEAD_RESULT::SLEEP) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else if (result == TRHEAD_RESULT::STOP) {
      break;
    }
    // Any other value goes on at once, like NORMAL.
  }
}

}  // namespace

ThreadManager::~ThreadManager() {
  // A joinable thread must never be destroyed: stop and join even without a Release.
  bQuit.store(true, std::memory_order_release);
  JoinAll();
}

WorkerId ThreadManager::Start(std::function<TRHEAD_RESULT()> pass) {
  bQuit.store(false, std::memory_order_release);
  std::lock_guard lock(mutex_);
  WorkerId id = nextId_++;
  _threadList.push_back({id, std::jthread([pass = std::move(pass)](std::stop_token stop) { RunLoop(stop, pass); })});
  return id;
}

WorkerId ThreadManager::CreateThread(OnThreadProc proc) {
  if (!proc) return Start(nullptr);
  return Start(std::move(proc));
}

WorkerId ThreadManager::CreateThread(OnThreadProcParam func, std::any param) {
  if (!func) return Start(nullptr);
  auto start = std::make_shared<ThreasParam>(ThreasParam{std::move(func), std::move(param)});
  return Start([start] { return start->func(start->param); });
}

bool ThreadManager::StopThread(WorkerId id) {
  std::jthread thread;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(_threadList.begin(), _threadList.end(), [id](const Worker& w) { return w.id == id; });
    if (it == _threadList.end()) return false;
    it->thread.request_stop();
    if (it->thread.get_id() == std::this_thread::get_id()) return true;  // joined later
    thread = std::move(it->thread);
    _threadList.erase(it);
  }
  // Joined outside the lock: the worker's pass may itself reach the manager.
  if (thread.joinable()) thread.join();
  return true;
}

void ThreadManager::Release() {
  ManagerBase::Release();
  bQuit.store(true, std::memory_order_release);
  JoinAll();
}

void ThreadManager::JoinAll() {
  std::vector<Worker> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(_threadList);
  }
  const auto self = std::this_thread::get_id();
  for (Worker& w : workers) {
    if (w.thread.get_id() == self) {
      // Release from inside a worker's own pass: it cannot wait for itself.
      w.thread.detach();
      continue;
    }
    if (w.thread.joinable()) w.thread.join();
  }
}

std::size_t ThreadManager::ThreadCount() const {
  std::lock_guard lock(mutex_);
  return _threadList.size();
}

}  // namespace ZvLib
