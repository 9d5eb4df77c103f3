/*
 * Each download method fills a CdnFileRequest, has the HTTP client turn it into an item and queues
 * that item with a time-out. Picture requests go through InitDownPicture, which sends the first
 * cached request for a file name and parks later ones in _samefileDict until OnDownload learns how
 * the first ended. The other kinds go through Queue and are not merged. A client or factory has to
 * be registered before the first request, or the download methods return false.
 */
#include "resources/CdnFileManager.h"

#include "engine/ui/Graphic.h"
#include "framework/ZvDebug.h"
#include "resources/AtlasManager.h"

namespace ZvLib {

namespace {
ICdnHttpClient* g_client = nullptr;
ICdnHttpClient* (*g_factory)() = nullptr;
}  // namespace

void CdnHttp::Register(ICdnHttpClient* client) { g_client = client; }
void CdnHttp::RegisterFactory(ICdnHttpClient* (*factory)()) { g_factory = factory; }
// A registered client wins over the factory. The factory's result is not kept, and making an item
// and queueing it each ask again, so the factory must return one lasting client, not a new one per
// call.
ICdnHttpClient* CdnHttp::Client() {
  if (g_client) return g_client;
  return g_factory ? g_factory() : nullptr;
}

namespace {

std::shared_ptr<IHttpFile> Make(const CdnFileRequest& request) {
  ICdnHttpClient* client = CdnHttp::Client();
  if (!client) {
    ZvDebug::Error("CdnFileManager: no HTTP client registered");
    return nullptr;
  }
  return client->MakeFile(request);
}

int QueueItem(const std::shared_ptr<IHttpFile>& item, float timeOut, onHttpCallback func) {
  ICdnHttpClient* client = CdnHttp::Client();
  return client ? client->reqHttpGet(item, timeOut, std::move(func)) : -1;
}

}  // namespace

bool CdnFileManager::DownImage(engine::ui::Image* image, const std::string& url, bool useCache,
                               bool defaultImage, OnDownCdnFile callBack) {
  // The placeholder goes in before the request is queued, so it cannot overwrite a picture this
  // request brings.
  if (defaultImage && image) {
    // As the toolkit's picture helper shows an atlas sprite: the atlas handle is cleared after
    // use, and a missing atlas or sprite leaves the image as it was.
    if (std::shared_ptr<IAtlas> atlas = AtlasManager::Instance()->LoadAtlas(kDefaultAtlas, false)) {
      if (auto sprite = atlas->getSprite(kDefaultSprite, "png")) image->SetSprite(sprite);
      atlas->Clear();
    }
  }
  CdnFileRequest r;
  r.kind = CdnFileKind::Picture;
  r.setUseCache = true;
  r.useCache = useCache;
  r.url = url;
  r.image = image;
  r.onCallback = std::move(callBack);
  return InitDownPicture(Make(r));
}

bool CdnFileManager::DownRawImage(engine::ui::RawImage* image, const std::string& url, bool useCache) {
  CdnFileRequest r;
  r.kind = CdnFileKind::Picture;
  r.setUseCache = true;
  r.useCache = useCache;
  r.url = url;
  r.rawImage = image;
  return InitDownPicture(Make(r));
}

bool CdnFileManager::DownTexture(const std::string& url, const std::string& filePath,
                                 OnDownCdnFile callBackFunc, bool useCache) {
  if (url.empty() || filePath.empty()) return false;
  CdnFileRequest r;
  r.kind = CdnFileKind::Picture;
  r.setUseCache = true;
  r.useCache = useCache;
  r.url = url;
  r.filePath = filePath;
  r.onCallback = std::move(callBackFunc);
  return InitDownPicture(Make(r));
}

bool CdnFileManager::DownTexture(const std::string& url, OnDownCdnFile callBackFunc, bool useCache) {
  CdnFileRequest r;
  r.kind = CdnFileKind::Picture;
  r.setUseCache = true;
  r.useCache = useCache;
  r.url = url;
  r.onCallback = std::move(callBackFunc);
  return InitDownPicture(Make(r));
}

// True means the item was handed over, not that the file arrived. No completion function is
// passed, so OnDownload stays out of it.
bool CdnFileManager::Queue(const CdnFileRequest& request, float timeOut) {
  auto item = Make(request);
  if (!item) return false;
  QueueItem(item, timeOut, nullptr);
  return true;
}

bool CdnFileManager::DownTxtFile(const std::string& url, const std::string& filePath,
                                 OnDownCdnFile callBackFunc, std::uint32_t timeOut) {
  if (url.empty()) return false;
  CdnFileRequest r;
  // setUseCache stays untouched here, unlike in the other download methods, so the request states
  // no cache choice.
  r.kind = CdnFileKind::Txt;
  r.url = url;
  r.filePath = filePath;
  r.onCallback = std::move(callBackFunc);
  return Queue(r, static_cast<float>(timeOut));
}

bool CdnFileManager::DownAssetBundle(const std::string& url, const std::string& filePath, bool useCache,
                                     OnDownCdnFile callBackFunc, std::uint32_t timeOut) {
  if (url.empty()) return false;
  CdnFileRequest r;
  r.kind = CdnFileKind::AssetBundle;
  r.setUseCache = true;
  r.useCache = useCache;
  r.url = url;
  r.filePath = filePath;
  r.onCallback = std::move(callBackFunc);
  return Queue(r, static_cast<float>(timeOut));
}

bool CdnFileManager::DownloadFile(const std::string& url, bool bUseCache, OnDownCdnFile callBackFunc,
                                  std::uint32_t timeOut) {
  CdnFileRequest r;
  r.kind = CdnFileKind::Txt;
  r.setUseCache = true;
  r.useCache = bUseCache;
  r.url = url;
  r.onCallback = std::move(callBackFunc);
  return Queue(r, static_cast<float>(timeOut));
}

bool CdnFileManager::DownBinaryFile(const std::string& url, const std::string& saveFilePath, bool useCache,
                                    OnDownCdnFile callBackFunc, OnHttpProgressCallback callProgress,
                                    std::uint32_t timeOut) {
  if (url.empty()) return false;
  CdnFileRequest r;
  r.kind = CdnFileKind::Binary;
  r.setUseCache = true;
  r.useCache = useCache;
  r.url = url;
  r.filePath = saveFilePath;
  r.saveFileBeforeDownload = true;
  r.onCallback = std::move(callBackFunc);
  r.onProgress = std::move(callProgress);
  return Queue(r, static_cast<float>(timeOut));
}

bool CdnFileManager::DownZipFile(const std::string& url, const std::string& saveFilePath,
                                 const std::string& unzipPath, OnDownCdnFile callBackFunc,
                                 std::uint32_t timeOut) {
  if (url.empty()) return false;
  CdnFileRequest r;
  r.kind = CdnFileKind::Zip;
  r.setUseCache = true;
  // Archives leave the caller no choice: the cache is always asked for.
  r.useCache = true;
  r.url = url;
  r.filePath = saveFilePath;
  r.saveFileBeforeDownload = true;
  r.outputPath = unzipPath;
  r.onCallback = std::move(callBackFunc);
  return Queue(r, static_cast<float>(timeOut));
}

bool CdnFileManager::InitDownPicture(const std::shared_ptr<IHttpFile>& item) {
  if (!item) return false;
  // The order matters: checkSameDown adds an entry as a side effect, so an uncached request must
  // not reach it. True covers a request that is only waiting as well as one that was queued.
  if (item->UseCache() && checkSameDown(item->fileName(), item)) return true;
  // The manager lives for the run, but a test may free it: the callback checks first.
  std::weak_ptr<void> alive = LifeToken();
  QueueItem(item, kPictureTimeOut, [this, alive](HttpResult result, const std::string& fileName) {
    if (alive.expired()) return;
    OnDownload(result, fileName);
  });
  return true;
}

// Returns false to the first request for a file name, which must then start the download, and true
// to those parked behind it. Three equal requests give false, true, true and leave two items in
// the list; an empty entry alone already marks a running download.
bool CdnFileManager::checkSameDown(const std::string& fileName, const std::shared_ptr<IHttpFile>& item) {
  auto it = _samefileDict.find(fileName);
  if (it == _samefileDict.end()) {
    _samefileDict.emplace(fileName, std::vector<std::shared_ptr<IHttpFile>>{});
    return false;
  }
  it->second.push_back(item);
  return true;
}

void CdnFileManager::OnDownload(HttpResult result, const std::string& fileName) {
  auto it = _samefileDict.find(fileName);
  // No entry is normal after an uncached picture or after Clear.
  if (it == _samefileDict.end()) return;
  std::vector<std::shared_ptr<IHttpFile>> waiting = std::move(it->second);
  // The entry goes before anything is queued or called back, so a callback that asks for the same
  // file starts a fresh download instead of joining a list already taken.
  _samefileDict.erase(it);
  if (result == HttpResult::Succ) {
    for (const auto& item : waiting) QueueItem(item, kPictureTimeOut, nullptr);
    return;
  }
  // The file did not arrive: whoever waited for it hears so instead of waiting forever.
  for (const auto& item : waiting) item->CallBack(result);
}

// Waiting requests are dropped without being called back; a download still running then finds no
// entry in OnDownload, unless a newer request made one.
void CdnFileManager::Clear() {
  _samefileDict.clear();
  ManagerBase::Clear();
}

void CdnFileManager::Release() {
  ManagerBase::Release();
  _samefileDict.clear();
}

}  // namespace ZvLib
