// Fixtures of the scene, sound and bundle tests: a headless host with the managers' root
// (kept across scene loads), fresh package and persistent folders, a settings store of their
// own, and helpers that write bundles and record Event_START events.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <any>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/WebRequest.h"
#include "engine/testing/TestHost.h"
#include "support/HangLimit.h"
#include "framework/EventSystem.h"
#include "framework/Manager.h"
#include "framework/Utility/SettingTool.h"
#include "net/http/HttpClientManager.h"
#include "resources/AssetBundleUpdateManager.h"
#include "resources/TumblefinPath.h"

namespace scenestest {

namespace fs = std::filesystem;

inline void WriteFile(const std::string& path, const std::string& data) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A zip archive of (entry name, content) pairs, in order.
inline std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(src);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &error);
  for (const auto& [name, content] : entries) {
    void* copy = malloc(content.size() ? content.size() : 1);
    memcpy(copy, content.data(), content.size());
    zip_source_t* s = zip_source_buffer(z, copy, content.size(), 1);
    const zip_int64_t index = zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE);
    // A fixed time keeps the archive's bytes the same however long apart two are made.
    zip_file_set_mtime(z, static_cast<zip_uint64_t>(index), 1700000000, 0);
  }
  zip_close(z);
  std::string out;
  zip_source_open(src);
  zip_source_seek(src, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(src);
  zip_source_seek(src, 0, SEEK_SET);
  out.resize(static_cast<size_t>(size));
  zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size));
  zip_source_close(src);
  zip_source_free(src);
  return out;
}

struct BundleSpec {
  std::string name;
  std::string bytes;
  std::vector<std::string> deps;
};

// The manifest bundle over the given bundles (their hashes taken from their bytes).
inline std::string MakeManifestBundle(const std::vector<BundleSpec>& bundles) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& b : bundles)
    list.push_back({{"name", b.name}, {"hash", engine::Hash128::Of(b.bytes).ToString()}, {"deps", b.deps}});
  nlohmann::json manifest = {{"bundles", list}};
  return MakeZip({{engine::AssetBundleManifest::kAssetName, manifest.dump()}});
}

// Records every Event_START value sent, with its parameter.
class EventLog {
 public:
  EventLog() {
    for (int v = 0; v <= 9; ++v)
      ZvLib::EventSystem::Register(static_cast<Event_START>(v),
                                   ZvLib::OnEventFunc::Make(
                                       this, &keys_[v],
                                       [this](int32_t id, const std::any& p) {
                                         events.push_back({static_cast<Event_START>(id), p});
                                         if (onEvent) onEvent(static_cast<Event_START>(id), p);
                                       },
                                       life_));
  }
  ~EventLog() {
    for (int v = 0; v <= 9; ++v)
      ZvLib::EventSystem::UnRegisterEvent(static_cast<Event_START>(v),
                                          ZvLib::OnEventFunc::Make(this, &keys_[v], nullptr));
  }
  bool Has(Event_START e) const {
    for (const auto& x : events)
      if (x.first == e) return true;
    return false;
  }
  int Count(Event_START e) const {
    int n = 0;
    for (const auto& x : events) n += x.first == e;
    return n;
  }
  bool Ended() const {
    return Has(Event_START::Finish) || Has(Event_START::Nothing) || Has(Event_START::Failed);
  }

  std::vector<std::pair<Event_START, std::any>> events;
  std::function<void(Event_START, const std::any&)> onEvent;

 private:
  char keys_[10] = {};
  std::shared_ptr<const void> life_ = std::make_shared<int>(0);
};

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/fish-scenes-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    oldPackage_ = engine::Paths::PackageDir();
    oldPersistent_ = engine::Paths::PersistentDir();
    fs::create_directories(package() + "/assets");
    fs::create_directories(persistent());
    if (UseOwnPackage()) engine::Paths::SetPackageDir(package());
    engine::Paths::SetPersistentDir(persistent());
    engine::Resources::ClearCache();
    TumblefinPath::Instance()->ResetForTests();
    prefs_ = std::make_unique<engine::Prefs>(persistent() + "/prefs.sqlite3");
    ZvLib::Utility::SettingTool::SetStore(prefs_.get());
    engine::Audio::SetBackend(nullptr);
    ZvLib::HttpClientManager::RegisterWithCdn();
    host_ = std::make_unique<engine::testing::TestHost>();
    MakeRoot();
  }
  void TearDown() override {
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    host_.reset();
    ZvLib::AssetBundleUpdateManager::DiscardInstanceForTests();
    ZvLib::Utility::SettingTool::SetStore(nullptr);
    prefs_.reset();
    engine::Paths::SetPackageDir(oldPackage_);
    engine::Paths::SetPersistentDir(oldPersistent_);
    engine::Resources::ClearCache();
    TumblefinPath::Instance()->ResetForTests();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The built-in resources of the source tree, unless a test writes its own.
  virtual bool UseOwnPackage() const { return true; }

  // A new managers' root, as the start-up makes it (the earlier one and its managers go).
  void MakeRoot() {
    if (main_) engine::DestroyImmediate(main_.get());
    engine::SceneObject* main = engine::SceneObject::Create("MainController");
    engine::DontDestroyOnLoad(main);
    main_.Reset(main);
    ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers", main));
  }

  std::string package() const { return root_ + "/package"; }
  std::string persistent() const { return root_ + "/persistent"; }
  std::string cache() const { return persistent() + "/AssetBundle"; }
  std::string tempRoot() const { return root_; }
  engine::testing::TestHost& host() { return *host_; }

  // Steps frames, sleeping a little so that local transfers progress, until `pred` holds;
  // bounded only against a hang. While a transfer runs, the frames take no time on the test's
  // clock: however long it takes on a busy machine, no time-out of the client passes meanwhile
  // (a test that wants one to pass moves the clock itself).
  bool StepUntil(const std::function<bool()>& pred) {
    const auto deadline = std::chrono::steady_clock::now() + fishtest::kHangLimit;
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      if (engine::WebRequest::RunningCount() > 0)
        host_->host().Step();
      else
        host_->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  std::string root_;
  std::string oldPackage_, oldPersistent_;
  std::unique_ptr<engine::Prefs> prefs_;
  std::unique_ptr<engine::testing::TestHost> host_;
  engine::Ref<engine::SceneObject> main_;
};

}  // namespace scenestest
