// A throw-away package folder for fixtures with bad or missing resources. While it lives the
// built-in resources come from its assets/ folder; the settings store lives in its own folder.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/io/Paths.h"

namespace fishtest {

class TempPackage {
 public:
  TempPackage() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("fish_data_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "assets");
    engine::Paths::SetPackageDir(root_.string());
  }
  ~TempPackage() {
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempPackage(const TempPackage&) = delete;
  TempPackage& operator=(const TempPackage&) = delete;

  // Writes assets/<rel> (rel with its extension, e.g. "Json/tDictGun.json").
  void Write(std::string_view rel, std::string_view text) const {
    std::filesystem::path p = root_ / "assets" / std::string(rel);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void Remove(std::string_view rel) const { std::filesystem::remove(root_ / "assets" / std::string(rel)); }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Keeps the settings store of the tests in a folder of its own, set once per program.
inline void UseTestPersistentDir() {
  static bool done = [] {
    auto dir = std::filesystem::temp_directory_path() / ("fish_data_settings_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::Paths::SetPersistentDir(dir.string());
    return true;
  }();
  (void)done;
}

}  // namespace fishtest
