// A scene's controller as the main controller and the toolkit see it.
#pragma once

#include "engine/core/Transform.h"
#include "framework/IWindowManager.h"
#include "framework/SceneId.h"

class IController {
 public:
  virtual ~IController() = default;
  // The scene that follows this one.
  virtual ZvLib::SCENE nextScene() = 0;
  // Where flying coins go in this scene (may be null).
  virtual engine::Transform* CoinTrans() = 0;
  // The window manager at "Windows/WindowMgr" under the controller, or null.
  virtual IWindowManager* windowMgr() = 0;
};
