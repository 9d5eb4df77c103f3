// A throw-away package folder with an assets/ tree written by the test, made the app's
// package for the test's lifetime (the resource cache is dropped on both ends).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/Paths.h"
#include "engine/io/Resources.h"

namespace fixture {

class Package {
 public:
  Package() {
    char tmpl[] = "/tmp/fish-templates-XXXXXX";
    dir_ = mkdtemp(tmpl);
    previous_ = engine::Paths::PackageDir();
    std::filesystem::create_directories(dir_ + "/assets");
    engine::Paths::SetPackageDir(dir_);
    engine::Resources::ClearCache();
  }
  ~Package() {
    engine::Paths::SetPackageDir(previous_);
    engine::Resources::ClearCache();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // Writes assets/<relative> (folders made as needed).
  void Write(const std::string& relative, const std::string& content) {
    std::filesystem::path p = std::filesystem::path(dir_) / "assets" / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  // Copies a file of the real assets/ into the fixture.
  void CopyAsset(const std::string& relative) {
    std::filesystem::path to = std::filesystem::path(dir_) / "assets" / relative;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(FISH_ASSETS_DIR) / relative, to,
                               std::filesystem::copy_options::overwrite_existing);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::string previous_;
};

}  // namespace fixture
