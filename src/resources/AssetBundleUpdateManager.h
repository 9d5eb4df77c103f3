// The resource update: brings the bundle cache ("{persistent}/AssetBundle") up to the version
// on a server root, reporting its progress as Event_START events.
//
// A check reads the cached "config" (resource version) and manifest, unpacks the package's own
// bundles into an empty cache on first run, fetches the server's manifest and works out the
// bundles that are new, changed or missing; when there are any it reads the server's "config"
// and, when the server's version is newer, fetches either those bundles (five at a time) or
// the full package.
//
// What may change the cache is checked first: every bundle name of a manifest must stay inside
// the cache folder (a manifest with any other name is refused), every downloaded bundle and
// every bundle unpacked from the full package must match its hash in the server's manifest.
// Downloads go to a staging folder ("{persistent}/AssetBundle.update") and are moved into the
// cache only once all of them arrived and matched; the manifest, the "config" and the version
// are written only after that, so an update that fails or is interrupted leaves the cache at
// its old version and reports Failed. Every fetch has a time-out.
//
// Nothing in the client starts a check or sets the server root; SetServerRootUrl and
// StartCheckUpdateAB are for a start flow that wants it (and for tests). Main thread only; the
// steps run inside the HTTP client's per-frame poll.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/EventSystem.h"
#include "framework/Singleton.h"
#include "resources/AssetBundle.h"
#include "resources/CdnHttpInterface.h"
#include "resources/ZipUtility.h"

enum class Event_START : std::int32_t {
  Init = 0,
  InitSucc = 1,
  DownStart = 2,    // the size to fetch, as readable text (std::string)
  Downloading = 3,  // int 0 when the bundle downloads start, then a float fraction 0..1
  DownFinish = 4,   // the full package arrived: its download item, std::shared_ptr<ZvLib::IHttpFile>
  UnZipStart = 5,
  UnZipFinish = 6,
  Finish = 7,
  Nothing = 8,
  Failed = 9,
};
ZV_EVENT_ENUM(Event_START, "Event_START")

namespace ZvLib {

// One bundle of a manifest.
struct AbFileItem {
  std::string fileUrl;   // on the server
  std::string filePath;  // in the cache folder
  engine::Hash128 hashCode;
  std::string fileName;

  const std::string& GetKey() const { return fileName; }
  bool Equals(const AbFileItem& o) const { return fileName == o.fileName && hashCode == o.hashCode; }
  // The hash's own code: items that are Equals hash alike.
  std::size_t GetHashCode() const { return hashCode.GetHashCode(); }
};

// Callbacks of one run of a checker or downloader: they do nothing once the owner is gone or a
// newer run has started.
class RunGuard {
 public:
  // Starts a new run; the callbacks of earlier runs go stale.
  void NewRun() { ++_run; }
  template <typename Fn>
  auto Wrap(Fn fn) const {
    return [alive = std::weak_ptr<char>(_life), run = _run, current = &_run, fn = std::move(fn)](auto&&... args) {
      if (alive.expired() || run != *current) return;
      fn(std::forward<decltype(args)>(args)...);
    };
  }
  int run() const { return _run; }

 private:
  int _run = 0;
  std::shared_ptr<char> _life = std::make_shared<char>(0);
};

class AbUpdateFilesParse;

// The per-bundle downloads, at most five at a time.
class AbFilesDownload {
 public:
  static constexpr int kThreadDownCount = 5;
  // Called once every entry ended: true when all arrived and matched their hashes.
  std::function<void(bool ok)> OnAllDone;

  void StartDownloadList(std::vector<AbFileItem> downList);
  void InitDown();
  int finishDownCount() const { return _finishDownCount; }
  int startedCount() const { return _curDownIndex; }

 private:
  void StartNext();
  void Fetch(std::size_t index, bool useCache);
  void OnEnd(std::size_t index, HttpResult result, IHttpFile& file);

  std::vector<AbFileItem> _downList;
  int _curDownIndex = 0;
  int _totalDownCount = 0;
  int _threadDownCount = kThreadDownCount;
  int _finishDownCount = 0;
  int _failedCount = 0;
  std::vector<bool> _fromNetwork;  // per entry: the retry that bypasses the download cache ran
  RunGuard _guard;                 // a new list makes the callbacks of an older one stale
};

class AbUpdateFilesParse {
 public:
  static constexpr std::uint32_t kMinVersion = 100006500;
  static constexpr int kMaxSingleBundles = 100;
  using OnParseRet = std::function<void(bool ok)>;

