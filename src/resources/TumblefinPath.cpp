/*
 * Builds the storage paths on demand and keeps each in a string, where empty means not worked out
 * yet. The two cache folders build on CachePath, so the persistent folder is made before them.
 * Folders are made only while a path is worked out, so one deleted later is not made again by
 * reading its path.
 */
#include "resources/TumblefinPath.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Console.h"
#include "engine/io/Paths.h"
#include "framework/Utility/PathTool.h"

namespace {

// A folder that cannot be made is reported; its path is used all the same.
void EnsureFolder(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return;
  // Sets ec anew, so what the check before it left there is not reported.
  std::filesystem::create_directories(path, ec);
  if (ec) engine::Console::Error("Exception: cannot create folder " + path + ": " + ec.message());
}

// Through a named list: the variadic Combine overload would otherwise take the list itself.
std::string Join(const std::string& a, const char* b) {
  const std::vector<std::string> parts{a, b};
  return PathTool::Combine(parts);
}

}  // namespace

const std::string& TumblefinPath::StreamingAssetsPath() {
  // This is a URL into the package and not a folder on disk, so nothing is created for it.
  if (_assetPath.empty()) _assetPath = "jar:file://" + engine::Paths::PackageDir() + "!/assets/";
  return _assetPath;
}

const std::string& TumblefinPath::AssetBundlePath() {
  if (_assetBundlePath.empty()) _assetBundlePath = Join(StreamingAssetsPath(), CONST_ASSETBUNDLE);
  return _assetBundlePath;
}

const std::string& TumblefinPath::CachePath() {
  if (_cachePath.empty()) {
    _cachePath = engine::Paths::PersistentDir();
    EnsureFolder(_cachePath);
  }
  return _cachePath;
}

const std::string& TumblefinPath::CacheCDNPath() {
  if (_cacheCDNPath.empty()) {
    _cacheCDNPath = Join(CachePath(), CONST_CACHE_CDN);
    EnsureFolder(_cacheCDNPath);
  }
  return _cacheCDNPath;
}

const std::string& TumblefinPath::CacheAssetBundlePath() {
  if (_cacheAssetBundlePath.empty()) {
    _cacheAssetBundlePath = Join(CachePath(), CONST_ASSETBUNDLE);
    EnsureFolder(_cacheAssetBundlePath);
  }
  return _cacheAssetBundlePath;
}

// The getters return references to these strings, so a reference kept from earlier reads as empty
// after this, until the path is worked out again.
void TumblefinPath::ResetForTests() {
  _assetPath.clear();
  _assetBundlePath.clear();
  _cachePath.clear();
  _cacheCDNPath.clear();
  _cacheAssetBundlePath.clear();
}
