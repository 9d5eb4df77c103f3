// Loads atlases by path and can keep them for reuse until Clear or Release.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/IManager.h"
#include "framework/ManagerBase.h"
#include "resources/Atlas.h"

namespace ZvLib {

class IAtlasManager : public IManager {
 public:
  // The atlas of the path, kept for later calls when cache is set; null for an empty path.
  virtual std::shared_ptr<IAtlas> LoadAtlas(const std::string& atlasPath, bool cache) = 0;
};

class AtlasManager : public ManagerBase<AtlasManager, IAtlasManager> {
 public:
  static constexpr const char* kName = "AtlasManager";

  std::shared_ptr<IAtlas> LoadAtlas(const std::string& atlasPath, bool cache) override;
  void Clear() override;
  void Release() override;

 private:
  std::shared_ptr<Atlas> getCache(const std::string& path) const;
  std::map<std::string, std::shared_ptr<Atlas>> _atlasDict;
};

}  // namespace ZvLib
