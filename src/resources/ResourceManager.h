// Loading of everything that is not code, by resource path: templates of scene objects,
// texts, sound clips, atlas pictures and sprites. Served by the package's built-in resources.
// The asset-bundle source is switched by useAssetBundle, which is off after start-up and
// which nothing turns on; with it on, the bundle loader is asked first and the built-in
// resources serve what it does not have.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "framework/IManager.h"
#include "framework/ManagerBase.h"

namespace ZvLib {

class IResourceManager : public IManager {
 public:
  virtual bool useAssetBundle() const = 0;
  virtual void setUseAssetBundle(bool on) = 0;
  // The first resource at the path whose kind is exactly `kind` (engine::Template,
  // engine::TextAsset, engine::AudioClipFile, engine::FontFile, engine::TextureAsset,
  // engine::SpriteAsset), or null.
  virtual std::shared_ptr<const engine::Asset> getResource(const std::string& path,
                                                           const std::type_info& kind) = 0;
  template <typename T>
  std::shared_ptr<const T> getResource(const std::string& path) {
    return std::dynamic_pointer_cast<const T>(getResource(path, typeid(T)));
  }
  // Every resource at the path (for an atlas: the picture, then its sprites); empty when none.
  virtual std::vector<std::shared_ptr<const engine::Asset>> getResources(const std::string& path) = 0;
  // A new copy of the template at the path, at the root of the active scene, named like the
  // template; null for an empty path or no template.
  virtual engine::SceneObject* getResourceClone(const std::string& path) = 0;
  // A new copy of a live object, named like it; null for a null or destroyed object.
  virtual engine::SceneObject* getResourceClone(engine::SceneObject* obj) = 0;
  // Built-in resources are never released; with the switch on the bundle loses a reference.
  virtual void unloadResource(const std::string& path) = 0;
};

class ResourceManager : public ManagerBase<ResourceManager, IResourceManager> {
 public:
  static constexpr const char* kName = "ResourceManager";

  void Init() override;
  bool useAssetBundle() const override { return useAssetBundle_; }
  void setUseAssetBundle(bool on) override { useAssetBundle_ = on; }
  using IResourceManager::getResource;
  std::shared_ptr<const engine::Asset> getResource(const std::string& path,
                                                   const std::type_info& kind) override;
  std::vector<std::shared_ptr<const engine::Asset>> getResources(const std::string& path) override;
  engine::SceneObject* getResourceClone(const std::string& path) override;
  engine::SceneObject* getResourceClone(engine::SceneObject* obj) override;
  void unloadResource(const std::string& path) override;

 private:
  bool useAssetBundle_ = false;
};

// The text of a text resource (configuration tables, language files, the product ids, the
// client configuration), through the resource manager so that the asset-bundle switch serves
// it too: with the switch on, the bundles first (their reference is given back once the text is
// copied); else, or when they lack it, the built-in resource, which may also be a file at the
// exact path. Empty when there is none.
std::optional<std::string> LoadTextResource(const std::string& path);

}  // namespace ZvLib
