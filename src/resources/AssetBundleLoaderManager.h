// Loading from the asset bundles in the bundle cache, with reference counts per bundle.
//
// Counting: a bundle's first load gives it one reference, each later load while it is loaded
// one more, each unload takes one away, and the bundle is released (after the bundles it
// depends on lose the reference it held on them) when its count reaches 0 and it is
// releasable. The preloaded bundles are pinned for the rest of the run.
// Every entry point (loads, unloads, scene lookups) names a bundle through one normalisation:
// blanks removed, "\" turned into "/", lower case. A name that would leave the cache folder
// (absolute, "..") never loads. No bundle loads while the resource version is below
// 100006500. Items are handed out with shared ownership: a released item leaves the table, but
// a holder's handle stays valid (its bundle gone). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/ComponentManagerBase.h"
#include "resources/AssetBundle.h"

namespace ZvLib {

class AssetBundleLoaderManager;

// One loaded bundle.
class AssetBundleItem {
 public:
  AssetBundleItem(std::shared_ptr<engine::AssetBundle> bundle, std::string name);

  void AddRefCount() { ++_refCount; }
  // Takes one reference away; at 0, when releasable, releases the dependencies' references,
  // unloads the bundle and leaves the loader's table.
  void SubRefCount();
  void AddDepend(const std::string& depend);
  bool CanRelease() const { return _canRelease; }
  void setCanRelease(bool on) { _canRelease = on; }
  const std::shared_ptr<engine::AssetBundle>& assetBundle() const { return _assetBundle; }
  std::uint32_t refCount() const { return _refCount; }
  const std::string& name() const { return _name; }
  const std::vector<std::string>& dependList() const { return _dependList; }

 private:
  friend class AssetBundleLoaderManager;
  std::uint32_t _refCount = 1;
  std::shared_ptr<engine::AssetBundle> _assetBundle;
  std::string _name;
  std::vector<std::string> _dependList;
  bool _canRelease = true;
  AssetBundleLoaderManager* _loader = nullptr;
  std::weak_ptr<void> _loaderLife;  // the loader may be gone while a holder keeps the item
};

using AssetBundleItemPtr = std::shared_ptr<AssetBundleItem>;

class IAssetBundleLoaderManager : public IManager {
 public:
  // The first asset of the named bundle as the kind, or null; counts one reference.
  virtual std::shared_ptr<const engine::Asset> getResource(const std::string& name,
                                                           const std::type_info& kind) = 0;
  template <typename T>
  std::shared_ptr<const T> getResource(const std::string& name) {
    return std::dynamic_pointer_cast<const T>(getResource(name, typeid(T)));
  }
  // The bundle item itself (scenes held in bundles), or null; counts one reference.
  virtual AssetBundleItemPtr getResource(const std::string& name) = 0;
  virtual void unloadResouce(const std::string& name) = 0;
  virtual std::vector<std::shared_ptr<const engine::Asset>> getResources(const std::string& name) = 0;
};

class AssetBundleLoaderManager
    : public ComponentManagerBase<AssetBundleLoaderManager, IAssetBundleLoaderManager> {
 public:
  static constexpr const char* kName = "AssetBundleLoaderManager";
  static constexpr std::uint32_t kMinVersion = 100006500;
  static constexpr float kPreloadDelay = 1;

  void Init() override;
  void Clear() override { ComponentManagerBase::Clear(); }
  void OnEnterHall() override;

  using IAssetBundleLoaderManager::getResource;
  std::shared_ptr<const engine::Asset> getResource(const std::string& name,
                                                   const std::type_info& kind) override;
  AssetBundleItemPtr getResource(const std::string& name) override;
  void unloadResouce(const std::string& name) override;
  std::vector<std::shared_ptr<const engine::Asset>> getResources(const std::string& name) override;

  AssetBundleItemPtr LoadAb(const std::string& name);
  // The one normalisation of bundle names.
  static std::string getAbName(std::string_view name);
  AssetBundleItemPtr GetCacheItem(const std::string& name);
  const std::string& RootPath() const { return _assetbudlePath; }
  bool hasManifest() const { return static_cast<bool>(_manifest); }
  // The preload list, in load order.
  static const std::vector<std::string>& PreLoadList();

 private:
  friend class AssetBundleItem;
  engine::Routine PreLoad();
  void Remove(const std::string& name);

  std::string _assetbudlePath;
  bool _bHasPreLoad = false;
  std::shared_ptr<const engine::AssetBundleManifest> _manifest;
  std::map<std::string, AssetBundleItemPtr> _dictAssetBundleList;
};

}  // namespace ZvLib
