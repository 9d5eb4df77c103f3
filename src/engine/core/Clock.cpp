#include "engine/core/Clock.h"

#include <chrono>
#include <thread>

namespace engine {

double SteadyClock::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepUntil(double t) {
  double wait = t - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace engine
