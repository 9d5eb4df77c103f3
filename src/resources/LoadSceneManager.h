// Scene changes by scene identifier: the new scene is loaded additively and asynchronously,
// then every other loaded scene is unloaded (objects kept across loads stay), the current
// scene is recorded and the one-shot completion callback runs. The unloads are asked in the
// frame the new scene is made, before it is drawn, and a scene leaves the screen as its unload
// is asked: no frame draws the old scene and the new one together, although the old one's
// objects live into the next frame.
//
// The callback is taken out and cleared before it runs, so a callback that sets the next one
// keeps it. One change at a time: a change asked while another is loading is refused.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Routine.h"
#include "framework/ComponentManagerBase.h"
#include "framework/SceneId.h"

namespace ZvLib {

class AssetBundleItem;

using LoadSceneFinish = std::function<void()>;

class ISceneManager : public IManager {
 public:
  virtual SCENE curScene() const = 0;
  virtual bool changeScene(SCENE next) = 0;
  virtual const LoadSceneFinish& FinishCallBack() const = 0;
  virtual void setFinishCallBack(LoadSceneFinish callback) = 0;
};

class LoadSceneManager : public ComponentManagerBase<LoadSceneManager, ISceneManager> {
 public:
  static constexpr const char* kName = "LoadSceneManager";

  LoadSceneManager();

  SCENE curScene() const override { return _curScene; }
  bool changeScene(SCENE next) override;
  const LoadSceneFinish& FinishCallBack() const override { return _finishCallBack; }
  void setFinishCallBack(LoadSceneFinish callback) override { _finishCallBack = std::move(callback); }

  // The scene path of an identifier ("" for NONE and unknown values).
  static std::string ScenePath(SCENE scene);
  // The member's name ("HALL"), for the log.
  static const char* SceneName(SCENE scene);
  SCENE loadingScene() const { return _loadScene; }

 private:
  void onLoadScene(const std::string& value);
  engine::Routine loadProc(std::string value);
  engine::Routine assetBundleLoadProc(std::string bundleName);
  void Complete();

  std::map<SCENE, std::string> _scenetList;
  LoadSceneFinish _finishCallBack;
  SCENE _loadScene = SCENE::NONE;
  SCENE _curScene = SCENE::START;
};

}  // namespace ZvLib
