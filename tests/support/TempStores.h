// The client's settings store (and, when asked, its device key store) in a folder of their
// own, installed where the client looks for them for as long as the object lives. The folder
// goes with the object, so no test sees another's settings or key.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/login/LoginAccount.h"
#include "engine/device/KeyStore.h"
#include "engine/io/Prefs.h"
#include "framework/Utility/SettingTool.h"

namespace fishtest {

class TempStores {
 public:
  enum class Keys { No, Yes };

  explicit TempStores(const std::string& name, Keys keys = Keys::Yes)
      : dir_(std::filesystem::temp_directory_path() /
             (name + "_" + std::to_string(::getpid()) + "_" + std::to_string(Next()))) {
    std::filesystem::create_directories(dir_);
    prefs_ = std::make_unique<engine::Prefs>((dir_ / "prefs.sqlite3").string());
    ZvLib::Utility::SettingTool::SetStore(prefs_.get());
    if (keys == Keys::Yes) {
      keys_ = std::make_unique<engine::KeyStore>((dir_ / "key").string());
      ZvLib::LoginAccount::SetKeyStore(keys_.get());
    }
  }
  ~TempStores() {
    if (keys_) ZvLib::LoginAccount::SetKeyStore(nullptr);
    ZvLib::Utility::SettingTool::SetStore(nullptr);
    keys_.reset();
    prefs_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempStores(const TempStores&) = delete;
  TempStores& operator=(const TempStores&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  engine::Prefs& prefs() { return *prefs_; }
  engine::KeyStore* keys() { return keys_.get(); }

 private:
  static int Next() {
    static int n = 0;
    return n++;
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Prefs> prefs_;
  std::unique_ptr<engine::KeyStore> keys_;
};

}  // namespace fishtest
