// The game's background picture, changed with a transition whenever a new scene starts. The
// pictures come from the template, picture 1 first; a scene names its picture "bkg{n}".
#pragma once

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
  engine::Ref<engine::SpriteRenderer> _bgImage;
  int shown_ = 0;
};
