// The frame loop's orders and its wait: timers due at one moment, components that arrive
// together out of order, and the executable's frame-rate cap, which waits on the monotonic clock
// and ends at the frame wake.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "Probe.h"
#include "support/HangLimit.h"

using engine::SceneObject;
using engine::testing::TestHost;
using enginetest::Log;
using enginetest::Probe;

namespace {

class Timed : public engine::Component {};

}  // namespace

// Timers that come due in the same frame fire by due time, and those due at the very same moment
// in the order they were made, whoever owns them and in whichever frame they were made.
TEST(Timers, ThoseDueTogetherFireByDueTimeThenInTheOrderTheyWereMade) {
  TestHost t(0.25);
  Log log;
  auto* one = SceneObject::Create("one")->AddComponent<Timed>();
  auto* two = SceneObject::Create("two")->AddComponent<Timed>();
  auto add = [&](Timed* owner, const char* name, float delay) {
    owner->Invoke([&log, name] { log.push_back(name); }, delay);
  };
  add(one, "a", 0.5f);
  add(two, "b", 0.25f);
  add(one, "c", 0.5f);
  add(one, "d", 0.25f);
  t.Step();
  EXPECT_EQ(log, (Log{"b", "d"}));
  // Made at 0.25: "e" is due with "a" and "c", "f" before them.
  add(two, "e", 0.25f);
  add(one, "f", 0.0f);
  log.clear();
  t.Step();
  EXPECT_EQ(log, (Log{"f", "a", "c", "e"}));
}

// Components made together (here between two frames, in no order of their update order values)
// each take their place: by update order, and by the order they were made among equals; the
// late updates and the list of all components follow the same order.
TEST(HostLifecycle, ComponentsArrivingTogetherOutOfOrderTakeTheirPlacesInTheUpdateOrder) {
  Log log;
  TestHost t;
  auto make = [&](const char* tag, int order) {
    auto* p = SceneObject::Create(tag)->AddComponent<Probe>(&log, tag);
    p->SetUpdateOrder(order);
    return p;
  };
  make("a", 0);
  make("b", 5);
  t.Step();
  for (auto [tag, order] : {std::pair{"c", 3}, {"d", -2}, {"e", 7}, {"f", 3}, {"g", 0}}) make(tag, order);
  t.Step();
  log.clear();
  t.Step();
  const Log order{"d", "a", "g", "c", "f", "b", "e"};
  Log updates, lates;
  for (const auto& line : log) {
    const auto dot = line.find('.');
    (line.substr(dot + 1) == "Update" ? updates : lates).push_back(line.substr(0, dot));
  }
  EXPECT_EQ(updates, order);
  EXPECT_EQ(lates, order);
  Log listed;
  for (Probe* p : engine::FindObjectsOfType<Probe>()) listed.push_back(p->tag_);
  EXPECT_EQ(listed, order);
}

namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Runs `wait` on a thread of its own and reports whether it ended within `limit`. A wait that
// does not end is left behind (the test has failed by then), holding what it uses.
bool EndsWithin(std::function<void()> wait, std::chrono::seconds limit) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> ended = done->get_future();
  std::thread([wait = std::move(wait), done] {
    wait();
    done->set_value();
  }).detach();
  return ended.wait_for(limit) == std::future_status::ready;
}

}  // namespace

// The clock of the executable's frame loop reads the monotonic clock, so that a wall-clock
// change neither stretches nor skips a frame's wait.
TEST(SteadyClock, ReadsTheMonotonicClock) {
  engine::SteadyClock clock;
  const double before = SteadySeconds();
  const double now = clock.Now();
  const double after = SteadySeconds();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);

  // A host made with it, as the executable makes its own, keeps its frame times on it.
  engine::Host host(std::make_unique<engine::SteadyClock>());
  host.Step();
  const double frameClock = host.timeState().lastFrameClock;
  EXPECT_LE(before, frameClock);
  EXPECT_LE(frameClock, SteadySeconds());
}

// A frame's wait on the monotonic clock ends when the frame wake is signalled, whether the
// signal came before the wait or during it, however far away the next frame is; the signal is
// taken by the wait. A deadline that has passed takes a signal left over without waiting.
TEST(SteadyClock, TheFrameWaitEndsAtTheWake) {
  constexpr double kHour = 3600;
  const auto limit = fishtest::kHangLimit;  // against the hour the wait would take
  for (bool signalFirst : {true, false}) {
    SCOPED_TRACE(signalFirst ? "signalled before the wait" : "signalled during the wait");
    auto clock = std::make_shared<engine::SteadyClock>();
    auto wake = std::make_shared<engine::FrameWake>();
    if (signalFirst) wake->Signal();
    std::thread signaller;
    if (!signalFirst) signaller = std::thread([wake] { wake->Signal(); });
    const bool ended = EndsWithin([clock, wake] { clock->SleepUntil(clock->Now() + kHour, *wake); }, limit);
    if (signaller.joinable()) signaller.join();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(wake->Take());
  }

  engine::SteadyClock clock;
  engine::FrameWake wake;
  wake.Signal();
  clock.SleepUntil(clock.Now() - 1, wake);
  EXPECT_FALSE(wake.Take());
}