  bool InitParse(const std::string& strZipFolder, const std::string& strRemoteUrl,
                 const std::string& strCacheFolder, const std::string& strManifestName);
  void Reset();
  std::vector<AbFileItem> GetDownList() const { return _downList; }
  std::string GetDownLoadSize() const;
  std::int64_t downLoadSize() const { return _downLoadSize; }
  // Unpacks the full package (after DownFinish): checks it, moves it into the cache, then
  // saves the manifest, the config and the version; ends with Finish or Failed.
  engine::Routine UnZip(std::shared_ptr<IHttpFile> result);

  // After the per-bundle downloads: moves the staged bundles into the cache and saves the
  // server's manifest; false when that fails.
  bool CommitBundles(const std::vector<AbFileItem>& items);

  OnParseRet OnRet;

  std::uint32_t localVersion() const { return _localVersion; }
  std::uint32_t remoteVersion() const { return _remoteVersion; }

  // The folder downloads wait in before they are moved into the cache.
  static std::string StagingFolder();
  static std::string StagingPath(const std::string& name);

 private:
  void ReadLocalManifest();
  void ReadLocalZipAssetBundle();
  void ReadRemoteManifest();
  void Compare();
  void ReadConfig();
  void OnReadConfig(HttpResult result, IHttpFile& file);
  void OnDownLoadZip(HttpResult result, IHttpFile& file);
  // The bundles of a manifest; false when a name would leave the cache folder.
  bool ReadManifest(const engine::AssetBundleManifest& manifest, std::vector<AbFileItem>& out) const;
  bool SaveManifestAndConfig(bool withConfig);
  // The one place staged bundles move into the cache; false at the first that cannot.
  bool MoveStagedIntoCache(const std::vector<AbFileItem>& items);
  const AbFileItem* FindOld(const std::string& name) const;

  std::int64_t _downLoadSize = 0;
  bool _bHasCheckLocalZip = false;
  std::string _strRemoteUrl;
  std::string _strZipFolder;
  std::string _strCacheFolder;
  std::string _strManifestName;
  std::vector<std::uint8_t> _downAssetBudle;  // the server's manifest bundle, until saved
  std::uint32_t _localVersion = 0;
  std::uint32_t _remoteVersion = 0;
  std::string _remoteConfig;  // the server's config text, saved once the update succeeded
  bool _hasRemoteConfig = false;
  std::vector<AbFileItem> _oldList;
  std::vector<AbFileItem> _newList;
  std::map<std::string, std::int64_t> _abSizeList;
  std::vector<AbFileItem> _downList;
  RunGuard _guard;  // a new check makes the callbacks of an older one stale
};

class IAssetBundleUpdateManager {
 public:
  virtual ~IAssetBundleUpdateManager() = default;
  virtual const std::string& ManifestName() const = 0;
  virtual void StartCheckUpdateAB() = 0;
  virtual AbUpdateFilesParse* GetAbUpdateFileParse() = 0;
  virtual std::uint32_t AbVersion() const = 0;
  virtual void setAbVersion(std::uint32_t version) = 0;
};

class AssetBundleUpdateManager : public Singleton<AssetBundleUpdateManager, IAssetBundleUpdateManager> {
 public:
  // Time-outs in seconds: the manifest and config, one bundle, the full package.
  static constexpr std::uint32_t kFileTimeOut = 30;
  static constexpr std::uint32_t kBundleTimeOut = 60;
  static constexpr std::uint32_t kPackageTimeOut = 600;

  void Init() override;
  const std::string& ManifestName() const override { return _strManifestName; }
  void StartCheckUpdateAB() override;
  AbUpdateFilesParse* GetAbUpdateFileParse() override { return &_fileParse; }
  std::uint32_t AbVersion() const override { return _abVersion; }
  void setAbVersion(std::uint32_t version) override { _abVersion = version; }

  // The server root the update reads from ("" until set; only http and https roots are
  // taken).
  bool SetServerRootUrl(const std::string& url);
  const std::string& ServerRootUrl() const { return _strServerRootUrl; }
  AbFilesDownload* downloader() { return &_downMgr; }

 private:
  friend class Singleton<AssetBundleUpdateManager, IAssetBundleUpdateManager>;
  AssetBundleUpdateManager() = default;
  void OnParseRet(bool ok);

  AbFilesDownload _downMgr;
  AbUpdateFilesParse _fileParse;
  std::string _strServerRootUrl;
  std::string _strManifestName = "Android";
  std::string _strRemoteUrl;
  std::string _strLoacelFilePath;
  std::string _strAssetBundleFolder;
  std::uint32_t _abVersion = 0;
};

}  // namespace ZvLib
