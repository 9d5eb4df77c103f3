// One loaded atlas: every resource at an atlas path (the picture, then the sprites cut from
// it), searched for sprites by name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"

namespace ZvLib {

class IAtlas {
 public:
  virtual ~IAtlas() = default;
  virtual void Clear() = 0;
  // The sprite called name (with or without "." + extension, in any letter case); the later
  // of two equal names wins; a match that is not a sprite gives null.
  virtual std::shared_ptr<const engine::Sprite> getSprite(const std::string& name,
                                                          const std::string& extension) = 0;
};

class Atlas : public IAtlas {
 public:
  // Loads everything at the path through the resource manager; false for an empty path.
  bool load(const std::string& path);
  std::shared_ptr<const engine::Sprite> getSprite(const std::string& name,
                                                  const std::string& extension) override;
  // Drops the loaded list; the resources themselves stay with the resource system.
  void Clear() override { _dataList.reset(); }
  const std::string& path() const { return _path; }
  bool isLoaded() const { return _dataList.has_value(); }

 private:
  std::string _path;
  std::optional<std::vector<std::shared_ptr<const engine::Asset>>> _dataList;
};

}  // namespace ZvLib
