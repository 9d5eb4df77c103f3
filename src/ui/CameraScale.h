// On the UI camera: works out ScreenInfo's sizes when created and again in every frame in
// which the screen's pixel size changed, then raises Event_UI NotifySizeChange (29) so that
// full-screen panels and ScaleViews resize.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "framework/ZvBehaviour.h"

class CameraScale : public ZvLib::ZvBehaviour {
 public:
  // Letterboxes the camera to 16:9: on a wider screen a centred viewport of the design
  // width, else of the design height. Nothing calls it.
  void SetLetterboxViewport();

 protected:
  void onAwake() override;
  void Update() override;

 private:
  void RecordScreen();
  void ComputeSizes();

  float _screenWidth = 0;
  float _screenHeight = 0;
  float _standardScaler = 1280.0f / 720.0f;
  float _curScaler = 0;
  engine::Ref<engine::Camera> _camera;
};
