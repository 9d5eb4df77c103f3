/*
 * Loads asset bundles from the cache folder on demand, shares each loaded one through a table
 * keyed by normalised name, and releases it once its references are handed back. Requests go
 * through LoadAb, which either counts one more reference on a table entry or reads the file and
 * then loads the manifest's direct dependencies by calling itself. Release runs the other way:
 * unloadResouce finds the item, and SubRefCount passes the release on to the dependencies before
 * the item leaves the table. Init has to run before the first load, since it sets the folder and
 * the manifest; without a manifest, bundles still load but bring in no dependencies.
 */
#include "resources/AssetBundleLoaderManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/Console.h"
#include "engine/io/Zip.h"
#include "framework/Utility/PathTool.h"
#include "resources/AssetBundleUpdateManager.h"
#include "resources/TumblefinPath.h"

namespace ZvLib {

// ---- AssetBundleItem ----

AssetBundleItem::AssetBundleItem(std::shared_ptr<engine::AssetBundle> bundle, std::string name)
    : _assetBundle(std::move(bundle)), _name(std::move(name)) {}

void AssetBundleItem::AddDepend(const std::string& depend) {
  if (depend.empty()) return;
  if (std::find(_dependList.begin(), _dependList.end(), depend) == _dependList.end())
    _dependList.push_back(depend);
}

// Example: A is loaded once and brought in B, so both counts are 1. Unloading A takes it to 0,
// which takes B to 0 through unloadResouce; B is unloaded and leaves the table first, then A. A
// pinned item stops at the third line with count 0, keeps its bundle, and goes back to 1 on its
// next load.
void AssetBundleItem::SubRefCount() {
  // The count is unsigned, so one unload too many would wrap it round to a huge value.
  if (_refCount == 0) return;
  --_refCount;
  if (_refCount != 0 || !_canRelease) return;
  // Taken out of the item before the loop, because each unloadResouce below can run further
  // releases.
  const std::vector<std::string> depends = std::move(_dependList);
  _dependList.clear();
  // _loader is a raw pointer and would dangle once the loader is destroyed. With the life token
  // expired, the item just unloads its own bundle.
  AssetBundleLoaderManager* loader = _loaderLife.expired() ? nullptr : _loader;
  if (loader)
    for (const auto& d : depends) loader->unloadResouce(d);
  if (_assetBundle) {
    _assetBundle->Unload();
    _assetBundle.reset();
  }
  // Last: leaving the table may free this item (when nobody else holds it).
  if (loader) loader->Remove(_name);
}

// ---- AssetBundleLoaderManager ----

const std::vector<std::string>& AssetBundleLoaderManager::PreLoadList() {
  static const std::vector<std::string> list = {"source/gamescene/fish/fish_001/fish_001",
                                                "atlas/gamescene/gun"};
  return list;
}

// A cache without a manifest file is accepted silently. A file that is there but gives no manifest
// ends in the catch block with a warning and a null _manifest.
void AssetBundleLoaderManager::Init() {
  ComponentManagerBase::Init();
  _assetbudlePath = TumblefinPath::Instance()->CacheAssetBundlePath();
  try {
    const std::string file =
        PathTool::Combine(_assetbudlePath, AssetBundleUpdateManager::Instance()->ManifestName());
    if (PathTool::FileExists(file)) {
      auto bundle = engine::AssetBundle::LoadFromFile(file);
      if (!bundle) throw std::runtime_error("not a bundle: " + file);
      _manifest = bundle->LoadManifest();
      bundle->Unload();
      if (!_manifest) throw std::runtime_error("no manifest in " + file);
    }
  } catch (const std::exception& e) {
    engine::Console::Warning(e.what());
    _manifest.reset();
  }
}

// Example: " Atlas\GameScene\Gun " becomes "atlas/gamescene/gun". Blanks inside the name go as
// well. The casts to unsigned char are needed because isspace and tolower are undefined for
// negative char values.
std::string AssetBundleLoaderManager::getAbName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (c == '\\') c = '/';
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

AssetBundleItemPtr AssetBundleLoaderManager::GetCacheItem(const std::string& name) {
  auto it = _dictAssetBundleList.find(getAbName(name));
  return it == _dictAssetBundleList.end() ? nullptr : it->second;
}

AssetBundleItemPtr AssetBundleLoaderManager::LoadAb(const std::string& rawName) {
  if (AssetBundleUpdateManager::Instance()->AbVersion() < kMinVersion || rawName.empty()) return nullptr;
  const std::string name = getAbName(rawName);
  if (name.empty()) return nullptr;
  auto it = _dictAssetBundleList.find(name);
  if (it != _dictAssetBundleList.end() && it->second->assetBundle()) {
    it->second->AddRefCount();
    return it->second;
  }
  // Names come from code and from the downloaded manifest's dependencies: none may leave
  // the cache folder.
  if (!engine::IsSafeEntryName(name)) {
    engine::Console::Warning("LoadAb name=" + name + " leaves the bundle folder");
    return nullptr;
  }
  const std::string file = PathTool::Combine(_assetbudlePath, name);
  if (!PathTool::FileExists(file)) {
    engine::Console::Warning("LoadAb path=" + file + " not Exists");
    return nullptr;
  }
  auto bundle = engine::AssetBundle::LoadFromFile(file);
  if (!bundle) return nullptr;
  // A new item starts with a count of 1, which is this caller's reference, so AddRefCount is not
  // called here.
  auto item = std::make_shared<AssetBundleItem>(std::move(bundle), name);
  item->_loader = this;
  item->_loaderLife = LifeToken();
  // Entered before the dependencies load, so that a cycle ends at a bundle already entered.
  _dictAssetBundleList[name] = item;
  if (!_manifest) return item;
  // A dependency that fails to load is left off the list and the bundle is still returned; its
  // later release then gives back no reference that was never taken.
  for (const auto& dep : _manifest->GetDirectDependencies(name))
    if (LoadAb(dep)) item->AddDepend(getAbName(dep));
  return item;
}

std::shared_ptr<const engine::Asset> AssetBundleLoaderManager::getResource(const std::string& name,
                                                                           const std::type_info& kind) {
  AssetBundleItemPtr item = LoadAb(name);
  if (!item || !item->assetBundle()) return nullptr;
  const auto names = item->assetBundle()->GetAllAssetNames();
  if (names.empty()) return nullptr;
  return item->assetBundle()->LoadAsset(names.front(), kind);
}

AssetBundleItemPtr AssetBundleLoaderManager::getResource(const std::string& name) { return LoadAb(name); }

std::vector<std::shared_ptr<const engine::Asset>> AssetBundleLoaderManager::getResources(
    const std::string& name) {
  AssetBundleItemPtr item = LoadAb(name);
  if (!item || !item->assetBundle()) return {};
  return item->assetBundle()->LoadAllAssets();
}

void AssetBundleLoaderManager::unloadResouce(const std::string& name) {
  AssetBundleItemPtr item = GetCacheItem(name);  // held across its own release
  if (!item) return;
  item->SubRefCount();
}

void AssetBundleLoaderManager::Remove(const std::string& name) { _dictAssetBundleList.erase(name); }

void AssetBundleLoaderManager::OnEnterHall() {
  ComponentManagerBase::OnEnterHall();
  if (_bHasPreLoad) return;
  _bHasPreLoad = true;
  StartRoutine(PreLoad());
}

// Pinning blocks the release at count 0, and because a pinned item never gives up its dependency
// list, the bundles it brought in keep the reference it holds on them.
engine::Routine AssetBundleLoaderManager::PreLoad() {
  co_await engine::WaitForSeconds{kPreloadDelay};
  for (const auto& name : PreLoadList())
    if (AssetBundleItemPtr item = LoadAb(name)) item->setCanRelease(false);
}

}  // namespace ZvLib
