// The window backend on a real X display: a template drawn to pixels, a synthetic click on its
// button, keys, focus, resize, close and the audio device's lifetime.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XvfbDisplay.h"
#include "support/HangLimit.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"

namespace sdltest {
namespace {

using namespace engine;

struct Rgb {
  int r, g, b;
};

// The panel on an overlay canvas over a world camera that draws one sprite. Positions are
// in design units from the screen's centre (the screen is the 1280 x 720 design screen).
constexpr const char* kPanel = R"({"format": "template/1", "root": {
  "name": "Panel", "layer": "UI",
  "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
  "children": [
    {"name": "picture", "rect": {"anchoredPosition": [-300, 150], "sizeDelta": [128, 128]},
     "components": [{"type": "Image", "sprite": {"atlas": "Atlas/Common/Common2", "name": "Icon_Diamonds"}}]},
    {"name": "label", "rect": {"anchoredPosition": [200, 150], "sizeDelta": [420, 100]},
     "components": [{"type": "Text", "text": "<color=#FF2020>WW</color>W", "color": "#FF9A00", "fontSize": 72,
                     "alignment": "MiddleCenter", "raycastTarget": false}]},
    {"name": "btnOK", "rect": {"anchoredPosition": [0, -150], "sizeDelta": [200, 80]},
     "components": [{"type": "Image", "color": "#2060E0"}, {"type": "Button", "navigation": "None"}]},
    {"name": "mask", "rect": {"anchoredPosition": [400, -150], "sizeDelta": [100, 100]},
     "components": [{"type": "RectMask2D"}],
     "children": [{"name": "bar", "rect": {"sizeDelta": [300, 60]},
                   "components": [{"type": "Image", "color": "#E020E0", "raycastTarget": false}]}]},
    {"name": "faded", "rect": {"anchoredPosition": [-400, -150], "sizeDelta": [100, 100]},
     "components": [{"type": "CanvasGroup", "alpha": 0.5}],
     "children": [{"name": "white", "rect": {"sizeDelta": [100, 100]},
                   "components": [{"type": "Image", "raycastTarget": false}]}]}
  ]}})";

constexpr const char* kWorld = R"({"format": "template/1", "root": {
  "name": "World",
  "children": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"localPosition": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#203040"}]},
    {"name": "fish", "transform": {"localPosition": [-6, 3, 0], "localScale": [2, 2, 1]},
     "components": [{"type": "SpriteRenderer", "sprite": {"atlas": "Atlas/Common/Common2", "name": "Icon_Exp"}}]},
    {"name": "UICamera", "transform": {"localPosition": [100, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 5, "depth": 1, "clearDepthOnly": true}]},
    {"name": "UIRoot",
     "components": [{"type": "Canvas", "renderMode": "ScreenSpaceCamera",
                     "worldCamera": {"$ref": "UICamera", "component": "Camera"}}, {"type": "CanvasScaler"}],
     "children": [{"name": "badge", "rect": {"anchoredPosition": [300, -300], "sizeDelta": [60, 40]},
                   "components": [{"type": "Image", "color": "#F0F020", "raycastTarget": false}]}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]}
  ]}})";

constexpr Rgb kBackground{0x20, 0x30, 0x40};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    RegisterUiComponents();
    RegisterRenderComponents();
  }
  void TearDown() override { Screen::Reset(); }

  // The window with the software renderer (the same pixels everywhere); skips without one.
  bool OpenWindow(bool audio = false) {
    SdlOptions options;
    options.softwareRenderer = true;
    options.audio = audio;
    std::string why;
    // The pushed mouse events below start at the window's centre, where the display's own pointer
    // is then too.
    XvfbDisplay::CentrePointer();
    auto window = SdlBackend::Open(options, &why);
    if (!window) {
      ADD_FAILURE() << "window on " << XvfbDisplay::display() << ": " << why;
      return false;
    }
    window_ = window.get();
    auto clock = std::make_unique<ManualClock>();
    clock_ = clock.get();
    host_ = std::make_unique<Host>(std::move(clock), std::move(window));
    return true;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock_->Advance(1.0 / 30);
      host_->Step();
    }
  }

  SceneObject* Build(const char* text) {
    std::vector<std::string> errors;
    auto tpl = Template::Parse(text, "UIPanel/WindowTest", &errors);
    EXPECT_TRUE(tpl && errors.empty()) << (errors.empty() ? "" : errors.front());
    return tpl ? Instantiate(*tpl, nullptr, &errors) : nullptr;
  }

  // The captured pixel at design coordinates from the screen's centre (y up).
  Rgb PixelAt(float dx, float dy) const {
    auto frame = window_->lastFrame();
    int x = static_cast<int>(frame->width / 2.f + dx);
    int y = static_cast<int>(frame->height / 2.f - dy);
    const std::uint8_t* p = &frame->rgba[(static_cast<size_t>(y) * frame->width + x) * 4];
    return {p[0], p[1], p[2]};
  }

  // Pushes a mouse event at design coordinates from the screen's centre, as the window system
  // would deliver it.
  void PushMouse(Uint32 type, float dx, float dy) const {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window_->window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(window_->pixelWidth() / 2.f + dx);
    e.button.y = static_cast<int>(window_->pixelHeight() / 2.f - dy);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void PushWindowEvent(SDL_WindowEventID id) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_->window());
    e.window.event = id;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void PushKey(Uint32 type, SDL_Keycode key) const {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window_->window());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  SdlBackend* window_ = nullptr;
  ManualClock* clock_ = nullptr;
  std::unique_ptr<Host> host_;
};

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 6) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

