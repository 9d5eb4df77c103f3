/*
 * Loading replaces the held list with the path's resources, and a sprite lookup scans that list
 * from the back, first for the full file name and then for the bare one.
 */
#include "resources/Atlas.h"

#include <fmt/format.h>

#include "resources/ResourceManager.h"

namespace ZvLib {

namespace {

std::string Lower(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

bool Atlas::load(const std::string& path) {
  if (path.empty()) return false;
  IResourceManager* res = ResourceManager::Instance();
  _dataList = res->getResources(path);
  // The list's shared pointers keep the assets alive after this unload.
  res->unloadResource(path);
  _path = path;
  return true;
}

std::shared_ptr<const engine::Sprite> Atlas::getSprite(const std::string& name,
                                                       const std::string& extension) {
  const std::string key = Lower(fmt::format("{}.{}", name, extension));
  if (!_dataList || _dataList->empty() || name.empty()) return nullptr;
  const auto& list = *_dataList;
  const engine::Asset* match = nullptr;
  // A full match beats a bare one wherever they sit: with "gun.png" listed before "gun", Gun plus
  // png takes the former.
  for (auto it = list.rbegin(); it != list.rend() && !match; ++it)
    if (Lower((*it)->name) == key) match = it->get();
  if (!match) {
    const std::string bare = Lower(name);
    for (auto it = list.rbegin(); it != list.rend() && !match; ++it)
      if (Lower((*it)->name) == bare) match = it->get();
  }
  if (auto* s = dynamic_cast<const engine::SpriteAsset*>(match)) return s->sprite;
  return nullptr;  // nothing, or the picture itself
}

}  // namespace ZvLib
