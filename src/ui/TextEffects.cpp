/*
 * Changes the vertices of a graphic's mesh to space out letters or colour them along an axis. Each
 * effect reads the mesh as a triangle stream; TextSpace and Gradient_V2 write vertices back in
 * place, while Gradient rebuilds the mesh. A disabled effect leaves the mesh untouched.
 */
#include "ui/TextEffects.h"

#include <algorithm>

using engine::Color;
using engine::ui::Color32;
using engine::ui::UIVertex;
using engine::ui::VertexHelper;

void TextSpace::ModifyMesh(VertexHelper& vh) {
  if (!enabled() || vh.currentVertCount() == 0) return;
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  // A quad takes 6 stream vertices and the first character does not move, so up to 6 there is
  // nothing to do.
  if (stream.size() < 7) return;
  // Stream vertices 0 1 2 | 2 3 0 of a quad: positions 0..2 hold the quad's first three
  // vertices and position 4 its fourth.
  for (size_t i = 6; i < stream.size(); ++i) {
    // Relies on one quad of 4 mesh vertices per character. Stream vertex 13 gives n = 2 and within
    // = 1: it moves by twice the spacing and is written to mesh vertex 9.
    const size_t n = i / 6;
    stream[i].position.x += _textSpacing * static_cast<float>(n);
    const size_t within = i % 6;
    const int quadBase = static_cast<int>(n * 4);
    // Positions 3 and 5 repeat vertices 2 and 0, so they are skipped and each vertex is written
    // once.
    if (within <= 2) vh.SetUIVertex(stream[i], quadBase + static_cast<int>(within));
    else if (within == 4) vh.SetUIVertex(stream[i], quadBase + 3);
  }
}

namespace {
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
  float v = a + (static_cast<float>(b) - a) * t;
  // Adding 0.5 rounds to nearest instead of cutting off: halfway from 0 to 255 is 127.5 and gives
  // 128.
  return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.f, 255.f));
}
}  // namespace

void Gradient::ModifyMesh(VertexHelper& vh) {
  if (!enabled()) return;
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  if (stream.empty()) return;
  float bottom = stream[0].position.y, top = stream[0].position.y;
  for (size_t i = 1; i < stream.size(); ++i) {
    float y = stream[i].position.y;
    // Both limits start at the first vertex, so one value cannot pass both and the else is enough.
    if (y > top) top = y;
    else if (y < bottom) bottom = y;
  }
  const float height = top - bottom;
  for (UIVertex& v : stream) {
    // A flat mesh has no span to mix over: it takes the bottom colour.
    float t = height > 0 ? (v.position.y - bottom) / height : 0;
    v.color = {Mix(bottomColor.r, topColor.r, t), Mix(bottomColor.g, topColor.g, t), Mix(bottomColor.b, topColor.b, t),
               Mix(bottomColor.a, topColor.a, t)};
  }
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}

Color ColorGradient::Evaluate(float t) const {
  if (colorKeys.empty()) return Color{1, 1, 1, 1};
  std::vector<Key> keys = colorKeys;
  // Keys may be given in any order, so a copy is sorted; keys with equal times keep their given
  // order.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  if (t <= keys.front().time) return keys.front().color;
  if (t >= keys.back().time) return keys.back().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      // With keys at 0.2 and 0.6, t = 0.3 gives a quarter of the way to the later key.
      const float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
      return Color::Lerp(keys[i - 1].color, keys[i].color, f);
    }
  }
  // Reached when the comparisons above all fail, as they do for a NaN.
  return keys.back().color;
}

void Gradient_V2::ModifyMesh(VertexHelper& vh) {
  if (!enabled() || vh.currentVertCount() == 0) return;
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  const bool horizontal = _gradientType == Typeg::Horizontal;
  auto coord = [horizontal](const UIVertex& v) { return horizontal ? v.position.x : v.position.y; };
  float low = 0, high = 0;
  if (!stream.empty()) {
    low = high = coord(stream[0]);
    for (const UIVertex& v : stream) {
      low = std::min(low, coord(v));
      high = std::max(high, coord(v));
    }
  }
  const float span = high - low;
  for (int i = 0; i < vh.currentVertCount(); ++i) {
    UIVertex v;
    vh.PopulateUIVertex(v, i);
    // A positive offset moves the colours towards the high end: with 0.25, the middle vertex takes
    // the colour at 0.25. Values pushed outside the keys get the nearest key's colour from
    // Evaluate.
    const float t = (span > 0 ? (coord(v) - low) / span : 0) - _offset;
    const Color g = _effectGradient.Evaluate(t);
    const Color c = v.color.ToColor();
    // Override replaces the vertex colour completely, alpha included.
    Color out = g;
    if (_blendMode == Blend::Add) out = Color{c.r + g.r, c.g + g.g, c.b + g.b, c.a + g.a};
    else if (_blendMode == Blend::Multiply) out = Color{c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a};
    v.color = Color32::FromColor(out);
    vh.SetUIVertex(v, i);
  }
}
