// Fish paths: a path row of the path table becomes the control points of a Catmull-Rom spline
// (ends padded by reflection, or wrapped round for a closed loop), kept for the life of the
// process; positions are evaluated at a fraction of the path (0 start, 1 end) on the running
// screen, and the side of the screen a path enters from is told from its first tenth.
// Points are authored on the 17.778 x 10 design world; x and y are scaled by the screen ratios
// at every evaluation, z is carried along. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Vector.h"
#include "framework/Singleton.h"

using PathPoints = std::vector<engine::Vector3>;

class MovePathTools : public ZvLib::Singleton<MovePathTools> {
 public:
  enum class MoveDirect : std::int32_t { Unkown = 0, FromLeft = 1, FromRight = 2, FromUp = 3, FromDown = 4 };

  // The control points of a path, read and cached on first use; null when the row is missing,
  // has fewer than two points or a point that does not read (the path is then unusable).
  const PathPoints* getPathList(std::uint32_t pathid);
  // The source points as read (possibly fewer than two); null when the row is missing or
  // does not read.
  const PathPoints* getSourcePathList(std::uint32_t pathid);
  // The entry side, cached once computed; Unkown (not cached) without control points.
  MoveDirect getPathDirect(std::uint32_t pathid);

  // The position at fraction t of the spline of a control-point array, scaled to the screen.
  // t outside [0, 1] extends the first or last section.
  static engine::Vector3 Interp(const PathPoints& points, float t);
  // The same before scaling.
  static engine::Vector3 InterpDesign(const PathPoints& points, float t);
  // The scaled straight line p1 + (p2 - p1) f of a two-point path.
  static engine::Vector3 Line(const PathPoints& source, float f);
  // The screen ratios used for scaling (1 while the screen has not been measured).
  static float RatioX();
  static float RatioY();
  // n + 2 control points for n >= 2 source points, else empty.
  static PathPoints PathControlPointGenerator(const PathPoints& points);
  // "x;y" or "x;y;z" with "." as the decimal point; false for anything else.
  static bool parseVec3(std::string_view text, engine::Vector3& out);
  // The entry side of a start direction: by the sign of x, exact verticals by the sign of y.
  static MoveDirect DirectOf(engine::Vector3 d);

 private:
  friend class ZvLib::Singleton<MovePathTools>;
  MovePathTools() = default;
  // Reads the row; false when it is missing or a point does not read (nothing is stored but
  // the id of a path that does not read, which is not read again).
  bool readPath(std::uint32_t pathid);

  std::unordered_map<std::uint32_t, PathPoints> _pathList;
  std::unordered_map<std::uint32_t, PathPoints> _sourceList;
  std::unordered_map<std::uint32_t, MoveDirect> _pathDirect;
  std::unordered_set<std::uint32_t> _unusable;
};
