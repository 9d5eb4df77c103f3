// World text, a particle burst and a line drawn by the window backend, checked in pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "XvfbDisplay.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/io/Template.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRegistration.h"

namespace sdltest {
namespace {

using namespace engine;

// A 10-unit-high view of 720 pixels: 72 pixels a world unit, centred on the origin.
constexpr const char* kScene = R"({"format": "template/1", "root": {
  "name": "Effects",
  "children": [
    {"name": "GameCamera", "tag": "MainCamera", "transform": {"localPosition": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#101010"}]},
    {"name": "score", "transform": {"localPosition": [-4, 2, 0]},
     "components": [{"type": "TextMesh", "text": "88", "color": "#20F020", "fontSize": 40, "characterSize": 0.5,
                     "anchor": "MiddleCenter", "sortingOrder": 1}]},
    {"name": "burst", "transform": {"localPosition": [0, -2, 0]},
     "components": [{"type": "ParticleSystem", "burstCount": 20, "startSpeed": 0, "startLifetime": 5,
                     "startSize": 0.5, "startColor": "#F02020", "playOnAwake": true}]},
    {"name": "lock", "components": [{"type": "LineRenderer", "positions": [[2, 2], [6, 2]], "width": 0.2,
                                     "color": "#2040F0"}]}
  ]}})";

struct Rgb {
  int r, g, b;
};

// Compares channel by channel, so each may differ by the tolerance on its own: for a wanted 0x10
// (16) the default accepts 8 to 24.
bool Near(Rgb got, Rgb want, int tolerance = 8) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

// The host owns the clock and the window; the two raw pointers only give the test access to them
// and are valid as long as host_ lives.
class EffectsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    RegisterUiComponents();
    RegisterRenderComponents();
  }
  void TearDown() override { Screen::Reset(); }

  // Turns a world point into a pixel of the last captured frame. World y points up while rows
  // count downwards, so y is subtracted: y 2 gives row 360 - 144 = 216. The point must lie in the
  // view, with worldY above -5 and at most 5, because the index is used unchecked. A frame must
  // have been captured before.
  Rgb PixelAt(float worldX, float worldY) const {
    auto frame = window_->lastFrame();
    int x = static_cast<int>(frame->width / 2.f + worldX * 72);
    int y = static_cast<int>(frame->height / 2.f - worldY * 72);
    const std::uint8_t* p = &frame->rgba[(static_cast<size_t>(y) * frame->width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels of about that colour inside a world rectangle.
  int CountNear(Rgb want, float x0, float y0, float x1, float y1) const {
    int n = 0;
    // Steps of 1/72 unit sample about once per pixel. The rounding of the float steps makes the
    // count approximate, so it suits broad limits rather than exact totals. The tolerance of 40
    // also takes in pixels slightly blended with the background.
    for (float y = y0; y <= y1; y += 1.f / 72)
      for (float x = x0; x <= x1; x += 1.f / 72)
        if (Near(PixelAt(x, y), want, 40)) ++n;
    return n;
  }

  SdlBackend* window_ = nullptr;
  ManualClock* clock_ = nullptr;
  std::unique_ptr<Host> host_;
};

TEST_F(EffectsWindow, DrawsTextMeshParticlesAndLine) {
  SdlOptions options;
  options.softwareRenderer = true;
  std::string why;
  auto window = SdlBackend::Open(options, &why);
  ASSERT_TRUE(window) << why;
  // The raw pointers are taken before the moves below, which leave the local owners empty.
  window_ = window.get();
  auto clock = std::make_unique<ManualClock>();
  clock_ = clock.get();
  host_ = std::make_unique<Host>(std::move(clock), std::move(window));
  // PixelAt's fixed scale depends on this height: 720 pixels over 10 world units make 72 a unit.
  ASSERT_EQ(Screen::height(), 720);

  std::vector<std::string> errors;
  auto tpl = Template::Parse(kScene, "GameScene/EffectsTest", &errors);
  ASSERT_TRUE(tpl);
  SceneObject* root = Instantiate(*tpl, nullptr, &errors);
  // Parsing and instantiating append to the same list, so this one check covers the errors of
  // both.
  ASSERT_TRUE(root && errors.empty()) << (errors.empty() ? "" : errors.front());
  // Switched on before the steps, so that the frames they draw are kept for reading.
  window_->SetCaptureFrames(true);
  // The two steps advance the clock by 1/15 second in all, far less than the particles' lifetime
  // of 5, so the whole burst is still alive when it is counted.
  for (int i = 0; i < 2; ++i) {
    clock_->Advance(1.0 / 30);
    host_->Step();
  }
  ASSERT_TRUE(window_->lastFrame());
  std::string shot = ::testing::TempDir() + "fish_sdl_effects.png";
  EXPECT_TRUE(window_->SaveLastFrame(shot)) << shot;
  RecordProperty("screenshot", shot);

  const Rgb background{0x10, 0x10, 0x10};
  EXPECT_TRUE(Near(PixelAt(-6, -4), background));
  // The text: green glyphs around its anchor, two digits about 1.5 units high, nothing far off.
  int green = CountNear({0x20, 0xF0, 0x20}, -5.5f, 0.8f, -2.5f, 3.2f);
  // The rectangle holds roughly 37,000 samples, so this asks for clearly drawn glyphs without
  // depending on their exact shape.
  EXPECT_GT(green, 800);
  EXPECT_EQ(CountNear({0x20, 0xF0, 0x20}, -7.5f, -1.f, -6.f, 1.f), 0);
  // The burst: 20 still particles on one spot, a red square half a unit across.
  auto* burst = root->FindChild("burst")->GetComponent<ParticleSystem>();
  ASSERT_EQ(burst->particleCount(), 20);
  EXPECT_TRUE(Near(PixelAt(0, -2), {0xF0, 0x20, 0x20}));
  // The square reaches 0.25 from its centre at (0, -2): an offset of 0.2 both ways is still
  // inside, while 0.4 to the side below is background.
  EXPECT_TRUE(Near(PixelAt(0.2f, -1.8f), {0xF0, 0x20, 0x20}));
  EXPECT_TRUE(Near(PixelAt(0.4f, -2), background));
  // The line: 0.2 units thick from x 2 to 6 at y 2.
  EXPECT_TRUE(Near(PixelAt(4, 2), {0x20, 0x40, 0xF0}));
  // Half the width lies on each side of the line, so it covers y 1.9 to 2.1: 2.05 is on it and 2.2
  // is not. The point at x 6.3 checks that it stops at its end.
  EXPECT_TRUE(Near(PixelAt(2.5f, 2.05f), {0x20, 0x40, 0xF0}));
  EXPECT_TRUE(Near(PixelAt(4, 2.2f), background));
  EXPECT_TRUE(Near(PixelAt(6.3f, 2), background));
  // Cleared particles are no longer drawn.
  burst->Clear();
  // The captured frame still shows the burst, so another one has to be drawn before the pixel can
  // change from red to background.
  clock_->Advance(1.0 / 30);
  host_->Step();
  EXPECT_TRUE(Near(PixelAt(0, -2), background));
}

}  // namespace
}  // namespace sdltest
