// Scenes: each owns its root objects. SceneManager keeps the loaded scenes, the active one
// (where new root objects go) and the persistent scene of objects kept across unloads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  // An unload was asked (SceneLoader::UnloadSceneAsync) and has not yet taken effect. Its
  // objects live and update until then, but it has left the screen: it is neither drawn nor
  // hit by taps, so that the scene that replaces it is drawn alone from its first frame.
  bool isUnloading() const { return unloading_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  std::vector<SceneObject*> GetRootGameObjects() const;

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Host;
  friend class SceneLoader;
  friend class SceneLoaderDriver;
  std::string name_;
  int handle_;
  bool loaded_ = true;
  bool unloading_ = false;
  std::vector<std::shared_ptr<SceneObject>> roots_;
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  // A new, empty loaded scene; an empty name or one already loaded is refused (null).
  Scene* CreateScene(std::string name);
  Scene* GetActiveScene() const { return active_; }
  // Only a loaded scene can become active (the persistent scene cannot).
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(std::string_view name) const;
  // Loaded scenes in load order (without the persistent scene).
  std::vector<Scene*> scenes() const;
  int sceneCount() const;
  // Moves a root object (with its children) to another loaded scene.
  bool MoveGameObjectToScene(SceneObject* object, Scene* scene);
  // Destroys every root object of the scene at once and drops the scene; when it was active,
  // the first remaining scene becomes active. The last ordinary scene cannot be unloaded.
  bool UnloadScene(Scene* scene);
  // The scene of objects kept with DontDestroyOnLoad.
  Scene* persistentScene() const { return persistent_.get(); }

 private:
  friend class Host;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> unloaded_;  // freed when the host frees its graveyard
  Scene* active_ = nullptr;
  int nextHandle_ = 1;
};

}  // namespace engine
