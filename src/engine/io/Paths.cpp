/*
 * Keeps the two base folders in process-wide strings behind one mutex. An empty string means not
 * set yet, so the first read picks a default and stores it.
 */
#include "engine/io/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

std::mutex g_mutex;
std::string g_package;
std::string g_persistent;

std::string DefaultPersistent() {
  // A variable that is set but empty counts as missing. With only HOME=/home/u the result is
  // /home/u/.local/share/fishclient.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/fishclient";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/fishclient";
  return "./fishclient-data";
}

}  // namespace

void Paths::SetPackageDir(std::string dir) {
  std::lock_guard lock(g_mutex);
  g_package = std::move(dir);
}

void Paths::SetPersistentDir(std::string dir) {
  std::lock_guard lock(g_mutex);
  g_persistent = std::move(dir);
}

const std::string& Paths::PackageDir() {
  std::lock_guard lock(g_mutex);
  if (g_package.empty()) {
#ifdef FISH_DEFAULT_PACKAGE_DIR
    g_package = FISH_DEFAULT_PACKAGE_DIR;
#else
    g_package = ".";
#endif
  }
  return g_package;
}

// Takes no lock itself, because PackageDir locks the non-recursive mutex.
std::string Paths::AssetsDir() { return PackageDir() + "/assets"; }

const std::string& Paths::PersistentDir() {
  std::lock_guard lock(g_mutex);
  if (g_persistent.empty()) g_persistent = DefaultPersistent();
  std::error_code ec;
  // The error_code overload keeps a folder that cannot be made from throwing.
  std::filesystem::create_directories(g_persistent, ec);
  return g_persistent;
}

}  // namespace engine
