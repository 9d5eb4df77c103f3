// Asynchronous scene loading and unloading.
//
// A scene file is a template of the resources ("Scenes/Hall" -> assets/Scenes/Hall.tpl.json):
// its root node stands for the scene and each child of the root becomes one root object of
// the loaded scene (built like a template copy, with its creation callbacks). The scene is
// named by its resource path.
//
// A load runs over several frames, advanced in the Update phase:
//   1st frame: the file is read and parsed (progress 0.5)
//   2nd frame: the scene is ready (progress 0.9) and waits while allowSceneActivation is off
//   3rd frame or later: the scene is made and its objects built (progress 1, isDone)
// Additive loads keep the loaded scenes and the active scene; a single load makes the new
// scene active and unloads every other scene (objects kept with DontDestroyOnLoad stay). An
// unload takes effect in the next frame's Update phase; from the moment it is asked the scene is
// no longer drawn nor hit (Scene::isUnloading), so that a change which loads its new scene and
// then asks the old ones to go, in the same frame, never draws the two together. Both work on
// the current host; its pending operations end with it. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Template;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  // Whether the operation failed (then isDone is set too); error() tells why.
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  // A load waits at progress 0.9 while this is off.
  bool allowSceneActivation = true;
  // The scene it loaded (null until done, or after a failure).
  Scene* scene() const;

 private:
  friend class SceneLoader;
  friend class SceneLoaderDriver;
  enum class Kind { Load, Unload };
  Kind kind_ = Kind::Load;
  LoadSceneMode mode_ = LoadSceneMode::Additive;
  std::string path_;
  int handle_ = 0;  // the scene to unload, or the one loaded
  int stage_ = 0;
  std::vector<std::shared_ptr<const Template>> roots_;  // one template per root object
  std::string text_;                                    // a description given as text
  bool fromText_ = false;
  bool done_ = false, failed_ = false;
  float progress_ = 0;
  std::string error_;
};

class SceneLoader {
 public:
  // Starts loading the scene file at a resource path. Null (with an error line) when there
  // is no such file; a file that does not parse, or a scene of that name already loaded,
  // ends the operation as failed.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view path,
                                                        LoadSceneMode mode = LoadSceneMode::Additive);
  // The same for a scene description given as text (a scene held in an asset bundle).
  static std::shared_ptr<AsyncOperation> LoadSceneFromTextAsync(std::string name, std::string text,
                                                                LoadSceneMode mode = LoadSceneMode::Additive);
  // Starts unloading a loaded scene; null when it is not loaded. The last ordinary scene
  // cannot be unloaded: that operation fails.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  // Whether a scene file exists at the resource path.
  static bool Exists(std::string_view path);
};

}  // namespace engine
