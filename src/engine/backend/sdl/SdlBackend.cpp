/*
 * Opens a window with a renderer, turns SDL's events into engine input and presents the frames
 * that the drawer paints. Each poll feeds mouse, finger, key and text events to the input system
 * or the focused field, and tells the host about focus and pause changes. Both polling and
 * rendering keep the pixel size in step with the window, and every pointer position is converted
 * with that size. Teardown runs in the reverse order of opening: audio, then the drawer's
 * textures, then the renderer, the window and SDL itself.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fmt/format.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/backend/sdl/SdlDrawer.h"
#include "engine/core/Console.h"
#include "engine/render/Screen.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {

KeyCode KeyFromSdl(SDL_Keycode key) {
  // Letters and digits are mapped by their distance from the first one, so SDLK_c becomes
  // KeyCode::A + 2. This needs the engine's letter and digit codes to be consecutive, as SDL's
  // are.
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // a device's back key reaches the game as Escape
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    default:
      return KeyCode::None;
  }
}

// Gives the engine's button numbers, in which right is 1 and middle is 2, while SDL counts the
// middle button before the right one. Other buttons give -1 and are ignored by the callers.
int MouseButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

// Owns the window, the renderer and one initialisation of SDL's video and events. Either pointer
// may still be null, so a half-finished Open is undone by the same destructor.
struct SdlBackend::Handles {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Handles() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last user of SDL frees what its drivers hold.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
};

std::unique_ptr<SdlBackend> SdlBackend::Open(const SdlOptions& options, std::string* error) {
  // The message is built before this returns, so SDL's error text is read before the cleanup of
  // `self` can change it.
  auto fail = [&](std::string why) -> std::unique_ptr<SdlBackend> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // SDL reads this hint when a texture is created, so it is set before there are any.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(fmt::format("no display: {}", SDL_GetError()));
  // Without a display SDL falls back to drivers that draw nowhere; those count as no display
  // unless SDL_VIDEODRIVER asked for them.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked || SDL_strcasecmp(asked, driver) != 0) {
      // No Handles object exists yet at this point, so this path undoes the initialisation by
      // hand.
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
      return fail("no display");
    }
  }
  std::unique_ptr<SdlBackend> self(new SdlBackend());
  // From here on Handles owns the SDL initialisation, and each early return below releases it
  // along with whatever was created.
  self->sdl_ = std::make_unique<Handles>();
  int w = options.width > 0 ? options.width : Screen::kDefaultWidth;
  int h = options.height > 0 ? options.height : Screen::kDefaultHeight;
  self->sdl_->window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!self->sdl_->window) return fail(fmt::format("no window: {}", SDL_GetError()));
  // A software renderer draws into the window's own framebuffer, not into a GL texture.
  if (options.softwareRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = options.softwareRenderer ? SDL_RENDERER_SOFTWARE : 0;
  // Index -1 with no flags lets SDL choose a renderer driver.
  self->sdl_->renderer = SDL_CreateRenderer(self->sdl_->window, -1, flags);
  // If SDL's own choice fails, the software renderer gets a try before the window is given up.
  if (!self->sdl_->renderer && !options.softwareRenderer)
    self->sdl_->renderer = SDL_CreateRenderer(self->sdl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (!self->sdl_->renderer) return fail(fmt::format("no renderer: {}", SDL_GetError()));
  self->drawer_ = std::make_unique<SdlDrawer>(self->sdl_->renderer);
  // Done before the first frame, so that Screen already holds the real output size when the caller
  // gets the backend.
  self->UpdateScreenSize();
  if (options.audio) {
    // Missing audio does not fail the window: the current audio backend stays in place and a
    // warning is logged.
    if (auto audio = SdlMixerAudioBackend::Open()) {
      Audio::SetBackend(std::move(audio));
      self->audioOpen_ = true;
    } else {
      Console::Warning(fmt::format("window: no audio device ({}); sounds stay silent", SDL_GetError()));
    }
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(self->sdl_->renderer, &info);
  const char* driver = SDL_GetCurrentVideoDriver();
  Console::Info(fmt::format("window: {}x{} pixels on {}, renderer {}, audio {}", self->pixelWidth_,
                            self->pixelHeight_, driver ? driver : "?", info.name ? info.name : "?",
                            self->audioOpen_ ? "on" : "off"));
  return self;
}

SdlBackend::~SdlBackend() {
  // Sources playing now read as stopped; the mixer closes before the window's SDL does.
  if (audioOpen_) Audio::SetBackend(nullptr);
  // The drawer's textures belong to the renderer, so the drawer must be gone before Handles
  // destroys the renderer.
  drawer_.reset();
  sdl_.reset();
}

int SdlBackend::lastDrawCalls() const { return drawer_ ? drawer_->lastDrawCalls() : 0; }
int SdlBackend::lastSpritesDrawn() const { return drawer_ ? drawer_->lastSprites() : 0; }

SDL_Window* SdlBackend::window() const { return sdl_->window; }

void SdlBackend::UpdateScreenSize() {
  int w = 0, h = 0;
  // When the renderer cannot report a usable size, the window's size in points stands in. Both
  // sizes are then kept at 1 or more.
  if (SDL_GetRendererOutputSize(sdl_->renderer, &w, &h) != 0 || w <= 0 || h <= 0)
    SDL_GetWindowSize(sdl_->window, &w, &h);
  pixelWidth_ = std::max(1, w);
  pixelHeight_ = std::max(1, h);
  // Screen is told only about a real change, as this runs on every frame as well as on resize
  // events.
  if (Screen::width() != pixelWidth_ || Screen::height() != pixelHeight_)
    Screen::SetResolution(pixelWidth_, pixelHeight_);
}

Vector2 SdlBackend::ToScreen(int windowX, int windowY) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(sdl_->window, &ww, &wh);
  // Window coordinates are points; the screen is the output's pixels (high-DPI displays).
  float sx = ww > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(ww) : 1.f;
  float sy = wh > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(wh) : 1.f;
  // The half moves the point to the middle of its window pixel. With a 1280x720 window on a
  // 2560x1440 output, window point (0, 0) is scaled by 2 to (1, 1) and then flipped to (1, 1439).
  float x = (static_cast<float>(windowX) + 0.5f) * sx;
  float y = (static_cast<float>(windowY) + 0.5f) * sy;
  return {x, static_cast<float>(pixelHeight_) - y};
}

void SdlBackend::FeedFinger(InputSystem& input, unsigned type, long long finger, float x, float y) {
  // Finger positions are normalised to the window, top left at 0.
  Vector2 p{x * static_cast<float>(pixelWidth_), (1 - y) * static_cast<float>(pixelHeight_)};
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.first == finger; });
  if (type == SDL_FINGERDOWN) {
    if (it == fingers_.end()) {
      // Takes the lowest free id from 1 up. With fingers on ids 1 and 2, lifting the first frees
      // id 1, and the next new finger gets it.
      int id = 1;
      while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == id; })) ++id;
      it = fingers_.insert(fingers_.end(), {finger, id});
    }
    // A finger that is already known keeps its id and begins its touch again.
    input.BeginTouch(it->second, p);
  } else if (it != fingers_.end()) {
    // A motion or release of a finger with no recorded press falls through both branches and is
    // dropped. The id is freed only after EndTouch has used it.
    if (type == SDL_FINGERMOTION) {
      input.MoveTouch(it->second, p);
    } else {
      input.EndTouch(it->second, p);
      fingers_.erase(it);
    }
  }
}

void SdlBackend::PollEvents(InputSystem& input) {
  // A release held back by the last poll goes out before any new event is read, so it cannot end a
  // press made in this poll.
  if (releaseHeld_) {
    releaseHeld_ = false;
    input.ReleaseMouse(0);
    input.EndTouch(0, heldReleasePos_);
  }
  // The screen saver follows the client's sleep setting.
  if (const bool neverSleep = Screen::sleepTimeout() == Screen::kNeverSleep; screenSaverOff_ != neverSleep) {
    screenSaverOff_ = neverSleep;
    if (neverSleep)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  bool pressedThisPoll = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (Host::HasCurrent()) Host::Current().NotifyFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (Host::HasCurrent()) Host::Current().NotifyFocus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            // Minimising can bring both events, so paused_ lets only the first one through. It
            // changes only when a host is there to be told, which keeps pause and resume notices
            // in pairs.
            if (!paused_ && Host::HasCurrent()) {
              paused_ = true;
              Host::Current().NotifyPause(true);
            }
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            if (paused_ && Host::HasCurrent()) {
              paused_ = false;
              Host::Current().NotifyPause(false);
            }
            break;
          default:
            break;
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        FeedFinger(input, e.tfinger.type, static_cast<long long>(e.tfinger.fingerId), e.tfinger.x,
                   e.tfinger.y);
        break;
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
        Vector2 p = ToScreen(e.motion.x, e.motion.y);
        input.SetMousePosition(p);
        if (touchDown_ && !releaseHeld_) input.MoveTouch(0, p);
        break;
      }
      case SDL_MOUSEBUTTONDOWN: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int button = MouseButtonIndex(e.button.button);
        if (button < 0) break;
        Vector2 p = ToScreen(e.button.x, e.button.y);
        if (button == 0 && releaseHeld_) {
          // A second click inside one poll: the first one's release goes out first.
          releaseHeld_ = false;
          input.ReleaseMouse(0);
          input.EndTouch(0, heldReleasePos_);
        }
        // The position goes in before the press, so that the press is not seen at the pointer's
        // old place.
        input.SetMousePosition(p);
        input.PressMouse(button);
        if (button == 0) {
          input.BeginTouch(0, p);
          touchDown_ = true;
          pressedThisPoll = true;
        }
        break;
      }
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int button = MouseButtonIndex(e.button.button);
        if (button < 0) break;
        Vector2 p = ToScreen(e.button.x, e.button.y);
        input.SetMousePosition(p);
        if (button != 0) {
          input.ReleaseMouse(button);
          break;
        }
        // A left release without a press seen here, such as one that began outside the window, is
        // dropped, so a touch does not end without having begun.
        if (!touchDown_) break;
        touchDown_ = false;
        // With down and up in one poll, the press goes out now and the release at the start of the
        // next poll, at the place where the button was let go. If the down came in an earlier
        // poll, the release goes out at once.
        if (pressedThisPoll) {
          releaseHeld_ = true;
          heldReleasePos_ = p;
        } else {
          input.ReleaseMouse(0);
          input.EndTouch(0, p);
        }
        break;
      }
      case SDL_KEYDOWN:
        // Repeats sent while a key is held are skipped, so one key press counts once. Typed text
        // still repeats, because it arrives as text events.
        if (e.key.repeat == 0)
          if (KeyCode k = KeyFromSdl(e.key.keysym.sym); k != KeyCode::None) input.PressKey(k);
        break;
      case SDL_KEYUP:
        if (KeyCode k = KeyFromSdl(e.key.keysym.sym); k != KeyCode::None) input.ReleaseKey(k);
        break;
      case SDL_TEXTINPUT:
        // Typed text (after the keyboard layout and any input method) goes to the focused field.
        ui::InputField::SendTextToFocused(e.text.text);
        break;
      default:
        break;
    }
  }
}

void SdlBackend::Render() {
  // The window may have been resized by the system between polls.
  UpdateScreenSize();
  // The size must be fresh here, because the drawer uses the height to flip every point.
  drawer_->DrawFrame(pixelWidth_, pixelHeight_);
  // The copy is taken before presenting, since the renderer's back buffer is not reliable
  // afterwards.
  if (captureFrames_) {
    // Each capture fills a new picture, so one already handed out by lastFrame() stays unchanged.
    // A 1280x720 frame takes 3,686,400 bytes.
    auto pic = std::make_shared<Picture>();
    pic->width = pixelWidth_;
    pic->height = pixelHeight_;
    pic->rgba.resize(static_cast<size_t>(pixelWidth_) * static_cast<size_t>(pixelHeight_) * 4);
    // The picture replaces the last one only when the read worked; after a failure the earlier
    // frame remains.
    if (SDL_RenderReadPixels(sdl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pic->rgba.data(),
                             pixelWidth_ * 4) == 0)
      lastFrame_ = std::move(pic);
    else
      Console::Warning(fmt::format("window: frame capture failed: {}", SDL_GetError()));
  }
  SDL_RenderPresent(sdl_->renderer);
}

bool SdlBackend::SaveLastFrame(const std::string& path) const {
  if (!lastFrame_) return false;
  const Picture& p = *lastFrame_;
  // The surface only borrows the captured pixels and does not free them. SDL takes a non-const
  // pointer here, hence the cast, but saving only reads from it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(p.rgba.data()), p.width, p.height, 32, p.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
