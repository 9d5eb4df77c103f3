// The window backend: an SDL2 window sized to the design screen, a renderer that draws the
// frame's draw list (ui/DrawList.h), input from the window (the left mouse button as touch 0,
// keys, Escape as the back key), window close as quit, focus and pause, and audio through
// SDL_mixer for as long as the window lives.
//
// Coordinates: the engine's screen is the renderer's output in pixels with its origin at the
// bottom left; SDL's is at the top left, so every point is flipped on the way in and out.
// engine::Screen follows the output size, so the canvases and ScreenInfo follow a resize.
// Main thread only, except RequestClose.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Host.h"
#include "engine/io/Picture.h"

struct SDL_Window;

namespace engine {

class SdlDrawer;

struct SdlOptions {
  std::string title = "fishclient";
  int width = 1280;  // the design screen
  int height = 720;
  // The software renderer: the same pixels on every machine (the window test uses it).
  bool softwareRenderer = false;
  // Opens the SDL_mixer audio backend and makes it the current one while the window lives.
  bool audio = true;
};

class SdlBackend : public Backend {
 public:
  // The window, or null with the reason in `error` (no display, no renderer). Nothing is
  // left initialised on failure.
  static std::unique_ptr<SdlBackend> Open(const SdlOptions& options, std::string* error = nullptr);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  const char* Name() const override { return "sdl"; }
  void PollEvents(InputSystem& input) override;
  void Render() override;
  bool CloseRequested() const override { return closeRequested_; }
  // Ends the run as a window close does (a signal handler's request); thread-safe.
  void RequestClose() { closeRequested_ = true; }

  SDL_Window* window() const;
  // The output size in pixels (what engine::Screen holds).
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  // The audio backend this window opened is the current one.
  bool audioOpen() const { return audioOpen_; }
  // Renders keep a copy of each frame before it is shown (screenshots, the window test).
  void SetCaptureFrames(bool on) { captureFrames_ = on; }
  // The last captured frame (RGBA, rows top to bottom); null before the first one.
  std::shared_ptr<const Picture> lastFrame() const { return lastFrame_; }
  // Writes the last captured frame as a PNG; false when there is none or writing failed.
  bool SaveLastFrame(const std::string& path) const;
  // Geometry submissions of the last frame drawn (0 before the first).
  int lastDrawCalls() const;
  int lastSpritesDrawn() const;

 private:
  SdlBackend() = default;
  void UpdateScreenSize();
  Vector2 ToScreen(int windowX, int windowY) const;
  void FeedFinger(InputSystem& input, unsigned type, long long finger, float x, float y);

  struct Handles;
  std::unique_ptr<Handles> sdl_;
  std::unique_ptr<SdlDrawer> drawer_;
  std::atomic<bool> closeRequested_{false};
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool audioOpen_ = false;
  bool paused_ = false;
  bool captureFrames_ = false;
  std::shared_ptr<const Picture> lastFrame_;
  // A press and its release seen in one poll: the release waits for the next poll, so that
  // the frame's snapshot still sees the touch begin.
  bool releaseHeld_ = false;
  std::optional<bool> screenSaverOff_;  // unknown until the first poll applies the setting
  Vector2 heldReleasePos_;
  bool touchDown_ = false;
  // Fingers of a touch device: SDL's finger ids to touch ids from 1 up (0 is the mouse).
  std::vector<std::pair<long long, int>> fingers_;
};

}  // namespace engine
