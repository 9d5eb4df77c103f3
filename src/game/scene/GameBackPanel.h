// The game's background picture, changed with a transition whenever a new scene starts. The
// pictures come from the template, picture 1 first; a scene names its picture "bkg{n}".
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "framework/ZvBehaviour.h"

class IGameBackMgr {
 public:
  virtual ~IGameBackMgr() = default;
  virtual void setBackPic(const std::string& name, bool first) = 0;
};

class GameBackPanel : public ZvLib::ZvBehaviour, public IGameBackMgr {
 public:
  std::vector<engine::SpritePtr> pictures;

  // An empty name does nothing; unless first, the transition plays with the picture shown now;
  // "bkg{n}" shows picture n when the list has it (anything else leaves the picture).
  void setBackPic(const std::string& name, bool first) override;
  // The number "bkg{n}" names, or 0 when the rest is not a plain decimal number.
  static int PictureNumber(const std::string& name);
  int shownPicture() const { return shown_; }

 protected:
  void onAwake() override;

 private:
  void OnNotifySizeChange(std::int32_t, const std::any&);
  void FitScreen();

  engine::Ref<engine::SpriteRenderer> _bgImage;
  engine::Vector3 designScale_ = engine::Vector3::one();
  int shown_ = 0;
};
