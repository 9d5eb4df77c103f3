/*
 * Turns the text points of a path row into spline control points and evaluates positions along
 * them. getPathList is the way in: a first request goes through readPath, which parses the texts,
 * pads the points and fills the maps that later requests answer from. The static evaluators keep
 * no state of their own; InterpDesign stays in authored units and Interp scales its result.
 * getPathDirect builds on both by comparing two positions near the start. Returned pointers refer
 * to map entries, which stay in place while other paths are added.
 */
#include "game/fish/MovePathTools.h"

#include <charconv>
#include <cmath>
#include <string>

#include "config/dict/DictManager.h"
#include "framework/ZvDebug.h"
#include "ui/ScreenInfo.h"

namespace {

bool ParseFloat(std::string_view text, float& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars refuses a leading plus, so it is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up: "1.5a" stops at the letter and is refused. from_chars also
  // accepts "inf" and "nan", which isfinite turns away.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

bool MovePathTools::parseVec3(std::string_view text, engine::Vector3& out) {
  float v[3] = {0, 0, 0};
  int n = 0;
  std::size_t start = 0;
  // The bound includes size() so that a trailing separator yields an empty last part: "1;2;"
  // reaches start 4 with two numbers read, and the empty third part fails.
  while (start <= text.size()) {
    std::size_t sep = text.find(';', start);
    std::string_view part =
        text.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
    if (n < 3) {
      if (!ParseFloat(part, v[n])) return false;
    }
    ++n;
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  if (n < 2) return false;
  out = {v[0], v[1], n > 2 ? v[2] : 0.0f};
  return true;
}

PathPoints MovePathTools::PathControlPointGenerator(const PathPoints& p) {
  const std::size_t n = p.size();
  if (n < 2) return {};
  PathPoints c(n + 2);
  for (std::size_t i = 0; i < n; ++i) c[i + 1] = p[i];
  // Ends closer than 1e-5 count as a closed loop. The padding then takes the neighbours across the
  // seam, so the curve passes the joint without a kink.
  if ((p[0] - p[n - 1]).sqrMagnitude() < 1e-10f) {
    c[0] = p[n - 2];
    c[n + 1] = p[1];
  } else {
    // An open end is reflected: p[0] = (0, 0) and p[1] = (2, 1) give (-2, -1), so the start
    // tangent points straight at p[1].
    c[0] = p[0] + (p[0] - p[1]);
    c[n + 1] = p[n - 1] + (p[n - 1] - p[n - 2]);
  }
  return c;
}

bool MovePathTools::readPath(std::uint32_t pathid) {
  auto row = ZvDict::DictManager::Instance()->getConfigById<ZvDict::tDictPath>(
      ZvDict::tDictPath::ItemDefine::PathID, pathid);
  if (!row) return false;
  const std::string texts[] = {row->Point1(), row->Point2(), row->Point3(),
                               row->Point4(), row->Point5(), row->Point6()};
  PathPoints source;
  for (int i = 0; i < 6; ++i) {
    // Empty columns are skipped, not read as zero, so the remaining points close up in order.
    if (texts[i].empty()) continue;
    engine::Vector3 v;
    if (!parseVec3(texts[i], v)) {
      // A path with a point that does not read cannot be followed as authored; its fish are
      // skipped rather than sent along a different line.
      ZvLib::ZvDebug::Warn("path " + std::to_string(pathid) + ": Point" + std::to_string(i + 1) + " \"" +
                           texts[i] + "\" is not a point x;y or x;y;z; the path is unusable");
      _unusable.insert(pathid);
      return false;
    }
    source.push_back(v);
  }
  PathPoints control = PathControlPointGenerator(source);
  _sourceList[pathid] = std::move(source);
  // A path with too few points is entered in _sourceList alone; getPathList takes that as the sign
  // not to read the row again.
  if (!control.empty()) _pathList[pathid] = std::move(control);
  return true;
}

const PathPoints* MovePathTools::getPathList(std::uint32_t pathid) {
  auto it = _pathList.find(pathid);
  if (it != _pathList.end()) return &it->second;
  if (_sourceList.count(pathid)) return nullptr;  // read before: too few points
  if (_unusable.count(pathid)) return nullptr;    // read before and warned of
  if (!readPath(pathid)) return nullptr;
  it = _pathList.find(pathid);
  return it != _pathList.end() ? &it->second : nullptr;
}

const PathPoints* MovePathTools::getSourcePathList(std::uint32_t pathid) {
  // Called for its side effect of filling _sourceList; an id already known as unusable is not read
  // or warned of again.
  if (!_sourceList.count(pathid)) getPathList(pathid);
  auto it = _sourceList.find(pathid);
  return it != _sourceList.end() ? &it->second : nullptr;
}

float MovePathTools::RatioX() {
  float r = ScreenInfo::Instance()->ratioX();
  return r > 0 ? r : 1.0f;
}

float MovePathTools::RatioY() {
  float r = ScreenInfo::Instance()->ratioY();
  return r > 0 ? r : 1.0f;
}

engine::Vector3 MovePathTools::InterpDesign(const PathPoints& c, float t) {
  if (c.size() < 4) return c.empty() ? engine::Vector3{} : c[c.size() / 2];
  // Each section needs four neighbouring points. Seven control points give m = 4; t = 0.6 gives s
  // = 2.4, so section 2 at u = 0.4, between c[3] and c[4]. At t = 1 the index is held at 3 with u
  // = 1, which lands on c[5], the last source point.
  const int m = static_cast<int>(c.size()) - 3;
  const float s = static_cast<float>(m) * t;
  // Clamped at both ends: a fraction below 0 extends the first section instead of reading
  // before the array.
  int i = static_cast<int>(std::floor(s));
  if (i > m - 1) i = m - 1;
  if (i < 0) i = 0;
  const float u = s - static_cast<float>(i);
  const engine::Vector3 a = c[i], b = c[i + 1], cc = c[i + 2], d = c[i + 3];
  const float u2 = u * u, u3 = u2 * u;
  return ((-1.0f * a + 3.0f * b - 3.0f * cc + d) * u3 + (2.0f * a - 5.0f * b + 4.0f * cc - d) * u2 +
          (-1.0f * a + cc) * u + 2.0f * b) *
         0.5f;
}

engine::Vector3 MovePathTools::Interp(const PathPoints& c, float t) {
  engine::Vector3 p = InterpDesign(c, t);
  return {p.x * RatioX(), p.y * RatioY(), p.z};
}

// Needs at least two points, as the size is not checked here; f is not clamped.
engine::Vector3 MovePathTools::Line(const PathPoints& s, float f) {
  const float rx = RatioX(), ry = RatioY();
  const engine::Vector3 a{s[0].x * rx, s[0].y * ry, s[0].z};
  const engine::Vector3 b{s[1].x * rx, s[1].y * ry, s[1].z};
  return a + (b - a) * f;
}

MovePathTools::MoveDirect MovePathTools::DirectOf(engine::Vector3 d) {
  // Classified from the signs, not from a computed angle: an exactly vertical start must stay
  // vertical whatever rounding the angle would pick up.
  if (d.x > 0) return MoveDirect::FromLeft;
  if (d.x < 0) return MoveDirect::FromRight;
  if (d.y > 0) return MoveDirect::FromDown;
  if (d.y < 0) return MoveDirect::FromUp;
  return MoveDirect::FromLeft;  // no direction at all: angle 0
}

MovePathTools::MoveDirect MovePathTools::getPathDirect(std::uint32_t pathid) {
  auto it = _pathDirect.find(pathid);
  if (it != _pathDirect.end()) return it->second;
  const PathPoints* c = getPathList(pathid);
  if (!c || c->empty()) return MoveDirect::Unkown;
  // Both ratios are positive, so scaling cannot flip a sign and the cached side holds after a
  // screen change.
  MoveDirect dir = DirectOf(Interp(*c, 0.1f) - Interp(*c, 0.0f));
  _pathDirect[pathid] = dir;
  return dir;
}
