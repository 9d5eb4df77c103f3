/*
 * Looks assets up by path, in the bundles first when the switch is on and then in the built-in
 * resources. What a bundle lookup took is given back through unloadResource, which the clone and
 * text helpers call themselves once they have their copy.
 */
#include "resources/ResourceManager.h"

#include "engine/io/Template.h"
#include "framework/PoolManager.h"
#include "resources/AssetBundleLoaderManager.h"

namespace ZvLib {

// The two pool functions fetch the instance at each call instead of capturing this object.
void ResourceManager::Init() {
  ManagerBase::Init();
  useAssetBundle_ = false;
  // The pools load their templates through this manager from now on.
  PoolManager::SetTemplateSource(
      [](const std::string& path) {
        return ResourceManager::Instance()->getResource<engine::Template>(path);
      },
      [](const std::string& path) { ResourceManager::Instance()->unloadResource(path); });
}

std::shared_ptr<const engine::Asset> ResourceManager::getResource(const std::string& path,
                                                                  const std::type_info& kind) {
  if (useAssetBundle_)
    if (IAssetBundleLoaderManager* loader = AssetBundleLoaderManager::Instance())
      if (auto a = loader->getResource(path, kind)) return a;
  // The reference makes typeid report the asset's dynamic type. At an atlas path, a request for
  // SpriteAsset thus passes over the picture and returns the first sprite.
  for (auto& a : engine::Resources::LoadAll(path))
    if (const engine::Asset& asset = *a; typeid(asset) == kind) return a;
  return nullptr;
}

std::vector<std::shared_ptr<const engine::Asset>> ResourceManager::getResources(const std::string& path) {
  // The two sources are not merged: one asset from the bundle is enough to keep the built-in ones
  // out.
  if (useAssetBundle_)
    if (IAssetBundleLoaderManager* loader = AssetBundleLoaderManager::Instance())
      if (auto all = loader->getResources(path); !all.empty()) return all;
  return engine::Resources::LoadAll(path);
}

engine::SceneObject* ResourceManager::getResourceClone(const std::string& path) {
  if (path.empty()) return nullptr;
  auto t = getResource<engine::Template>(path);
  if (!t) return nullptr;
  engine::SceneObject* clone = engine::Instantiate(*t);
  // Given back only after Instantiate has read the template.
  unloadResource(path);
  return clone;
}

engine::SceneObject* ResourceManager::getResourceClone(engine::SceneObject* obj) {
  if (!obj || obj->IsDestroyed()) return nullptr;
  return engine::Instantiate(*obj);
}

void ResourceManager::unloadResource(const std::string& path) {
  // Built-in resources are never released.
  if (useAssetBundle_)
    if (IAssetBundleLoaderManager* loader = AssetBundleLoaderManager::Instance()) loader->unloadResouce(path);
}

std::optional<std::string> LoadTextResource(const std::string& path) {
  IResourceManager* res = ResourceManager::Instance();
  if (res && res->useAssetBundle()) {
    if (auto text = res->getResource<engine::TextAsset>(path)) {
      // The text is copied out before the path is unloaded, so the result does not depend on the
      // asset.
      std::string copy = text->text;
      res->unloadResource(path);
      return copy;
    }
  }
  return engine::Resources::LoadText(path);
}

}  // namespace ZvLib
