// Small fixtures of the HTTP tests: temporary package and persistent folders, the test CA.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/Paths.h"
#include "engine/io/WebRequest.h"

namespace fishtest {

class ScopedCaFile {
 public:
  explicit ScopedCaFile(const std::string& file) { engine::WebRequest::SetCaFile(file); }
  ~ScopedCaFile() { engine::WebRequest::SetCaFile({}); }
};

// Points the package and persistent folders at fresh temporary folders for one test.
class TempFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fish-http-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    oldPackage_ = engine::Paths::PackageDir();
    oldPersistent_ = engine::Paths::PersistentDir();
    std::filesystem::create_directories(package());
    std::filesystem::create_directories(persistent());
    std::filesystem::create_directories(outside());
    engine::Paths::SetPackageDir(package());
    engine::Paths::SetPersistentDir(persistent());
  }
  void TearDown() override {
    engine::Paths::SetPackageDir(oldPackage_);
    engine::Paths::SetPersistentDir(oldPersistent_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::string package() const { return (root_ / "package").string(); }
  std::string persistent() const { return (root_ / "persistent").string(); }
  std::string outside() const { return (root_ / "outside").string(); }

  static void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path root_;
  std::string oldPackage_, oldPersistent_;
};

}  // namespace fishtest
