// A host on a manual clock that draws into a software-rendered window keeping its frames, for
// tests that read pixels back. Sets `clock` and `window`; null (with the reason) when no window opens.
//
// The window has the size asked for (the design screen unless told), whatever the screen's size:
// the canvases scale with the window, so a test that got another size would measure something
// else. WrongSize tells when the window system gave another one; the fixtures skip the test then.
#pragma once

#include <memory>
#include <string>

#include "XvfbDisplay.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Host.h"
#include "engine/render/Screen.h"

namespace sdltest {

inline std::unique_ptr<engine::Host> OpenCapturingHost(engine::ManualClock*& clock, engine::SdlBackend*& window,
                                                       std::string* why, int width = engine::Screen::kDefaultWidth,
                                                       int height = engine::Screen::kDefaultHeight) {
  engine::SdlOptions options;
  options.softwareRenderer = true;
  options.width = width;
  options.height = height;
  XvfbDisplay::CentrePointer();
  auto backend = engine::SdlBackend::Open(options, why);
  if (!backend) return nullptr;
  window = backend.get();
  window->SetCaptureFrames(true);
  auto manual = std::make_unique<engine::ManualClock>();
  clock = manual.get();
  clock->Advance(100);
  return std::make_unique<engine::Host>(std::move(manual), std::move(backend));
}

// Empty when the window's output has the size asked for; otherwise the reason to skip.
inline std::string WrongSize(const engine::SdlBackend& window, int width, int height) {
  if (window.pixelWidth() == width && window.pixelHeight() == height) return "";
  return "asked for a window of " + std::to_string(width) + " x " + std::to_string(height) + ", got " +
         std::to_string(window.pixelWidth()) + " x " + std::to_string(window.pixelHeight()) + " on a screen of " +
         std::to_string(XvfbDisplay::screenWidth()) + " x " + std::to_string(XvfbDisplay::screenHeight());
}

}  // namespace sdltest
