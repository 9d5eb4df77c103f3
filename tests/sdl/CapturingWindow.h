// A host on a manual clock that draws into a software-rendered window keeping its frames, for
// tests that read pixels back. Sets `clock` and `window`; null (with the reason) when no window opens.
#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Host.h"

namespace sdltest {

inline std::unique_ptr<engine::Host> OpenCapturingHost(engine::ManualClock*& clock,
                                                       engine::SdlBackend*& window, std::string* why) {
  engine::SdlOptions options;
  options.softwareRenderer = true;
  auto backend = engine::SdlBackend::Open(options, why);
  if (!backend) return nullptr;
  window = backend.get();
  window->SetCaptureFrames(true);
  auto manual = std::make_unique<engine::ManualClock>();
  clock = manual.get();
  clock->Advance(100);
  return std::make_unique<engine::Host>(std::move(manual), std::move(backend));
}

}  // namespace sdltest
