// The window backend's drawing of particles, lines and text meshes.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/sdl/SdlDrawer.h"

#include "engine/backend/sdl/SdlGeometry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

SDL_Color ToSdlRgba(Color c) {
  // Clamping comes first because a value outside 0 to 1 would not fit the byte: 1.2 gives 255, and
  // 0.5 rounds to 128.
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Vertex and index lists kept between frames, so drawing a running effect reuses them.
struct Scratch {
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  // Clearing keeps the vectors' capacity, which is what saves the allocations.
  void Clear() {
    verts.clear();
    indices.clear();
  }
  // A quad of four corners in SDL pixels, in order around it.
  void Quad(const SDL_FPoint (&p)[4], const SDL_Color (&c)[4], const SDL_FPoint (&uv)[4]) {
    // Indices are offset by the vertices already present, so many quads share one list: the second
    // quad starts at 4 and adds 4, 5, 6, 6, 7, 4.
    int base = static_cast<int>(verts.size());
    for (int i = 0; i < 4; ++i) verts.push_back({p[i], c[i], uv[i]});
    for (int i : {0, 1, 2, 2, 3, 0}) indices.push_back(base + i);
  }
};

// One instance serves particles and lines alike. Each user clears it before filling and submits it
// before returning, so nothing may rely on its contents between calls or use it from two threads
// at once.
Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

// Picks the drawing method by the renderer's runtime type; a type that matches none of the three
// draws nothing.
void SdlDrawer::DrawWorld(WorldRenderer& renderer, const Camera& camera) {
  if (auto* p = dynamic_cast<ParticleSystem*>(&renderer)) {
    DrawParticles(*p, camera);
  } else if (auto* l = dynamic_cast<LineRenderer*>(&renderer)) {
    DrawLine(*l, camera);
  } else if (auto* t = dynamic_cast<TextMesh*>(&renderer)) {
    DrawTextMesh(*t, camera);
  }
}

void SdlDrawer::DrawParticles(ParticleSystem& particles, const Camera& camera) {
  if (particles.particleCount() == 0) return;
  SDL_Texture* tex = nullptr;
  // Corners run bottom left, top left, top right, bottom right, the same order as the particle
  // corners below; v grows downwards.
  SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  if (const SpritePtr& sprite = particles.sprite; sprite && sprite->texture) {
    tex = TextureOf(sprite->texture);
    // A sprite whose texture is unavailable hides the whole system rather than showing plain
    // squares.
    if (!tex) return;
    float tw = static_cast<float>(std::max(1, sprite->texture->width));
    float th = static_cast<float>(std::max(1, sprite->texture->height));
    float u0 = sprite->rect.xMin() / tw, u1 = sprite->rect.xMax() / tw;
    // The sprite's rectangle is measured from the bottom and v from the top, hence the flip: in a
    // texture 100 high, a rectangle from y 20 to 60 gives vTop 0.4 and vBottom 0.8.
    float vTop = 1 - sprite->rect.yMax() / th, vBottom = 1 - sprite->rect.yMin() / th;
    uv[0] = {u0, vBottom};
    uv[1] = {u0, vTop};
    uv[2] = {u1, vTop};
    uv[3] = {u1, vBottom};
  }
  Scratch& s = TheScratch();
  s.Clear();
  for (const ParticleSystem::Particle& p : particles.particles()) {
    if (!p.alive) continue;
    // Half the size reaches from the centre to each side, so the square lies along the world's x
    // and y axes at the particle's own depth.
    float h = p.size / 2;
    Vector3 corners[4] = {{p.position.x - h, p.position.y - h, p.position.z},
                          {p.position.x - h, p.position.y + h, p.position.z},
                          {p.position.x + h, p.position.y + h, p.position.z},
                          {p.position.x + h, p.position.y - h, p.position.z}};
    SDL_FPoint pts[4];
    for (int i = 0; i < 4; ++i) {
      // Corners are projected one by one, so size on screen follows the camera; ToSdl then flips y
      // for SDL's top-left origin.
      Vector3 screen = camera.WorldToScreenPoint(corners[i]);
      Vector2 q = ToSdl(Vector2{screen.x, screen.y});
      pts[i] = {q.x, q.y};
    }
    SDL_Color c = ToSdlRgba(p.color);
    const SDL_Color colors[4] = {c, c, c, c};
    s.Quad(pts, colors, uv);
  }
  // The live particles go out as one submission, possible because they share one texture.
  if (!s.verts.empty())
    Geometry(tex, s.verts.data(), static_cast<int>(s.verts.size()), s.indices.data(),
                       static_cast<int>(s.indices.size()));
}

void SdlDrawer::DrawLine(LineRenderer& line, const Camera& camera) {
  std::vector<Vector3> points = line.WorldPositions();
  if (points.size() < 2) return;
  // Length along the line, for the width and colour ramps.
  std::vector<float> along(points.size(), 0.f);
  // Distances use x and y only, matching the segment length computed in the drawing loop.
  for (size_t i = 1; i < points.size(); ++i) {
    Vector3 d = points[i] - points[i - 1];
    along[i] = along[i - 1] + std::sqrt(d.x * d.x + d.y * d.y);
  }
  // When the points all coincide in x and y, 1 stands in for the length to avoid dividing zero by
  // zero.
  float total = along.back() > 0 ? along.back() : 1.f;
  // The ramp follows distance, not point number: with distances 0, 5 and 20 and widths from 2 to
  // 4, the middle point gets 2.5.
  auto widthAt = [&](size_t i) {
    return line.startWidth + (line.endWidth - line.startWidth) * (along[i] / total);
  };
  auto colorAt = [&](size_t i) {
    return ToSdlRgba(Color::Lerp(line.startColor, line.endColor, along[i] / total));
  };
  Scratch& s = TheScratch();
  s.Clear();
  const SDL_FPoint uv[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  for (size_t i = 1; i < points.size(); ++i) {
    Vector3 a = points[i - 1], b = points[i];
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // A segment without length has no direction, and dividing by it below would give invalid
    // corners.
    if (len <= 0) continue;
    // The strip's sides, half a width either side of the segment.
    float nx = -dy / len, ny = dx / len;
    float wa = widthAt(i - 1) / 2, wb = widthAt(i) / 2;
    // Goes along one side from a to b and back along the other. For a direction of (3, 4) the
    // normal is (-0.8, 0.6), scaled by each end's own half width so the strip can taper.
    Vector3 corners[4] = {{a.x + nx * wa, a.y + ny * wa, a.z},
                          {b.x + nx * wb, b.y + ny * wb, b.z},
                          {b.x - nx * wb, b.y - ny * wb, b.z},
                          {a.x - nx * wa, a.y - ny * wa, a.z}};
    SDL_FPoint pts[4];
    for (int k = 0; k < 4; ++k) {
      Vector3 screen = camera.WorldToScreenPoint(corners[k]);
      Vector2 q = ToSdl(Vector2{screen.x, screen.y});
      pts[k] = {q.x, q.y};
    }
    // Colours follow the corner order a, b, b, a, so SDL blends from one point's colour to the
    // next along the segment.
    const SDL_Color colors[4] = {colorAt(i - 1), colorAt(i), colorAt(i), colorAt(i - 1)};
    s.Quad(pts, colors, uv);
  }
  // Without a texture the vertex colours alone fill the strip, so the zero texture coordinates
  // have no effect.
  if (!s.verts.empty())
    Geometry(nullptr, s.verts.data(), static_cast<int>(s.verts.size()), s.indices.data(),
                       static_cast<int>(s.indices.size()));
}

void SdlDrawer::DrawTextMesh(TextMesh& text, const Camera& camera) {
  const ui::TextLayout& layout = text.layout();
  std::shared_ptr<ui::Font> font = text.activeFont();
  if (!font || layout.vertices.empty()) return;
  // The layout's own quads are passed unchanged, and the callback places their points in the world
  // through the text mesh. The white tint leaves the glyph colours as they are, since it is
  // multiplied in.
  DrawGlyphs(
      layout, layout.vertices, font->name(), text.text(),
      [&text](Vector3 p) { return text.LayoutToWorld(p); }, &camera, Color::white());
}

}  // namespace engine
