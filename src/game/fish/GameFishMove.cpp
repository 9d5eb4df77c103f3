/*
 * Moves a fish along its path by turning the scene clock into a path fraction, then into a
 * position and a facing. init loads the record and path, places the fish and gives it a first
 * facing; onUpdate repeats the step until the fraction leaves its range, then releases the fish.
 * The subclasses supply the position and rotation, either on the path or on a circle around a path
 * point. The scene pointer must be set before init, which already reads the clock. Once release
 * has run, the path state is gone, so callers return at once.
 */
#include "game/fish/GameFishMove.h"

#include <cmath>

#include "config/dict/DictManager.h"
#include "game/fish/FishParts.h"
#include "game/fish/GameFish.h"

namespace fishmath {

// The cross product's length is the sine and the dot product the cosine of the angle; atan2 joins
// them and k scales the axis to sin(half). From (1,0,0) to (0,1,0): cross (0,0,1), s = 1, d = 0,
// half = 45 degrees, giving z = w = 0.7071.
engine::Quaternion FromToRotation(engine::Vector3 from, engine::Vector3 to) {
  from = from.normalized();
  to = to.normalized();
  // Axis and angle from the cross and dot products, in double: exact for every angle, so a
  // heading a hair off the x axis keeps its hair.
  const double cx = static_cast<double>(from.y) * to.z - static_cast<double>(from.z) * to.y;
  const double cy = static_cast<double>(from.z) * to.x - static_cast<double>(from.x) * to.z;
  const double cz = static_cast<double>(from.x) * to.y - static_cast<double>(from.y) * to.x;
  const double d = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y +
                   static_cast<double>(from.z) * to.z;
  const double s = std::sqrt(cx * cx + cy * cy + cz * cz);
  // Parallel vectors have no cross product to serve as axis, and k would divide by zero.
  if (s == 0.0) {
    if (d > 0) return engine::Quaternion::identity();
    // Opposite: any half turn does; about y unless the vectors lie on y.
    engine::Vector3 axis = std::fabs(from.y) > 0.99f ? engine::Vector3{0, 0, 1} : engine::Vector3{0, 1, 0};
    return engine::Quaternion::AngleAxis(180.0f, axis);
  }
  const double half = std::atan2(s, d) / 2;
  const double k = std::sin(half) / s;
  return {static_cast<float>(cx * k), static_cast<float>(cy * k), static_cast<float>(cz * k),
          static_cast<float>(std::cos(half))};
}

// q and -q are the same rotation, hence the absolute value. The threshold accepts differences up
// to about 0.16 degrees.
bool SameRotation(const engine::Quaternion& a, const engine::Quaternion& b) {
  return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.999999f;
}

}  // namespace fishmath

GameFish* GameFishMove::fishObj() { return GetComponent<GameFish>(); }

// Leaves _finish alone: init sets it to false and release to true after this call.
void GameFishMove::Clear() {
  _data.reset();
  _pathSourceList = nullptr;
  _pathList = nullptr;
  _runtime = 0;
  _preRatationtime = 0;
  _duration = 0;
  _curPercent = 0;
  _pathId = 0;
  _fresh = false;
}

void GameFishMove::release() {
  Clear();
  _finish = true;
  if (GameFish* fish = fishObj()) fish->Release();
}

// Normally (R - delay) / duration + start: with delay 10, duration 20, start 0.25 and R = 15 this
// is 5 / 20 + 0.25 = 0.5. Near the end it adds to _curPercent instead, so the caller must store
// each result or that step is lost.
float GameFishMove::getMovePercent() {
  const float R = scene ? scene->runTime() : 0.0f;
  // Read before _runtime is overwritten; the near-end step is the difference between the two.
  const float prev = _runtime;
  const bool fresh = _fresh;
  // The call made by init uses the flag up, so later near-end frames take the incremental branch.
  _fresh = false;
  const float delay = _data ? _data->delay : 0.0f;
  const float start = _data ? _data->startPercent : 0.0f;
  _runtime = std::max(R - delay, 0.0f);
  if (delay + _duration < R) return 1.0f;
  if (scene && scene->nearEndtime()) {
    if (fresh) {
      // Built during the last seconds: start where the clients that were there when the near
      // end began show the fish, not from the start of the path.
      const float nearStart = std::max(scene->totolTime() - ZvData::SceneInfo::s_nearSceneEndTime, delay);
      const float atNearStart = _duration > 0 ? (nearStart - delay) / _duration + start : start;
      return atNearStart + (R - nearStart) * _speedup;
    }
    return _curPercent + (_runtime - prev) * _speedup;
  }
  if (_duration <= 0) return 1.0f;
  return (R - delay) / _duration + start;
}

// A two-point path is a straight line taken from the source points; longer ones need the prepared
// list.
bool GameFishMove::PathPoint(float f, engine::Vector3& out) const {
  if (!_pathSourceList || _pathSourceList->size() < 2) return false;
  if (_pathSourceList->size() == 2) {
    out = MovePathTools::Line(*_pathSourceList, f);
    return true;
  }
  if (!_pathList) return false;
  out = MovePathTools::Interp(*_pathList, f);
  return true;
}

void GameFishMove::setRotation() { setRotation(transform()->position() - prePos); }

