// What the fuzz targets share: a headless host with a quiet console (each rejected input logs,
// and writing those lines would be most of the run), and a throw-away package folder for the
// parsers that read the built-in resources from files.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Console.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/testing/TestHost.h"

namespace fishfuzz {

// The host every target runs on, made on the first input. Lines are still formatted and
// delivered to sinks; they only stop going to stderr.
inline engine::testing::TestHost& Host() {
  static engine::testing::TestHost* host = [] {
    engine::Console::SetEcho(false);
    return new engine::testing::TestHost();
  }();
  return *host;
}

// The input is written where the loader looks, the caches are dropped, and the loader runs as
// the client runs it. One folder per process, removed at exit.

class FuzzPackage {
 public:
  static FuzzPackage& Get() {
    static FuzzPackage pkg;
    return pkg;
  }

  // Writes assets/<rel>, replacing what was there, and drops the resource caches.
  void Write(std::string_view rel, const std::uint8_t* data, std::size_t size) const {
    const std::filesystem::path p = root_ / "assets" / std::string(rel);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Resources::ClearCache();
  }
  void Write(std::string_view rel, std::string_view text) const {
    Write(rel, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
  // Copies a file of the real package (by its path under assets/) into this one.
  void CopyFromSource(std::string_view rel) const {
    const std::filesystem::path to = root_ / "assets" / std::string(rel);
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(FISH_SOURCE_DIR) / "assets" / std::string(rel), to,
                               std::filesystem::copy_options::overwrite_existing);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  FuzzPackage() {
    // libFuzzer ends a timed run without running exit handlers: folders of runs that are gone
    // are removed here instead.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("fish_fuzz_pkg_", 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + 14, nullptr, 10);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        std::filesystem::remove_all(e.path(), ec);
    }
    root_ = std::filesystem::temp_directory_path() / ("fish_fuzz_pkg_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "assets");
    std::filesystem::create_directories(root_ / "persistent");
    engine::Paths::SetPackageDir(root_.string());
    engine::Paths::SetPersistentDir((root_ / "persistent").string());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Get().root_, ec);
    });
  }
  std::filesystem::path root_;
};

}  // namespace fishfuzz