// The colour at the centre of an atlas sprite, as its picture holds it.
Rgb SpriteCentre(const char* name) {
  auto sprite = Resources::FindAtlasSprite("Atlas/Common/Common2", name);
  if (!sprite || !sprite->texture || !sprite->texture->picture) return {-1, -1, -1};
  const Picture& pic = *sprite->texture->picture;
  int x = static_cast<int>(sprite->rect.center().x);
  int y = pic.height - 1 - static_cast<int>(sprite->rect.center().y);  // rows from the top
  const std::uint8_t* p = &pic.rgba[(static_cast<size_t>(y) * pic.width + x) * 4];
  return {p[0], p[1], p[2]};
}

TEST_F(WindowTest, DrawsTheTemplateAndClicksItsButton) {
  if (!OpenWindow()) return;
  ASSERT_EQ(Screen::width(), 1280);
  ASSERT_EQ(Screen::height(), 720);
  ASSERT_TRUE(Build(kWorld));
  SceneObject* panel = Build(kPanel);
  ASSERT_TRUE(panel);
  int clicks = 0;
  auto* button = panel->FindChild("btnOK")->GetComponent<ui::Button>();
  ASSERT_TRUE(button);
  button->onClick.AddListener([&] { ++clicks; });

  window_->SetCaptureFrames(true);
  Step(2);
  ASSERT_TRUE(window_->lastFrame());
  std::string shot = ::testing::TempDir() + "fish_sdl_window.png";
  EXPECT_TRUE(window_->SaveLastFrame(shot)) << shot;
  RecordProperty("screenshot", shot);

  // The camera's background where nothing else draws.
  EXPECT_TRUE(Near(PixelAt(0, 300), kBackground));
  // The image shows its sprite's picture.
  EXPECT_TRUE(Near(PixelAt(-300, 150), SpriteCentre("Icon_Diamonds")));
  // The button's colour over its whole rectangle, and not beyond it.
  for (auto [x, y] : {std::pair{0.f, -150.f}, {-95.f, -185.f}, {95.f, -115.f}})
    EXPECT_TRUE(Near(PixelAt(x, y), {0x20, 0x60, 0xE0})) << x << "," << y;
  EXPECT_TRUE(Near(PixelAt(0, -200), kBackground));
  // The sprite renderer through the main camera: 64 pixels at 100 per unit, scale 2, on a
  // 10-unit-high view of 720 pixels, centred on world (-6, 3).
  EXPECT_TRUE(Near(PixelAt(-6 * 72, 3 * 72), SpriteCentre("Icon_Exp")));
  EXPECT_TRUE(Near(PixelAt(-6 * 72 + 50, 3 * 72), kBackground));
  // A camera canvas draws through its named camera, over the main camera's picture.
  EXPECT_TRUE(Near(PixelAt(300, -300), {0xF0, 0xF0, 0x20}));
  EXPECT_TRUE(Near(PixelAt(300 + 40, -300), kBackground));
  // The mask clips its child to the mask's rectangle.
  EXPECT_TRUE(Near(PixelAt(400 + 40, -150), {0xE0, 0x20, 0xE0}));
  EXPECT_TRUE(Near(PixelAt(400 + 80, -150), kBackground));
  // The canvas group's alpha: white at half over the background.
  EXPECT_TRUE(Near(PixelAt(-400, -150), {(255 + 0x20) / 2, (255 + 0x30) / 2, (255 + 0x40) / 2}));

  // The text's colours, the tag's and its own, inside the text's rectangle only: the tagged
  // letters on the left, the last one on the right.
  auto frame = window_->lastFrame();
  int red = 0, orange = 0, outside = 0;
  float redRight = -1e9f, orangeLeft = 1e9f;
  for (int y = 0; y < frame->height; ++y)
    for (int x = 0; x < frame->width; ++x) {
      const std::uint8_t* p = &frame->rgba[(static_cast<size_t>(y) * frame->width + x) * 4];
      bool isRed = p[0] > 200 && p[1] < 80 && p[2] < 80;
      bool isOrange = p[0] > 200 && p[1] > 110 && p[1] < 190 && p[2] < 70;
      if (!isRed && !isOrange) continue;
      float dx = x - frame->width / 2.f, dy = frame->height / 2.f - y;
      if (!(dx >= 200 - 210 && dx <= 200 + 210 && dy >= 150 - 50 && dy <= 150 + 50)) {
        ++outside;
        continue;
      }
      if (isRed) {
        ++red;
        redRight = std::max(redRight, dx);
      } else {
        ++orange;
        orangeLeft = std::min(orangeLeft, dx);
      }
    }
  EXPECT_GT(red, 600) << "two capital Ws at 72 pixels";
  EXPECT_GT(orange, 300) << "one capital W";
  EXPECT_LT(redRight, orangeLeft);
  EXPECT_EQ(outside, 0);

  // A click on the button: press in one frame, release in the next.
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, -150);
  Step();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(clicks, 0);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  PushMouse(SDL_MOUSEBUTTONUP, 10, -150);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(clicks, 1);
  // Press and release inside one frame still make a click, one frame later.
  PushMouse(SDL_MOUSEBUTTONDOWN, -20, -140);
  PushMouse(SDL_MOUSEBUTTONUP, -20, -140);
  Step(2);
  EXPECT_EQ(clicks, 2);
  // A press beside the button is no click.
  PushMouse(SDL_MOUSEBUTTONDOWN, 0, -250);
  Step();
  PushMouse(SDL_MOUSEBUTTONUP, 0, -250);
  Step();
  EXPECT_EQ(clicks, 2);
}

