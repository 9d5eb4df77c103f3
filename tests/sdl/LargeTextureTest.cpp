// Large textured triangles on the software renderer: a full-screen picture cut from a large
// atlas overflowed the renderer's triangle blitter (noise, then a crash). The triangles are cut
// smaller first; the cut keeps the picture, and the window shows the picture's own pixels.
#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XvfbDisplay.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlGeometry.h"
#include "engine/core/Host.h"
#include "engine/io/Picture.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiRegistration.h"

namespace sdltest {
namespace {

using namespace engine;

double Area(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  return std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                  (c.position.x - a.position.x) * (b.position.y - a.position.y)) /
         2;
}

TEST(LargeTriangles, AreCutSmallWithTheirTextureMappingKept) {
  // A full-screen quad whose texture coordinates and colours run across it.
  const SDL_Vertex quad[4] = {{{0, 0}, {255, 0, 0, 255}, {0.f, 0.f}},
                              {{1280, 0}, {0, 255, 0, 255}, {0.625f, 0.f}},
                              {{1280, 720}, {0, 0, 255, 255}, {0.625f, 0.625f}},
                              {{0, 720}, {255, 0, 0, 255}, {0.f, 0.625f}}};
  const int indices[6] = {0, 1, 2, 2, 3, 0};
  const double maxArea = sdlgeometry::MaxTriangleArea(2048, 1152);
  std::vector<SDL_Vertex> v;
  std::vector<int> i;
  ASSERT_TRUE(sdlgeometry::SplitLargeTriangles(quad, 4, indices, 6, maxArea, v, i));
  ASSERT_EQ(i.size() % 3, 0u);
  double total = 0;
  for (std::size_t k = 0; k < i.size(); k += 3) {
    const double a = Area(v[i[k]], v[i[k + 1]], v[i[k + 2]]);
    EXPECT_LE(a, maxArea);
    total += a;
  }
  EXPECT_NEAR(total, 1280.0 * 720.0, 1.0);
  // Texture coordinates stay the quad's linear mapping of the position.
  for (const SDL_Vertex& p : v) {
    EXPECT_NEAR(p.tex_coord.x, 0.625f * p.position.x / 1280.f, 1e-4f);
    EXPECT_NEAR(p.tex_coord.y, 0.625f * p.position.y / 720.f, 1e-4f);
  }

  // Small triangles, and an untextured size, are left as they are.
  const SDL_Vertex small[3] = {{{0, 0}, {}, {0, 0}}, {{40, 0}, {}, {1, 0}}, {{0, 40}, {}, {0, 1}}};
  EXPECT_FALSE(sdlgeometry::SplitLargeTriangles(small, 3, nullptr, 3, maxArea, v, i));
  EXPECT_TRUE(v.empty() && i.empty());
}

// The hall's background fills the screen from its 2048-pixel atlas.
constexpr const char* kBackground = R"({"format": "template/1", "root": {
  "name": "Panel", "layer": "UI",
  "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
  "children": [
    {"name": "bg", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "sprite": {"atlas": "Atlas/Hall/Hall", "name": "hall_bg"},
                     "raycastTarget": false}]}]}})";

TEST(LargeTriangles, AFullScreenAtlasPictureDrawsItsOwnPixels) {
  if (XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
  RegisterUiComponents();
  RegisterRenderComponents();
  SdlOptions options;
  options.softwareRenderer = true;
  std::string why;
  auto window = SdlBackend::Open(options, &why);
  ASSERT_TRUE(window) << why;
  SdlBackend* backend = window.get();
  auto clock = std::make_unique<ManualClock>();
  ManualClock* manual = clock.get();
  auto host = std::make_unique<Host>(std::move(clock), std::move(window));
  backend->SetCaptureFrames(true);
  std::vector<std::string> errors;
  auto tpl = Template::Parse(kBackground, "UIPanel/LargeTexture", &errors);
  ASSERT_TRUE(tpl && Instantiate(*tpl, nullptr, &errors));
  auto sprite = Resources::FindAtlasSprite("Atlas/Hall/Hall", "hall_bg");
  ASSERT_TRUE(sprite && sprite->texture && sprite->texture->picture);
  for (int f = 0; f < 2; ++f) {
    manual->Advance(1.0 / 30);
    host->Step();
  }
  auto frame = backend->lastFrame();
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->width, 1280);
  const Picture& pic = *sprite->texture->picture;
  const int left = static_cast<int>(sprite->rect.xMin());
  const int top = pic.height - static_cast<int>(sprite->rect.yMax());  // rows from the top
  int far = 0, samples = 0;
  // Both triangles of the quad, away from the edges, on a coarse grid.
  for (int y = 20; y < 700; y += 37)
    for (int x = 20; x < 1260; x += 41) {
      const std::uint8_t* got = &frame->rgba[(static_cast<std::size_t>(y) * frame->width + x) * 4];
      const std::uint8_t* want = &pic.rgba[(static_cast<std::size_t>(top + y) * pic.width + left + x) * 4];
      const int d = std::abs(got[0] - want[0]) + std::abs(got[1] - want[1]) + std::abs(got[2] - want[2]);
      ++samples;
      if (d > 60) ++far;
    }
  // Filtering may move a thin bubble edge by a pixel; noise would miss almost everywhere.
  EXPECT_LT(far, samples / 20) << far << " of " << samples << " samples differ from the picture";
  host.reset();
  Screen::Reset();
}

}  // namespace
}  // namespace sdltest
