/*
 * Keeps ScreenInfo's full-screen sizes in step with the screen's pixel size. Waking records that
 * size and computes from it; each Update compares the current size with the recorded one and
 * recomputes only on a difference. The new sizes are stored before the event goes out, so its
 * listeners read the new values.
 */
#include "ui/CameraScale.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "framework/EventSystem.h"
#include "framework/Events.h"
#include "ui/ScreenInfo.h"

void CameraScale::onAwake() {
  ZvBehaviour::onAwake();
  RecordScreen();
  _standardScaler = 1280.0f / 720.0f;
  _curScaler = ScreenInfo::Instance()->curScaler();
  _camera.Reset(GetComponent<engine::Camera>());
  ComputeSizes();
}

void CameraScale::Update() {
  if (static_cast<float>(engine::Screen::width()) == _screenWidth &&
      static_cast<float>(engine::Screen::height()) == _screenHeight)
    return;
  RecordScreen();
  ComputeSizes();
  ZvLib::EventSystem::SendEvent(Event_UI::NotifySizeChange);
}

void CameraScale::RecordScreen() {
  _screenWidth = static_cast<float>(engine::Screen::width());
  _screenHeight = static_cast<float>(engine::Screen::height());
}

void CameraScale::ComputeSizes() {
  // Every step in single precision: 2400 x 1080 must give 1601, not 1600.
  ScreenInfo* info = ScreenInfo::Instance();
  const float r = _screenWidth / _screenHeight;
  _curScaler = r;
  const float standard = 1280.0f / 720.0f;
  if (r >= standard) {
    const float w = r * 720.0f;
    info->setFullWidth(static_cast<std::int32_t>(std::ceil(w)));
    info->setFullHeight(720);
  } else {
    // A screen narrower than 16:9 keeps the design width and grows in height: 1280 x 1024 gives r
    // = 1.25, so 1280 / 1.25 = 1024.
    const float h = 1280.0f / r;
    info->setFullWidth(1280);
    info->setFullHeight(static_cast<std::int32_t>(std::ceil(h)));
  }
  const float ws = r * 10.0f;
  info->setFullWidthS(ws);
  info->setFullHeightS(10.0f);
}

void CameraScale::SetLetterboxViewport() {
  engine::Camera* cam = _camera.get();
  if (!cam) return;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // Cross-multiplied form of w / h > 1280 / 720. For 2400 x 1080, vw = 1382400 / 1728000 = 0.8,
  // leaving a margin of 0.1 on each side.
  if (h * 1280.0f < w * 720.0f) {
    const float vw = (h * 1280.0f) / (w * 720.0f);
    cam->SetRect({(1.0f - vw) / 2.0f, 0.0f, vw, 1.0f});
  } else {
    const float vh = (w * 720.0f) / (h * 1280.0f);
    cam->SetRect({0.0f, (1.0f - vh) / 2.0f, 1.0f, vh});
  }
}
