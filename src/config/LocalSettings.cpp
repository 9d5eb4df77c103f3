#include "config/LocalSettings.h"

#if __has_include("framework/Utility/SettingTool.h")
#include "framework/Utility/SettingTool.h"
#define ZV_HAVE_SETTING_TOOL 1
#else
#include <map>
#include <mutex>

#include "framework/ZvDebug.h"
#endif

namespace ZvLib::LocalSettings {

#if defined(ZV_HAVE_SETTING_TOOL)

int ReadInt(std::string_view key, int defaultValue) {
  return Utility::SettingTool::ReadInt(std::string(key), defaultValue);
}
bool SaveInt(std::string_view key, int value) {
  return Utility::SettingTool::Save(std::string(key), value);
}
bool HasKey(std::string_view key) { return Utility::SettingTool::HasKey(std::string(key)); }
void DeleteKey(std::string_view key) { Utility::SettingTool::DeleteKey(std::string(key)); }

#else

// Process-local store used while the framework's settings tool is not part of the build.
namespace {
std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, int, std::less<>>& Store() {
  static std::map<std::string, int, std::less<>> s;
  return s;
}
}  // namespace

int ReadInt(std::string_view key, int defaultValue) {
  if (key.empty()) return defaultValue;
  {
    std::lock_guard lock(StoreMutex());
    auto it = Store().find(key);
    if (it != Store().end()) return it->second;
  }
  ZvDebug::WarnF("key {0} no existe!", std::string(key));
  return defaultValue;
}
bool SaveInt(std::string_view key, int value) {
  if (key.empty()) return false;
  std::lock_guard lock(StoreMutex());
  Store()[std::string(key)] = value;
  return true;
}
bool HasKey(std::string_view key) {
  std::lock_guard lock(StoreMutex());
  return Store().find(key) != Store().end();
}
void DeleteKey(std::string_view key) {
  std::lock_guard lock(StoreMutex());
  auto it = Store().find(key);
  if (it != Store().end()) Store().erase(it);
}

#endif

}  // namespace ZvLib::LocalSettings
