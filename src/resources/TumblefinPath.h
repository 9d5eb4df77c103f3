// The storage folders: the package's built-in resources as a URL the web request reads, and
// the persistent folder with its download cache and bundle cache. Each property works its
// value out on first read and keeps it; the folders of the persistent side are created then.
#pragma once

#include <string>

#include "framework/Singleton.h"

class TumblefinPath : public ZvLib::Singleton<TumblefinPath> {
 public:
  static constexpr const char* CONST_CACHE_CDN = "cdncache";
  static constexpr const char* CONST_ASSETBUNDLE = "AssetBundle";

  // "jar:file://" + the package + "!/assets/".
  const std::string& StreamingAssetsPath();
  // The bundles inside the package.
  const std::string& AssetBundlePath();
  // The persistent folder.
  const std::string& CachePath();
  const std::string& CacheCDNPath();
  const std::string& CacheAssetBundlePath();

  // Tests: forget the worked-out paths (after pointing the app folders elsewhere).
  void ResetForTests();

 private:
  friend class ZvLib::Singleton<TumblefinPath>;
  TumblefinPath() = default;

  std::string _assetPath;
  std::string _assetBundlePath;
  std::string _cachePath;
  std::string _cacheCDNPath;
  std::string _cacheAssetBundlePath;
};
