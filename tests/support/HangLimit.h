// How long a test waits in real time for something a client, a peer or a server does before it
// calls the run hung. The limit only ends a hang: a run that works never comes near it, however
// busy the machine, and what a test checks is counted in conditions, frames or the test's own
// clock, never in real time.
#pragma once

#include <chrono>

namespace fishtest {

inline constexpr std::chrono::seconds kHangLimit{180};

}  // namespace fishtest
