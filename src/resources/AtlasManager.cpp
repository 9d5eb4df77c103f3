#include "resources/AtlasManager.h"

namespace ZvLib {

std::shared_ptr<IAtlas> AtlasManager::LoadAtlas(const std::string& atlasPath, bool cache) {
  if (atlasPath.empty()) return nullptr;
  if (auto kept = getCache(atlasPath)) {
    // Callers clear the atlas after taking their sprite; a kept atlas that was cleared is
    // loaded again rather than handed out empty to every later caller.
    if (!kept->isLoaded()) kept->load(atlasPath);
    return kept;
  }
  auto atlas = std::make_shared<Atlas>();
  if (!atlas->load(atlasPath)) {
    atlas->Clear();
    return nullptr;
  }
  if (cache) _atlasDict[atlasPath] = atlas;
  return atlas;
}

std::shared_ptr<Atlas> AtlasManager::getCache(const std::string& path) const {
  auto it = _atlasDict.find(path);
  return it == _atlasDict.end() ? nullptr : it->second;
}

void AtlasManager::Clear() {
  ManagerBase::Clear();
  for (auto& [path, atlas] : _atlasDict) atlas->Clear();
  _atlasDict.clear();
}

void AtlasManager::Release() {
  ManagerBase::Release();
  Clear();
}

}  // namespace ZvLib
