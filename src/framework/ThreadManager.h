// Worker threads: each worker calls its procedure again and again; the procedure's result
// says whether to go on at once, sleep 1 ms first, or stop. All workers share one quit flag,
// set by Release (the hub's broadcast), which then waits for every worker to leave its loop;
// workers are never aborted. Each worker can also be stopped and joined on its own
// (StopThread), so that the owner of a procedure never outlives the thread that calls it.
#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/IManager.h"
#include "framework/ManagerBase.h"

namespace ZvLib {

enum class TRHEAD_RESULT : std::int32_t { NORMAL = 0, SLEEP = 1, STOP = 2 };

using OnThreadProc = std::function<TRHEAD_RESULT()>;
using OnThreadProcParam = std::function<TRHEAD_RESULT(const std::any&)>;

struct ThreasParam {
  OnThreadProcParam func;
  std::any param;
};

// Identifies one started worker (0 is never used).
using WorkerId = std::uint64_t;

class IThreadManager : public IManager {
 public:
  virtual WorkerId CreateThread(OnThreadProcParam func, std::any param) = 0;
  virtual WorkerId CreateThread(OnThreadProc proc) = 0;
  // Stops one worker and waits until it left its loop (from its own thread: only asks it to
  // stop). False for an id that is not running.
  virtual bool StopThread(WorkerId id) = 0;
};

class ThreadManager : public ManagerBase<ThreadManager, IThreadManager> {
 public:
  static constexpr const char* kName = "ThreadManager";

  ThreadManager() = default;
  ~ThreadManager() override;

  WorkerId CreateThread(OnThreadProcParam func, std::any param) override;
  WorkerId CreateThread(OnThreadProc proc) override;
  bool StopThread(WorkerId id) override;
  // Sets the shared quit flag and waits for every worker to leave its loop.
  void Release() override;

  // The quit flag of all workers of the program.
  static inline std::atomic<bool> bQuit{false};

  // Workers started and not yet joined (finished ones included, until Release).
  std::size_t ThreadCount() const;

 private:
  struct Worker {
    WorkerId id;
    std::jthread thread;
  };
  WorkerId Start(std::function<TRHEAD_RESULT()> pass);
  void JoinAll();

  mutable std::mutex mutex_;
  std::vector<Worker> _threadList;
  WorkerId nextId_ = 1;
};

}  // namespace ZvLib