void GameFishMove::init(const ZvData::DataFishPtr& data) {
  if (!data) return;
  Clear();
  _pathId = data->pathid;
  _finish = false;
  _data = data;
  _duration = data->duration;
  MovePathTools* tools = MovePathTools::Instance();
  _pathList = tools->getPathList(_pathId);
  _pathSourceList = tools->getSourcePathList(_pathId);
  InitData(*data);
  _fresh = true;
  // Needs _data, _duration and the path set above; InitData comes earlier because a circling fish
  // needs its radius and angle to be placed.
  _curPercent = getMovePercent();
  // On false the fish has already been released, so nothing more may be done with it.
  if (!setPosition(_curPercent)) return;
  const engine::Vector3 here = transform()->position();
  // Looks 0.1 ahead in the first half and 0.1 back in the second, so the sample stays on the path:
  // at 0.3 it uses 0.4, at 0.8 it uses 0.7.
  engine::Vector3 facing = _curPercent < 0.5f ? GetPosition(_curPercent + 0.1f, 0.1f) - here
                                              : here - GetPosition(_curPercent - 0.1f, -0.1f);
  setRotation(facing);
}

void GameFishMove::onUpdate() {
  if (_finish) {
    release();
    return;
  }
  const float p = getMovePercent();
  if (p >= 1.0f || p < 0.0f) {
    _finish = true;
    release();
    return;
  }
  if (p == _curPercent) return;
  // A smaller fraction keeps the farthest one reached, yet the step still runs, as a circling
  // position also depends on _runtime.
  if (p > _curPercent) _curPercent = p;
  // Renewed on every moving step, so a turn follows the latest step only, not the whole way since
  // the last turn.
  prePos = transform()->position();
  if (!setPosition(_curPercent)) return;
  if (_runtime - _preRatationtime >= kRotationInterval) {
    setRotation();
    _preRatationtime = _runtime;
  }
}

// ---- along the path ----

void GameFishMoveAlong::InitData(const ZvData::DataFish& data) {
  _dir = MovePathTools::Instance()->getPathDirect(data.pathid);
  _fishText = GetComponent<FishText>();
}

engine::Vector3 GameFishMoveAlong::GetPosition(float percent, float) {
  engine::Vector3 p;
  return PathPoint(percent, p) ? p : engine::Vector3{};
}

bool GameFishMoveAlong::setPosition(float percent) {
  engine::Vector3 p;
  if (!PathPoint(percent, p)) {
    release();
    return false;
  }
  transform()->SetPosition(p);
  return true;
}

void GameFishMoveAlong::setRotation(engine::Vector3 direction) {
  // No displacement keeps the facing (a clock that stood still or went back).
  if (direction.sqrMagnitude() < 1e-12f) return;
  engine::Quaternion q = fishmath::FromToRotation({1, 0, 0}, direction);
  // A fish heading exactly left turns in the screen's plane, not over its back.
  if (fishmath::SameRotation(q, engine::Quaternion::AngleAxis(180.0f, {0, 1, 0})))
    q = engine::Quaternion::AngleAxis(180.0f, {0, 0, 1});
  // The extra turn is applied in the fish's own frame. A half turn about x keeps its x axis on the
  // heading; with useText the two half turns equal one about z, which points that axis backwards.
  if (_dir == MovePathTools::MoveDirect::FromRight) {
    const bool useText = _fishText && _fishText->useText;
    q = q * (useText ? engine::Quaternion::Euler(180, 180, 0) : engine::Quaternion::Euler(180, 0, 0));
  }
  transform()->SetLocalRotation(q);
}

// ---- circling ----

void GameFishMoveCircle::InitData(const ZvData::DataFish& data) {
  auto rows = ZvDict::DictManager::Instance()->getConfigsById<ZvDict::tDictFormation>(
      ZvDict::tDictFormation::ItemDefine::FormationID, data.formationId);
  // The formation's rows are searched for the one whose index matches this fish's index in its
  // record.
  for (const auto& row : rows) {
    if (!row || static_cast<std::uint32_t>(row->FormationIndex()) != data.index) continue;
    _radius = row->Radius();
    _r_velocity = row->R_Velocity();
    _angular = row->Angle();
    _a_velocity = row->A_Velocity();
    break;
  }
}

// Angle 0 lies left of the centre and 90 above it. With radius 2 growing 0.5 a second and angle 0
// growing 45 a second, t = 2 gives radius 3 at 90 degrees: 3 units above the centre.
engine::Vector3 GameFishMoveCircle::CirclePoint(engine::Vector3 center, float t) const {
  constexpr float kDeg = 3.14159265358979f / 180.0f;
  const float angle = (_angular + _a_velocity * t) * kDeg;
  const float radius = _radius + _r_velocity * t;
  return {center.x - radius * std::cos(angle), center.y + radius * std::sin(angle), 0.0f};
}

engine::Vector3 GameFishMoveCircle::GetPosition(float percent, float time) {
  engine::Vector3 c;
  if (!PathPoint(percent, c)) return {};
  return CirclePoint(c, _runtime + time);
}

bool GameFishMoveCircle::setPosition(float percent) {
  engine::Vector3 c;
  if (!PathPoint(percent, c)) {
    release();
    return false;
  }
  _preCenter = _center;
  _center = c;
  prePos = transform()->position();
  transform()->SetPosition(CirclePoint(c, _runtime));
  return true;
}

void GameFishMoveCircle::setRotation(engine::Vector3 direction) {
  if (direction.sqrMagnitude() < 1e-12f) return;
  // Starting from the nearer side of the x axis keeps the tilt within 90 degrees, so a leftward
  // fish is not turned over.
  const engine::Vector3 base = direction.x < 0 ? engine::Vector3{-1, 0, 0} : engine::Vector3{1, 0, 0};
  transform()->SetLocalRotation(fishmath::FromToRotation(base, direction));
  // Without angular speed, a centre moving left adds a half turn: for a heading exactly left the
  // rotation above is identity, and this points the x axis left.
  if (_a_velocity == 0 && _center.x - _preCenter.x < 0) {
    engine::Vector3 e = transform()->localEulerAngles();
    e.z -= 180.0f;
    transform()->SetLocalEulerAngles(e);
  }
}
