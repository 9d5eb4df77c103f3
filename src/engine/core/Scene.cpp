/*
 * Keeps the list of ordinary scenes, which starts with one and which unloading refuses to empty,
 * so there is a scene left to make active. The persistent scene stays outside that list, so
 * activation, lookup by name and unloading do not find it. Moving a root object hands its
 * ownership from one scene's list to another's.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Host.h"

namespace engine {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", 0)) {
  scenes_.push_back(std::make_unique<Scene>("Default", nextHandle_++));
  active_ = scenes_.front().get();
}

SceneManager::~SceneManager() = default;

Scene* SceneManager::CreateScene(std::string name) {
  if (name.empty() || GetSceneByName(name)) return nullptr;
  scenes_.push_back(std::make_unique<Scene>(std::move(name), nextHandle_++));
  return scenes_.back().get();
}

bool SceneManager::SetActiveScene(Scene* scene) {
  for (auto& s : scenes_)
    if (s.get() == scene) {
      active_ = scene;
      return true;
    }
  return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::scenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

int SceneManager::sceneCount() const { return static_cast<int>(scenes_.size()); }

bool SceneManager::MoveGameObjectToScene(SceneObject* object, Scene* scene) {
  if (!object || object->IsDestroyed() || object->parent() || !scene) return false;
  if (scene != persistent_.get() && !GetSceneByName(scene->name_)) return false;
  Scene* from = object->scene();
  if (from == scene) return true;
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](auto& p) { return p.get() == object; });
  if (it == from->roots_.end()) return false;
  // Holds the object alive between leaving one list and joining the other.
  auto keep = std::move(*it);
  from->roots_.erase(it);
  object->SetSceneRecursive(scene);
  scene->roots_.push_back(std::move(keep));
  return true;
}

bool SceneManager::UnloadScene(Scene* scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
  if (it == scenes_.end() || scenes_.size() == 1) return false;
  scene->loaded_ = false;
  std::unique_ptr<Scene> owned = std::move(*it);
  // The scene leaves the list and gives up being active before its objects are destroyed, so
  // OnDestroy callbacks no longer find it there. The local owner keeps it valid meanwhile.
  scenes_.erase(it);
  if (active_ == scene) active_ = scenes_.front().get();
  Host& host = Host::Current();
  // Roots made by OnDestroy callbacks of this scene's objects are destroyed as well.
  for (int round = 0; round < 16 && !scene->roots_.empty(); ++round) {
    // Works on a copy because destroying a root takes it out of roots_. The round limit ends the
    // loop even if callbacks keep making new roots.
    auto roots = scene->roots_;
    for (auto& r : roots) host.DestroyImmediate(r.get());
  }
  // Parked, not freed, so code still running may hold the pointer a little longer.
  unloaded_.push_back(std::move(owned));
  return true;
}

}  // namespace engine
