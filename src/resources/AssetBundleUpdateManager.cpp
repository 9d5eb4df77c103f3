/*
 * Brings the cached bundles in line with the server's manifest and reports progress and outcome as
 * Event_START events. A check is a chain in which each finished read starts the next step: local
 * manifest, the local package if the cache has none, remote manifest, comparison, config. The
 * config then decides between fetching the changed bundles singly through AbFilesDownload and
 * fetching one package for UnZip to unpack. Both ways put the bundles into a staging folder,
 * compare their hashes with the manifest, and rename them into the cache before the new manifest
 * is written. AssetBundleUpdateManager's Init must run before a check, since it sets the paths and
 * joins the two halves by callbacks.
 */
#include "resources/AssetBundleUpdateManager.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/io/Paths.h"
#include "engine/io/Zip.h"
#include "framework/AsciiText.h"
#include "framework/Utility/PathTool.h"
#include "framework/Utility/Utility.h"
#include "framework/ZvDebug.h"
#include "resources/CdnFileManager.h"
#include "resources/TumblefinPath.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfigName = "config";

// Tells a file that cannot be opened (nullopt) from one that is empty (an empty string).
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes next to the target first, so that a failed write never leaves half a file.
bool WriteFileAtomic(const std::string& path, std::string_view data) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  // The temporary file sits in the target's own folder because a rename works only within one file
  // system.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) return false;
  }
  fs::rename(tmp, path, ec);
  if (ec) fs::remove(tmp, ec);
  return !ec;
}

// An unreadable file gives the all-zero hash, which differs from any other hash, so callers see it
// as a mismatch and need no separate error path.
engine::Hash128 HashOfFile(const std::string& path) {
  auto data = ReadFile(path);
  return data ? engine::Hash128::Of(*data) : engine::Hash128{};
}

void Send(Event_START e, const std::any& param = {}) { ZvLib::EventSystem::SendEvent(e, param); }

// Bundle names become paths under the cache folder: only plain relative names with "/".
bool IsSafeBundleName(const std::string& name) {
  // A name ending in "/" would stand for a folder, and a bundle has to be a file.
  return engine::IsSafeEntryName(name) && name.find('\\') == std::string::npos && name.back() != '/';
}

}  // namespace

