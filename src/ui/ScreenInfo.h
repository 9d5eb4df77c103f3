// The running screen measured in the design's units. Until the UI camera's CameraScale first
// runs it holds the screen's pixel size; from then on the full UI size in design units (one
// side at the 1280 x 720 design size, the other grown to fill the screen), the size in world
// units, the ratios of that to the design world size (17.778 x 10), and the largest 16:9
// "collision" area inside the screen. Main thread only.
#pragma once

#include <cstdint>

#include "framework/Singleton.h"

class ScreenInfo : public ZvLib::Singleton<ScreenInfo> {
 public:
  static constexpr std::int32_t DEF_WIDTH = 1280;
  static constexpr std::int32_t DEF_HIGTH = 720;
  static constexpr float DEF_WIDTH_S = 17.778f;
  static constexpr float DEF_HIGTH_S = 10.0f;

  // Screen width over height in pixels, now.
  float curScaler();

  std::int32_t fullWidth() const { return _fullWidth; }
  void setFullWidth(std::int32_t v) { _fullWidth = v; }
  std::int32_t fullHeight() const { return _fullHeight; }
  void setFullHeight(std::int32_t v) { _fullHeight = v; }
  float fullWidthS() const { return _fullWidthS; }
  // Also sets ratioX.
  void setFullWidthS(float v);
  float fullHeightS() const { return _fullHeightS; }
  // Also sets ratioY.
  void setFullHeightS(float v);
  float ratioX() const { return _ratioX; }
  float ratioY() const { return _ratioY; }

  float collisionScale = static_cast<float>(DEF_WIDTH) / static_cast<float>(DEF_HIGTH);
  // The largest area of aspect collisionScale inside the full size.
  float collisionWidth();
  float collisionHeight();
  float collisionWidthS();
  float collisionHeightS();

  // Rounds to 3 decimals, halves to even (the ratios).
  static float Round3(float v);

 protected:
  void Init() override;

 private:
  friend class ZvLib::Singleton<ScreenInfo>;
  ScreenInfo() = default;
  bool wideScreen() { return collisionScale <= curScaler(); }

  float _curScaler = 0;
  std::int32_t _fullWidth = 0;
  std::int32_t _fullHeight = 0;
  float _fullWidthS = 0;
  float _fullHeightS = 0;
  float _ratioX = 0;
  float _ratioY = 0;
};
