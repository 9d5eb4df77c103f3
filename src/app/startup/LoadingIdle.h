// The loading scene, which bridges a room change asked from inside a game (it enters the new
// room once the held room and scene answers are both in), and the idle scene, an empty scene
// on which login and connection errors are shown.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "framework/ControllerBase.h"

namespace ZvLib {

class LoadingController : public ControllerBase<LoadingController> {
 public:
  static constexpr const char* kName = "LoadingController";
  // Background pictures: "bkgN" shows entry N - 1.
  std::vector<engine::SpritePtr> picList;
  bool isInit() const { return isInit_; }
  // The picture number of a background name ("bkg3" -> 3), or 0 when it names none.
  static int PictureNumber(std::string backPic);

 protected:
  void onStart() override;

 private:
  bool isInit_ = false;
};

class IdleController : public ControllerBase<IdleController> {
 public:
  static constexpr const char* kName = "IdleController";
};

class IdlePanel : public ZvBehaviour {
 public:
  static constexpr const char* kName = "IdlePanel";
};

}  // namespace ZvLib
