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

#include <chrono>
#include <thread>

#include "engine/core/SceneObject.h"
#include "engine/io/WebRequest.h"
#include "engine/testing/TestHost.h"
#include "support/HangLimit.h"
#include "framework/Manager.h"
#include "net/http/HttpClientManager.h"

namespace fishtest {

// One frame; it takes the host's frame time on the test's clock only while no transfer runs.
inline void StepWhileTransfersRun(engine::testing::TestHost& host) {
  if (engine::WebRequest::RunningCount() > 0)
    host.host().Step();
  else
    host.Step();
}

// A test host with the manager registry's root, fresh folders, and the HTTP client reachable
// from the CDN cache.
class HttpHostTest : public TempFoldersTest {
 protected:
  void SetUp() override {
    TempFoldersTest::SetUp();
    ZvLib::HttpClientManager::ResetForTests();
    ZvLib::HttpClientManager::RegisterWithCdn();
    host_ = std::make_unique<engine::testing::TestHost>();
    engine::SceneObject* main = engine::SceneObject::Create("MainController");
    root_ = engine::SceneObject::Create("GlobalManagers", main);
    ZvLib::Manager::Instance()->MgrList()->Init(root_);
  }
  void TearDown() override {
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    host_.reset();
    ZvLib::HttpClientManager::ResetForTests();
    TempFoldersTest::TearDown();
  }

  ZvLib::HttpClientManager* client() { return ZvLib::HttpClientManager::Instance(); }
  engine::testing::TestHost& host() { return *host_; }

  // Steps frames (sleeping a little between them, so that local transfers can progress) until
  // `pred` holds; bounded only against a hang. While a transfer runs, the frames take no time
  // on the test's clock: however long it takes on a busy machine, no time-out of the client
  // passes meanwhile (a test that wants one to pass moves the clock itself).
  bool StepUntil(const std::function<bool()>& pred) {
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      StepWhileTransfersRun(*host_);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Pumps the transfers without running frames until `pred` holds (bounded against a hang).
  static bool PumpUntil(const std::function<bool()>& pred) {
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      engine::WebRequest::PumpAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  std::unique_ptr<engine::testing::TestHost> host_;
  engine::SceneObject* root_ = nullptr;
};

}  // namespace fishtest
