#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/ThreadManager.h"

using ZvLib::ThreadManager;
using ZvLib::TRHEAD_RESULT;

namespace {

// Each test uses its own manager object, not the registered instance, so that tests do not
// share workers; the quit flag is program-wide, as it is in the client.
class ThreadManagerTest : public ::testing::Test {
 protected:
  void TearDown() override { manager_.Release(); }
  ThreadManager manager_;
};

// Waits (without a time limit of its own; the test runner's time-out catches a hang) until
// the predicate holds.
template <typename Pred>
void SpinUntil(Pred pred) {
  while (!pred()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST_F(ThreadManagerTest, SleepingWorkerRunsUntilRelease) {
  std::atomic<int> passes{0};
  manager_.CreateThread([&] {
    ++passes;
    return TRHEAD_RESULT::SLEEP;
  });
  SpinUntil([&] { return passes.load() >= 5; });
  manager_.Release();
  int after = passes.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(passes.load(), after);  // never called again
  EXPECT_EQ(manager_.ThreadCount(), 0u);
  EXPECT_TRUE(ThreadManager::bQuit.load());
}

TEST_F(ThreadManagerTest, StopEndsOnlyItsOwnWorker) {
  std::atomic<int> stopper{0}, other{0};
  manager_.CreateThread([&] {
    ++stopper;
    return TRHEAD_RESULT::STOP;
  });
  manager_.CreateThread([&] {
    ++other;
    return static_cast<TRHEAD_RESULT>(42);  // unknown results go on like NORMAL
  });
  // Under load the stopping worker may not have run yet when the other one has: wait for both.
  SpinUntil([&] { return stopper.load() >= 1 && other.load() > 1000; });
  const int otherBefore = other.load();
  SpinUntil([&] { return other.load() > otherBefore + 1000; });
  EXPECT_EQ(stopper.load(), 1);
  EXPECT_EQ(manager_.ThreadCount(), 2u);  // a finished worker stays listed until Release
  // The workers count into this test's locals: they end before the locals do, not at TearDown.
  manager_.Release();
}

TEST_F(ThreadManagerTest, ReleaseWaitsForThePassInProgress) {
  std::mutex m;
  std::condition_variable cv;
  bool inPass = false, mayFinish = false;
  std::atomic<int> passes{0};
  std::atomic<bool> passEnded{false};
  manager_.CreateThread(
      [&](const std::any& param) {
        EXPECT_EQ(std::any_cast<int>(param), 99);
        ++passes;
        std::unique_lock lock(m);
        inPass = true;
        cv.notify_all();
        cv.wait(lock, [&] { return mayFinish; });
        passEnded = true;
        return TRHEAD_RESULT::NORMAL;
      },
      99);
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return inPass; });
  }
  std::thread releaser([&] { manager_.Release(); });
  // Let the pass end only once Release has raised the quit flag and is waiting for it.
  SpinUntil([] { return ThreadManager::bQuit.load(); });
  {
    std::lock_guard lock(m);
    mayFinish = true;
  }
  cv.notify_all();
  releaser.join();
  EXPECT_TRUE(passEnded.load());
  EXPECT_EQ(passes.load(), 1);
}

TEST_F(ThreadManagerTest, CreateAfterReleaseClearsTheFlagAgain) {
  manager_.Release();
  EXPECT_TRUE(ThreadManager::bQuit.load());
  std::atomic<int> passes{0};
  manager_.CreateThread([&] {
    ++passes;
    return TRHEAD_RESULT::SLEEP;
  });
  EXPECT_FALSE(ThreadManager::bQuit.load());
  SpinUntil([&] { return passes.load() > 0; });
  manager_.Release();  // before `passes` goes
}

TEST_F(ThreadManagerTest, MissingProcedureEndsAtOnceAndStaysListed) {
  manager_.CreateThread(ZvLib::OnThreadProc{});
  manager_.CreateThread(ZvLib::OnThreadProcParam{}, std::any{});
  EXPECT_EQ(manager_.ThreadCount(), 2u);
  manager_.Release();
  EXPECT_EQ(manager_.ThreadCount(), 0u);
}

TEST_F(ThreadManagerTest, OneWorkerStopsAndJoinsOnItsOwn) {
  std::atomic<int> mine{0}, other{0};
  struct Owner {
    std::atomic<int>* counter;
    TRHEAD_RESULT Pass() {
      ++*counter;
      return TRHEAD_RESULT::SLEEP;
    }
  };
  auto owner = std::make_unique<Owner>(Owner{&mine});
  auto id = manager_.CreateThread([o = owner.get()] { return o->Pass(); });
  manager_.CreateThread([&] {
    ++other;
    return TRHEAD_RESULT::SLEEP;
  });
  SpinUntil([&] { return mine.load() > 0 && other.load() > 0; });
  EXPECT_TRUE(manager_.StopThread(id));
  // Joined: the owner may go now, its procedure is never called again.
  owner.reset();
  int before = other.load();
  SpinUntil([&] { return other.load() > before + 3; });
  EXPECT_FALSE(ThreadManager::bQuit.load());
  EXPECT_EQ(manager_.ThreadCount(), 1u);
  EXPECT_FALSE(manager_.StopThread(id));
  manager_.Release();  // before `other` goes
}

TEST(ThreadManager, IsAPlainManagerOfTheRegistry) {
  auto* mgr = ThreadManager::Instance();
  ASSERT_NE(mgr, nullptr);
  EXPECT_EQ(ThreadManager::Instance(), mgr);
  std::atomic<int> passes{0};
  mgr->CreateThread([&] {
    ++passes;
    return TRHEAD_RESULT::SLEEP;
  });
  SpinUntil([&] { return passes.load() > 0; });
  mgr->Release();
  EXPECT_EQ(static_cast<ThreadManager*>(mgr)->ThreadCount(), 0u);
}