namespace ZvLib {

// ---- AbFilesDownload ----

void AbFilesDownload::StartDownloadList(std::vector<AbFileItem> downList) {
  // _curDownIndex is the next bundle to start, _finishDownCount the bundles that have ended either
  // way, and _failedCount the part of those that failed. They are reset before InitDown, which may
  // start downloads at once.
  _finishDownCount = 0;
  _curDownIndex = 0;
  _failedCount = 0;
  _guard.NewRun();
  _downList = std::move(downList);
  // Sized together with _downList, because Fetch writes to it by the bundle's index.
  _fromNetwork.assign(_downList.size(), false);
  InitDown();
}

void AbFilesDownload::InitDown() {
  _totalDownCount = static_cast<int>(_downList.size());
  _threadDownCount = std::min(kThreadDownCount, _totalDownCount);
  // An empty list ends here without calling OnAllDone; OnParseRet reports that case itself.
  if (_totalDownCount == 0) return;
  std::error_code ec;
  fs::remove_all(AbUpdateFilesParse::StagingFolder(), ec);
  Send(Event_START::Downloading, 0);
  // Starts the first batch. From then on each bundle that ends starts the next one, so no more
  // than _threadDownCount run side by side. With 2 bundles the limit is 2, whatever the larger
  // constant allows.
  for (int i = 0; i < _threadDownCount; ++i) StartNext();
}

void AbFilesDownload::StartNext() {
  // Reached when bundles are still running but none are left to start, and also by the first
  // batch's loop if refused downloads have already used up the list.
  if (_curDownIndex >= _totalDownCount) return;
  Fetch(static_cast<std::size_t>(_curDownIndex++), true);
}

void AbFilesDownload::Fetch(std::size_t index, bool useCache) {
  const AbFileItem& item = _downList[index];
  // Marks the attempt that bypasses the download cache. OnEnd reads the mark to allow one second
  // attempt per bundle and no more.
  _fromNetwork[index] = !useCache;
  const bool queued = CdnFileManager::Instance()->DownAssetBundle(
      item.fileUrl, AbUpdateFilesParse::StagingPath(item.fileName), useCache,
      _guard.Wrap([this, index](HttpResult result, IHttpFile& file) { OnEnd(index, result, file); }),
      AssetBundleUpdateManager::kBundleTimeOut);
  if (!queued) {
    // Counted as a failed end, so that the run still ends.
    ++_finishDownCount;
    ++_failedCount;
    ZvDebug::ErrorF("Download assetBudle Failed :{0}", item.fileUrl);
    if (_finishDownCount >= _totalDownCount) {
      if (OnAllDone) OnAllDone(false);
      return;
    }
    StartNext();
  }
}

// Settles one bundle: it is fetched again, or counted as ended. Since each bundle is counted once,
// here or in Fetch when its download is refused, _finishDownCount reaches the total exactly once
// and OnAllDone is called once per run.
void AbFilesDownload::OnEnd(std::size_t index, HttpResult result, IHttpFile& file) {
  const AbFileItem& item = _downList[index];
  bool ok = result == HttpResult::Succ;
  // The staged file is what moves into the cache: that is what must match.
  if (ok && HashOfFile(AbUpdateFilesParse::StagingPath(item.fileName)) != item.hashCode) {
    ZvDebug::ErrorF("Download assetBudle hash mismatch :{0}", item.fileUrl);
    ok = false;
  }
  std::error_code ec;
  if (!ok && !_fromNetwork[index] && file.HaveCache()) {
    // A bundle's address names no version, so the download cache may hold an older copy:
    // the bundle is fetched once more from the server itself.
    fs::remove(AbUpdateFilesParse::StagingPath(item.fileName), ec);
    // The bundle has not ended yet, so it is not counted and StartNext is not called: the second
    // attempt takes over the place of the first.
    Fetch(index, false);
    return;
  }
  ++_finishDownCount;
  // Failed bundles move the progress too. With 4 bundles, the first to end reports 0.25, whether
  // it succeeded or not.
  Send(Event_START::Downloading, static_cast<float>(_finishDownCount) / static_cast<float>(_totalDownCount));
  if (ok) {
    ZvDebug::InfoF("recv file:{0}, recv count = {1}", item.fileUrl, _finishDownCount);
  } else {
    ZvDebug::ErrorF("Download assetBudle Failed :{0}", item.fileUrl);
    ++_failedCount;
    fs::remove(AbUpdateFilesParse::StagingPath(item.fileName), ec);
  }
  if (_finishDownCount >= _totalDownCount) {
    // A failure does not stop the remaining downloads, but it makes the whole run fail, and then
    // Init's OnAllDone handler moves nothing into the cache.
    const bool all = _failedCount == 0;
    if (OnAllDone) OnAllDone(all);
    return;
  }
  StartNext();
}

// ---- AbUpdateFilesParse ----

std::string AbUpdateFilesParse::StagingFolder() {
  // MoveStagedIntoCache renames files out of this folder, so it has to lie on the same file system
  // as the bundle cache.
  return PathTool::Combine(TumblefinPath::Instance()->CachePath(),
                           std::string(TumblefinPath::CONST_ASSETBUNDLE) + ".update");
}

std::string AbUpdateFilesParse::StagingPath(const std::string& name) {
  return PathTool::Combine(StagingFolder(), name);
}

void AbUpdateFilesParse::Reset() {
  // Everything of an earlier check goes, lists included, so that a second check starts clean.
  _downLoadSize = 0;
  // Lets each check try the local package once; ReadLocalManifest relies on this flag to stop
  // after that try.
  _bHasCheckLocalZip = false;
  _downAssetBudle.clear();
  _strZipFolder.clear();
  _strRemoteUrl.clear();
  _strCacheFolder.clear();
  _strManifestName.clear();
  _localVersion = 0;
  _remoteVersion = 0;
  _remoteConfig.clear();
  _hasRemoteConfig = false;
  _oldList.clear();
  _newList.clear();
  _abSizeList.clear();
  _downList.clear();
  _guard.NewRun();
}

bool AbUpdateFilesParse::InitParse(const std::string& strZipFolder, const std::string& strRemoteUrl,
                                   const std::string& strCacheFolder, const std::string& strManifestName) {
  // Has to come before the assignments, since Reset clears the same strings.
  Reset();
  _strZipFolder = strZipFolder;
  _strRemoteUrl = strRemoteUrl;
  _strCacheFolder = strCacheFolder;
  _strManifestName = strManifestName;
  ZvDebug::Info("AbUpdateFilesParse:_strZipFolder:" + _strZipFolder);
  ZvDebug::Info("AbUpdateFilesParse:_strRemoteUrl:" + _strRemoteUrl);
  ZvDebug::Info("AbUpdateFilesParse:_strCacheFolder:" + _strCacheFolder);
  ZvDebug::Info("AbUpdateFilesParse:_strManifestName:" + _strManifestName);
  ReadLocalManifest();
  // True means only that the check was started. Its outcome comes through OnRet or an event.
  return true;
}

std::string AbUpdateFilesParse::GetDownLoadSize() const {
  return Utility::GetBytesReadable(_downLoadSize, "0.#");
}

// The pointer leads into _oldList and holds only until that list changes.
const AbFileItem* AbUpdateFilesParse::FindOld(const std::string& name) const {
  auto it =
      std::find_if(_oldList.begin(), _oldList.end(), [&](const AbFileItem& i) { return i.fileName == name; });
  return it == _oldList.end() ? nullptr : &*it;
}

bool AbUpdateFilesParse::ReadManifest(const engine::AssetBundleManifest& manifest,
                                      std::vector<AbFileItem>& out) const {
  // Collected apart and handed over after the last name has passed, so a refused manifest leaves
  // the caller's list as it was.
  std::vector<AbFileItem> items;
  for (const auto& name : manifest.GetAllAssetBundles()) {
    if (!IsSafeBundleName(name)) {
      ZvDebug::Error("AbUpdateFilesParse: manifest bundle name outside the cache folder: " + name);
      return false;
    }
    AbFileItem item;
    item.fileName = name;
    item.fileUrl = PathTool::Combine(_strRemoteUrl, name);
    item.filePath = PathTool::Combine(_strCacheFolder, name);
    item.hashCode = manifest.GetAssetBundleHash(name);
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return true;
}

// Runs once or twice per check: first on the cache as found and, if that yields no bundles, again
// after the local package has been tried.
void AbUpdateFilesParse::ReadLocalManifest() {
  const std::string configPath = PathTool::Combine(_strCacheFolder, kConfigName);
  ZvDebug::Info("AbUpdateFilesParse:ReadLocalManifest:" + configPath);
  _localVersion = 0;
  if (auto text = ReadFile(configPath)) {
    // Parsed with exceptions turned off: damaged text gives a value that is not an array, and the
    // version stays 0.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_array())
      for (const auto& row : j)
        if (row.is_object() && row.value("hashCode", nlohmann::json()) == "verCode" &&
            row.contains("fileSize") && row["fileSize"].is_number_integer()) {
          // The version is stored in the size field of a special row: {"hashCode": "verCode",
          // "fileSize": 100006501} gives version 100006501. It is passed on at once because the
          // bundle loader refuses to load below its minimum version.
          _localVersion = static_cast<std::uint32_t>(row["fileSize"].get<std::int64_t>());
          AssetBundleUpdateManager::Instance()->setAbVersion(_localVersion);
        }
  }
  const std::string manifestPath = PathTool::Combine(_strCacheFolder, _strManifestName);
  ZvDebug::Info("AbUpdateFilesParse:ReadLocalManifest:" + manifestPath);
  if (PathTool::FileExists(manifestPath)) {
    auto bundle = engine::AssetBundle::LoadFromFile(manifestPath);
    auto manifest = bundle ? bundle->LoadManifest() : nullptr;
    if (manifest && !ReadManifest(*manifest, _oldList)) _oldList.clear();
    if (bundle) bundle->Unload();
  } else {
    ZvDebug::InfoF("LocalManifest file is null _bHasCheckLocal = {0}", _bHasCheckLocalZip);
  }
  // With bundles listed, or with the package already tried, the check goes on to the server. An
  // empty cache takes the detour through the local package first.
  if (_bHasCheckLocalZip || !_oldList.empty())
    ReadRemoteManifest();
  else
    ReadLocalZipAssetBundle();
}

// Fills an empty cache from the package in the local bundle folder. Whatever it unpacks, config
// and manifest included, is picked up by the second ReadLocalManifest. A missing or empty package
// is no error: the check then goes on with the server alone.
void AbUpdateFilesParse::ReadLocalZipAssetBundle() {
  const std::string path = PathTool::Combine(_strZipFolder, _strManifestName + ".zip");
  ZvDebug::Info("AbUpdateFilesParse:ReadLocalZipAssetBundle:" + path);
  // Read into the staging folder (not the download cache), and dropped once unpacked.
  const std::string staged = StagingPath(_strManifestName + ".zip");
  auto done = _guard.Wrap([this, staged](HttpResult result, IHttpFile& file) {
    std::error_code ec;
    if (result == HttpResult::Succ && !file.SaveData().empty()) {
      ZipUtility::UnZipEvents events;
      events.OnStart = [] { Send(Event_START::UnZipStart); };
      events.OnFinish = [](bool ok) {
        if (!ok) ZvDebug::Info("OnReadLoaclZipCallback no data");
      };
      ZipUtility::UnzipFile(file.SaveData(), _strCacheFolder, "", &events);
    }
    fs::remove(staged, ec);
    // Set before ReadLocalManifest is called, or a cache that is still empty would send the check
    // back here without end.
    _bHasCheckLocalZip = true;
    ReadLocalManifest();
  });
  const bool queued = CdnFileManager::Instance()->DownBinaryFile(path, staged, false, done, nullptr,
                                                                 AssetBundleUpdateManager::kFileTimeOut);
  if (!queued) {
    // The callback will not run for a refused request, so the chain is carried on from here.
    _bHasCheckLocalZip = true;
    ReadLocalManifest();
  }
}

// A server that cannot be reached does not end the check: Compare then works with an empty
// _newList, finds nothing to fetch, and a filled cache stays in use.
void AbUpdateFilesParse::ReadRemoteManifest() {
  const std::string url = PathTool::Combine(_strRemoteUrl, _strManifestName);
  ZvDebug::Info("AbUpdateFilesParse:ReadRemoteManifest:" + url);
  const std::string staged = StagingPath(_strManifestName);
  auto done = _guard.Wrap([this, staged](HttpResult result, IHttpFile& file) {
    std::error_code ec;
    fs::remove(staged, ec);
    if (result == HttpResult::Succ) {
      auto bundle = engine::AssetBundle::LoadFromMemory(file.SaveData(), _strManifestName);
      auto manifest = bundle ? bundle->LoadManifest() : nullptr;
      // The answer arrived but holds no manifest, and there is no local list to fall back on. With
      // a local list the check goes on to Compare instead.
      if (!manifest && _oldList.empty() && _newList.empty()) {
        if (OnRet) OnRet(false);
        return;
      }
      if (manifest) {
        if (!ReadManifest(*manifest, _newList)) {
          // A manifest that would write outside the cache is refused as a whole.
          _newList.clear();
          Send(Event_START::Failed);
          return;
        }
        // The bytes are kept as received, to be written into the cache once the bundles they
        // describe are there.
        _downAssetBudle = file.SaveData();
      }
    }
    Compare();
  });
  if (!CdnFileManager::Instance()->DownAssetBundle(url, staged, false, done,
                                                   AssetBundleUpdateManager::kFileTimeOut))
    Compare();
}

// Chooses what to fetch. A bundle goes on the list if the old manifest lacks it, if its entry
// differs, or if its file has gone from the cache although the old manifest lists it.
void AbUpdateFilesParse::Compare() {
  // No list from either side leaves nothing to run on. An empty _newList alone is not a failure:
  // the loop then adds nothing and the check ends with Nothing.
  if (_oldList.empty() && _newList.empty()) {
    Send(Event_START::Failed);
    return;
  }
  _downList.clear();
  for (const auto& item : _newList) {
    const AbFileItem* old = FindOld(item.fileName);
    if (!old || !old->Equals(item) || !PathTool::FileExists(old->filePath)) _downList.push_back(item);
  }
  if (_downList.empty()) {
    // Nothing to fetch: the server's manifest describes the cache as it is.
    if (!_downAssetBudle.empty()) SaveManifestAndConfig(false);
    Send(Event_START::Nothing);
    return;
  }
  ReadConfig();
}

// The config is read only when bundles differ, since its version and sizes decide whether and how
// they are fetched.
void AbUpdateFilesParse::ReadConfig() {
  const std::string url = PathTool::Combine(_strRemoteUrl, kConfigName);
  ZvDebug::Info("AbUpdateFilesParse:ReadConfig:" + url);
  auto done = _guard.Wrap([this](HttpResult result, IHttpFile& file) { OnReadConfig(result, file); });
  if (!CdnFileManager::Instance()->DownloadFile(url, false, done, AssetBundleUpdateManager::kFileTimeOut)) {
    ZvDebug::InfoF("OnReadConfigCallback config vercode = {0}", 0);
    Send(Event_START::Nothing);
  }
}

// Makes two decisions: whether the version calls for an update, and whether to fetch bundles
// singly or as one package. An unreadable config leaves version at 0, which never counts as newer,
// so the check ends with Nothing.
void AbUpdateFilesParse::OnReadConfig(HttpResult result, IHttpFile& file) {
  _remoteConfig.clear();
  _hasRemoteConfig = false;
  std::uint32_t version = 0;
  std::int64_t packageSize = 0;
  if (result == HttpResult::Succ && !file.strContent().empty()) {
    nlohmann::json j = nlohmann::json::parse(file.strContent(), nullptr, false);
    if (j.is_array()) {
      for (const auto& row : j) {
        if (!row.is_object() || !row.contains("hashCode") || !row["hashCode"].is_string()) continue;
        const std::string key = row["hashCode"].get<std::string>();
        const std::int64_t size = row.contains("fileSize") && row["fileSize"].is_number_integer()
                                      ? row["fileSize"].get<std::int64_t>()
                                      : 0;
        // The first of several rows with an equal key keeps its size. The special rows land in
        // this map too, but the lookup below uses 32-digit hashes and cannot hit them.
        _abSizeList.emplace(key, size);
        if (key == "verCode") {
          _remoteVersion = static_cast<std::uint32_t>(size);
          version = _remoteVersion;
        } else if (key == "zipFile") {
          packageSize = size;
        }
      }
      _remoteConfig = file.strContent();
      _hasRemoteConfig = true;
    }
  }
  ZvDebug::InfoF("OnReadConfigCallback config vercode = {0}", version);
  // A cache without a version needs one above kMinVersion; otherwise the server's must be strictly
  // higher. Local 7 against server 7 ends with Nothing even though _downList has entries.
  const bool needed =
      (_localVersion == 0 && version > kMinVersion) || (_localVersion != 0 && _localVersion < version);
  if (!needed) {
    Send(Event_START::Nothing);
    return;
  }
  // Bundles are matched to sizes by hash, not by name. One without a row adds nothing to the
  // total.
  for (const auto& item : _downList) {
    auto it = _abSizeList.find(item.hashCode.ToString());
    if (it != _abSizeList.end()) _downLoadSize += it->second;
  }
  // Few bundles are fetched singly as long as they come to no more than half the package. With a
  // package of 100 bytes, bundles of 50 go singly and bundles of 51 bring the package. A package
  // size of 0 means none was given, and then only the number of bundles decides.
  if (static_cast<int>(_downList.size()) <= kMaxSingleBundles &&
      (packageSize == 0 || _downLoadSize <= packageSize / 2)) {
    if (OnRet) OnRet(true);
    return;
  }
  // From here on the reported size is that of the package, not the sum of the bundles.
  _downLoadSize = packageSize;
  Send(Event_START::DownStart, GetDownLoadSize());
  const std::string url = PathTool::Combine(_strRemoteUrl, _strManifestName + ".zip");
  std::error_code ec;
  fs::remove_all(StagingFolder(), ec);
  auto done = _guard.Wrap([this](HttpResult r, IHttpFile& f) { OnDownLoadZip(r, f); });
  auto progress = [](float p) { Send(Event_START::Downloading, p); };
  if (!CdnFileManager::Instance()->DownBinaryFile(url, StagingPath(_strManifestName + ".zip"), false, done,
                                                  progress, AssetBundleUpdateManager::kPackageTimeOut)) {
    ZvDebug::ErrorF("OnDownLoadZipCallback fileUrl = {0}", "error");
    Send(Event_START::Failed);
  }
}

void AbUpdateFilesParse::OnDownLoadZip(HttpResult result, IHttpFile& file) {
  std::error_code ec;
  fs::remove(StagingPath(_strManifestName + ".zip"), ec);
  if (result != HttpResult::Succ || file.SaveData().empty()) {
    ZvDebug::ErrorF("OnDownLoadZipCallback fileUrl = {0}", "error");
    Send(Event_START::Failed);
    return;
  }
  // The config and the version wait until the package is unpacked and checked (UnZip).
  std::shared_ptr<IHttpFile> package = file.weak_from_this().lock();
  // The callback gets only a reference, while the package must outlive it for UnZip. A file that
  // no shared pointer owns cannot be kept alive that way, so it ends as a failure.
  if (!package) {
    ZvDebug::ErrorF("OnDownLoadZipCallback fileUrl = {0}", "error");
    Send(Event_START::Failed);
    return;
  }
  Send(Event_START::DownFinish, package);
}

// Has to run after the bundles are in place: a manifest written earlier would make the next check
// take old files for new ones. It needs the bytes kept by ReadRemoteManifest and drops them once
// written. Without withConfig, the cached config and version stay as they are.
bool AbUpdateFilesParse::SaveManifestAndConfig(bool withConfig) {
  const std::string manifestPath = PathTool::Combine(_strCacheFolder, _strManifestName);
  ZvDebug::Info(manifestPath);
  if (!WriteFileAtomic(manifestPath, std::string_view(reinterpret_cast<const char*>(_downAssetBudle.data()),
                                                      _downAssetBudle.size()))) {
    ZvDebug::Error("SaveManifest error");
    return false;
  }
  _downAssetBudle.clear();
  if (withConfig && _hasRemoteConfig) {
    if (!WriteFileAtomic(PathTool::Combine(_strCacheFolder, kConfigName), _remoteConfig)) return false;
    // The version is raised only after the config is written, so that the running program does not
    // report a version the cache has no record of.
    AssetBundleUpdateManager::Instance()->setAbVersion(_remoteVersion);
    _localVersion = _remoteVersion;
  }
  return true;
}

bool AbUpdateFilesParse::MoveStagedIntoCache(const std::vector<AbFileItem>& items) {
  std::error_code ec;
  // Stops at the first file that cannot be moved; those already moved stay. The old manifest is
  // still in the cache then and lists their old hashes, so the next check puts them on the list
  // again.
  for (const auto& item : items) {
    const std::string staged = StagingPath(item.fileName);
    fs::create_directories(fs::path(item.filePath).parent_path(), ec);
    fs::rename(staged, item.filePath, ec);
    if (ec) {
      ZvDebug::Error("AbUpdateFilesParse: cannot move " + staged + ": " + ec.message());
      return false;
    }
  }
  return true;
}

// The hashes were compared in OnEnd as each bundle arrived. The staging folder goes in either
// case, while the manifest is written only if each move succeeded.
bool AbUpdateFilesParse::CommitBundles(const std::vector<AbFileItem>& items) {
  const bool ok = MoveStagedIntoCache(items);
  std::error_code ec;
  fs::remove_all(StagingFolder(), ec);
  return ok && SaveManifestAndConfig(false);
}

// The package is taken by value so that the coroutine keeps it alive across the wait.
engine::Routine AbUpdateFilesParse::UnZip(std::shared_ptr<IHttpFile> result) {
  co_await engine::WaitForSeconds{0.1f};
  // Read after the wait and compared after unpacking, because a handler of the UnZipStart event
  // may start a new check in between.
  const int run = _guard.run();
  const std::string staging = StagingFolder();
  std::error_code ec;
  fs::remove_all(staging, ec);
  ZipUtility::UnZipEvents events;
  events.OnStart = [] { Send(Event_START::UnZipStart); };
  bool ok = result && ZipUtility::UnzipFile(result->SaveData(), staging, "", &events);
  // Leaves without an event and without removing the staging folder, since both now belong to the
  // newer check.
  if (run != _guard.run()) co_return;  // a newer check took over
  // Every bundle of the server's manifest must be in the package with its hash, or already
  // in the cache unchanged.
  std::vector<AbFileItem> staged;
  // Example: the manifest lists A, B and C, and only B is on _downList. If the package holds A and
  // B with matching hashes, both are moved and C stays as cached. If the package lacks B, the
  // update fails, because the cache has no current copy of it.
  for (const auto& item : _newList) {
    if (!ok) break;
    const std::string path = StagingPath(item.fileName);
    if (PathTool::FileExists(path)) {
      if (HashOfFile(path) != item.hashCode) {
        ZvDebug::Error("AbUpdateFilesParse: package bundle does not match the manifest: " + item.fileName);
        ok = false;
      } else {
        staged.push_back(item);
      }
    } else if (std::any_of(_downList.begin(), _downList.end(),
                           [&](const AbFileItem& d) { return d.fileName == item.fileName; })) {
      ZvDebug::Error("AbUpdateFilesParse: package lacks " + item.fileName);
      ok = false;
    }
  }
  // No file has been moved up to this point, so a bad package leaves the cache unchanged.
  if (ok) ok = MoveStagedIntoCache(staged);
  if (ok) ok = SaveManifestAndConfig(true);
  fs::remove_all(staging, ec);
  Send(ok ? Event_START::Finish : Event_START::Failed);
}

// ---- AssetBundleUpdateManager ----

void AssetBundleUpdateManager::Init() {
  _abVersion = 0;
  // One string serves as the manifest's file name, the package's name before ".zip" and the last
  // folder of the local bundle path.
  _strManifestName = "Android";
  _strRemoteUrl = _strServerRootUrl;
  _strAssetBundleFolder = PathTool::Combine(TumblefinPath::Instance()->AssetBundlePath(), _strManifestName);
  _strLoacelFilePath = TumblefinPath::Instance()->CacheAssetBundlePath();
  ZvDebug::Info("_strRemoteUrl:" + _strRemoteUrl);
  ZvDebug::Info("_strAssetBundleFolder:" + _strAssetBundleFolder);
  ZvDebug::Info("_strLoacelFilePath:" + _strLoacelFilePath);
  _fileParse.OnRet = [this](bool ok) { OnParseRet(ok); };
  _downMgr.OnAllDone = [this](bool ok) {
    // Commits the same list that OnParseRet handed to the downloads. A failed commit is reported
    // like a failed download.
    if (ok) ok = _fileParse.CommitBundles(_fileParse.GetDownList());
    if (!ok) {
      std::error_code ec;
      fs::remove_all(AbUpdateFilesParse::StagingFolder(), ec);
    }
    Send(ok ? Event_START::Finish : Event_START::Failed);
  };
}

// Both fields are set: Init copies _strServerRootUrl into _strRemoteUrl, so setting just the
// latter would be undone by a later Init. A refused address leaves both unchanged. A check already
// running keeps the address it was started with.
bool AssetBundleUpdateManager::SetServerRootUrl(const std::string& url) {
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
  _strServerRootUrl = url;
  _strRemoteUrl = url;
  return true;
}

void AssetBundleUpdateManager::StartCheckUpdateAB() {
  _fileParse.InitParse(_strAssetBundleFolder, _strRemoteUrl, _strLoacelFilePath, _strManifestName);
}

void AssetBundleUpdateManager::OnParseRet(bool ok) {
  if (!ok) {
    Send(Event_START::Failed);
    return;
  }
  Send(Event_START::DownStart, _fileParse.GetDownLoadSize());
  std::vector<AbFileItem> list = _fileParse.GetDownList();
  // Read before the list is moved from, as its content cannot be relied on afterwards.
  const bool empty = list.empty();
  _downMgr.StartDownloadList(std::move(list));
  if (empty) Send(Event_START::Nothing);
}

}  // namespace ZvLib