TEST_F(WindowTest, MouseDragIsATouchThatMoves) {
  if (!OpenWindow()) return;
  PushMouse(SDL_MOUSEBUTTONDOWN, 0, 0);
  Step();
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = SDL_GetWindowID(window_->window());
  move.motion.state = SDL_BUTTON_LMASK;
  move.motion.x = 640 + 30;
  move.motion.y = 360 - 20;
  ASSERT_EQ(SDL_PushEvent(&move), 1);
  Step();
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_NEAR(t.deltaPosition.x, 30, 0.01);
  EXPECT_NEAR(t.deltaPosition.y, 20, 0.01);  // the screen's y grows upwards
  EXPECT_TRUE(Input::GetMouseButton(0));
  PushMouse(SDL_MOUSEBUTTONUP, 30, 20);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

class FocusLog : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnApplicationFocus(bool focused) override { log->push_back(focused ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { log->push_back("quit"); }
};

TEST_F(WindowTest, BackKeyFocusPauseAndCloseReachTheHost) {
  std::vector<std::string> log;
  if (!OpenWindow()) return;
  auto* probe = SceneObject::Create("probe")->AddComponent<FocusLog>();
  probe->log = &log;
  Step();
  log.clear();  // whatever the window system said on opening

  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  PushKey(SDL_KEYUP, SDLK_ESCAPE);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Step();
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

  log.clear();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_EQ(host_->Run({10, 0}), 1) << "the close ends the run after its frame";
  EXPECT_TRUE(host_->isQuitting());
  EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
}

TEST_F(WindowTest, TypedTextReachesTheFocusedInputField) {
  if (!OpenWindow()) return;
  SceneObject* root = SceneObject::Create("EventSystem");
  auto* events = root->AddComponent<ui::EventSystem>();
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<ui::RectTransform>();
  canvas->AddComponent<ui::Canvas>();
  SceneObject* box = SceneObject::Create("input", canvas);
  box->AddComponent<ui::RectTransform>();
  auto* input = box->AddComponent<ui::InputField>();
  Step();

  auto pushText = [&](const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window_->window());
    SDL_strlcpy(e.text.text, typed, sizeof e.text.text);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  pushText("lost");  // nothing is focused yet
  Step();
  EXPECT_EQ(input->text(), "");

  events->SetSelectedGameObject(box);
  input->ActivateInputField();
  pushText("ab");
  pushText("\xe4\xb8\xad");  // one character beyond ASCII, as an input method delivers it
  Step();
  EXPECT_EQ(input->text(), "ab\xe4\xb8\xad");
}

TEST_F(WindowTest, ScreenFollowsTheWindowSize) {
  if (!OpenWindow()) return;
  SDL_SetWindowSize(window_->window(), 1600, 720);
  // The window system answers in its own time; the real-time bound only ends a hang.
  const auto until = std::chrono::steady_clock::now() + fishtest::kHangLimit;
  while (Screen::width() != 1600 && std::chrono::steady_clock::now() < until) {
    SDL_Delay(5);
    Step();
  }
  EXPECT_EQ(Screen::width(), 1600);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_EQ(window_->pixelWidth(), 1600);
}

TEST_F(WindowTest, AudioPlaysThroughTheMixerWhileTheWindowLives) {
  // SDL's dummy audio driver: a mixing device without a sound card.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!OpenWindow(/*audio=*/true)) return;
  EXPECT_TRUE(window_->audioOpen());
  EXPECT_STREQ(Audio::Backend().Name(), "sdl_mixer");

  // One second of silence as a 16-bit mono WAV.
  const std::uint32_t rate = 22050, samples = rate, dataBytes = samples * 2;
  std::vector<std::uint8_t> wav;
  auto put = [&](const char* s) { wav.insert(wav.end(), s, s + 4); };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    wav.push_back(static_cast<std::uint8_t>(v));
    wav.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  put("RIFF"), u32(36 + dataBytes), put("WAVE"), put("fmt "), u32(16), u16(1), u16(1), u32(rate),
      u32(rate * 2), u16(2), u16(16), put("data"), u32(dataBytes);
  wav.resize(wav.size() + dataBytes, 0);
  auto file = std::make_shared<AudioClipFile>();
  file->name = "silence";
  file->bytes = wav;
  auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
  source->SetClip(AudioClip::FromFile(file));
  source->SetLoop(true);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Step();
  EXPECT_TRUE(source->isPlaying());

  host_.reset();  // the window closes, and with it the mixer
  EXPECT_STREQ(Audio::Backend().Name(), "null");
  unsetenv("SDL_AUDIODRIVER");
}

// World sprites under a named camera that is not at the origin: the sorting layer decides
// first, then the order, whatever the order in the tree.
TEST_F(WindowTest, SpriteRenderersDrawByLayerThenOrderUnderTheNamedCamera) {
  if (!OpenWindow()) return;
  constexpr const char* kSorted = R"({"format": "template/1", "root": {
    "name": "Sorted",
    "children": [
      {"name": "GameCamera", "transform": {"localPosition": [2, 1, -10]},
       "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#203040"}]},
      {"name": "onTop", "transform": {"localPosition": [2, 1, 0], "localScale": [3, 3, 1]},
       "components": [{"type": "SpriteRenderer", "sprite": {"atlas": "Atlas/Common/Common2", "name": "Icon_Exp"},
                       "sortingLayerName": "fish_front", "sortingOrder": 0}]},
      {"name": "below", "transform": {"localPosition": [2, 1, 0], "localScale": [3, 3, 1]},
       "components": [{"type": "SpriteRenderer", "sprite": {"atlas": "Atlas/Common/Common2", "name": "Icon_Diamonds"},
                       "sortingLayerName": "fish_back", "sortingOrder": 100}]},
      {"name": "higherOrder", "transform": {"localPosition": [6, 1, 0], "localScale": [3, 3, 1]},
       "components": [{"type": "SpriteRenderer", "sprite": {"atlas": "Atlas/Common/Common2", "name": "Icon_Diamonds"},
                       "sortingLayerName": "fish_body", "sortingOrder": 2}]},
      {"name": "lowerOrder", "transform": {"localPosition": [6, 1, 0], "localScale": [3, 3, 1]},
       "components": [{"type": "SpriteRenderer", "sprite": {"atlas": "Atlas/Common/Common2", "name": "Icon_Exp"},
                       "sortingLayerName": "fish_body", "sortingOrder": 1}]}
    ]}})";
  ASSERT_FALSE(Near(SpriteCentre("Icon_Exp"), SpriteCentre("Icon_Diamonds")));  // told apart
  ASSERT_NE(Build(kSorted), nullptr);
  window_->SetCaptureFrames(true);
  Step();
  ASSERT_NE(window_->lastFrame(), nullptr);
  // The camera's centre (2, 1) is the screen's centre; 72 pixels per world unit.
  EXPECT_TRUE(Near(PixelAt(0, 0), SpriteCentre("Icon_Exp")));
  EXPECT_TRUE(Near(PixelAt(4 * 72, 0), SpriteCentre("Icon_Diamonds")));
  EXPECT_TRUE(Near(PixelAt(-4 * 72, 0), kBackground));
  // Moving the camera moves the picture the other way.
  SceneObject::Find("GameCamera")->transform()->SetLocalPosition({6, 1, -10});
  Step();
  EXPECT_TRUE(Near(PixelAt(0, 0), SpriteCentre("Icon_Diamonds")));
  EXPECT_TRUE(Near(PixelAt(-4 * 72, 0), SpriteCentre("Icon_Exp")));
}

}  // namespace
}  // namespace sdltest
