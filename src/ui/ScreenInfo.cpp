/*
 * Derives the size ratios and the largest 16:9 area from the stored full sizes.
 */
#include "ui/ScreenInfo.h"

#include <cfenv>
#include <cmath>

#include "engine/render/Screen.h"

void ScreenInfo::Init() {
  _fullWidth = engine::Screen::width();
  _fullHeight = engine::Screen::height();
  collisionScale = static_cast<float>(DEF_WIDTH) / static_cast<float>(DEF_HIGTH);
}

float ScreenInfo::curScaler() {
  // Cast before dividing, as an integer division would drop the fraction.
  _curScaler = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  return _curScaler;
}

float ScreenInfo::Round3(float v) {
  // nearbyint follows the current rounding mode, which is to nearest with ties to even.
  double scaled = static_cast<double>(v) * 1000.0;
  // For example 22.222 / 17.778 = 1.24997 becomes 1.25.
  return static_cast<float>(std::nearbyint(scaled) / 1000.0);
}

void ScreenInfo::setFullWidthS(float v) {
  _fullWidthS = v;
  _ratioX = Round3(v / DEF_WIDTH_S);
}

void ScreenInfo::setFullHeightS(float v) {
  _fullHeightS = v;
  _ratioY = Round3(v / DEF_HIGTH_S);
}

float ScreenInfo::collisionWidth() {
  // A wide screen is limited by its height: 1600 x 720 gives 1280 x 720. A narrower one is limited
  // by its width: 1280 x 960 gives 1280 x 720 too. wideScreen() reads the live pixel size, so the
  // stored sizes must be kept in step with it.
  return wideScreen() ? collisionScale * static_cast<float>(_fullHeight) : static_cast<float>(_fullWidth);
}

float ScreenInfo::collisionHeight() {
  return wideScreen() ? static_cast<float>(_fullHeight) : static_cast<float>(_fullWidth) / collisionScale;
}

float ScreenInfo::collisionWidthS() { return wideScreen() ? _fullHeightS * collisionScale : _fullWidthS; }

float ScreenInfo::collisionHeightS() { return wideScreen() ? _fullHeightS : _fullWidthS / collisionScale; }
