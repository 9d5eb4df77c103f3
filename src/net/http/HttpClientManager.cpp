/*
 * Queues HTTP requests as items and drives them from the per-frame Update. Each request call
 * prepares an item and passes it to Queue, which activates the object so that Update runs; Update
 * deactivates it again once it finds the list empty. For the CDN file cache, MakeFile builds the
 * matching file item, which then enters the same queue through the IHttpFile overload.
 */
#include "net/http/HttpClientManager.h"

#include "net/http/HttpFile.h"

namespace ZvLib {

void HttpClientManager::RegisterWithCdn() {
  // The plus turns the lambda into a plain function pointer. Instance() runs when the factory is
  // called, not at registration, so registering during static initialisation does not create the
  // manager.
  CdnHttp::RegisterFactory(+[]() -> ICdnHttpClient* { return HttpClientManager::Instance(); });
}

namespace {
// Registers as soon as this manager is part of the program; start-up calls RegisterWithCdn
// as well, for programs that never name the manager before the cache is used.
const bool kRegistered = (HttpClientManager::RegisterWithCdn(), true);
}  // namespace

void HttpClientManager::onAwake() {
  SingletonBehaviorAutoCreateNoDestroy::onAwake();
  // Nothing to poll yet: the first request wakes the object.
  if (Instance() == this) gameObject()->SetActive(false);
}

// Activation belongs to every queueing, because Update may have switched the object off since the
// last one.
int HttpClientManager::Queue(std::shared_ptr<HttpItem> item) {
  _httpList.push_back(std::move(item));
  gameObject()->SetActive(true);
  return 0;
}

int HttpClientManager::reqHttpGet(const std::string& strUrl, float timeOut, onHttpCallback func) {
  // A refused request does not keep or call its callback; the caller learns of it from the -1
  // alone.
  if (strUrl.empty()) return -1;
  auto item = std::make_shared<HttpItem>();
  item->init(strUrl, timeOut, std::move(func));
  return Queue(std::move(item));
}

int HttpClientManager::reqHttpPost(const std::string& strUrl, float timeOut, const engine::WebForm& data,
                                   onHttpCallback func) {
  if (strUrl.empty()) return -1;
  auto item = std::make_shared<HttpItem>();
  item->init(strUrl, data, timeOut, std::move(func));
  return Queue(std::move(item));
}

int HttpClientManager::reqHttpPost(const std::string& strUrl, float timeOut,
                                   const std::vector<std::uint8_t>& postData,
                                   const engine::HeaderMap* headers, onHttpCallback func) {
  if (strUrl.empty()) return -1;
  auto item = std::make_shared<HttpItem>();
  item->init(strUrl, postData, headers, timeOut, std::move(func));
  return Queue(std::move(item));
}

// Takes an item the caller has prepared and may go on sharing, for instance to read its outcome
// after the callback.
int HttpClientManager::reqHttpGet(std::shared_ptr<HttpItem> item, float timeOut, onHttpCallback func) {
  if (!item) return -1;
  // An item without a URL gets no request; its first poll fails with Error.
  item->init(timeOut, std::move(func));
  return Queue(std::move(item));
}

int HttpClientManager::reqHttpGetWithParam(const std::string& strUrl, float timeOut, onHttpCallbackParam func,
                                           std::any param) {
  if (strUrl.empty()) return -1;
  // This item type carries the caller's param alongside the callback.
  auto item = std::make_shared<HttpItemparam>();
  item->init(strUrl, timeOut, std::move(func), std::move(param));
  return Queue(std::move(item));
}

std::shared_ptr<IHttpFile> HttpClientManager::MakeFile(const CdnFileRequest& request) {
  std::shared_ptr<HttpFile> file;
  switch (request.kind) {
    case CdnFileKind::Picture: {
      // The fields particular to a kind are filled through its own type, before the pointer is
      // widened to HttpFile.
      auto picture = std::make_shared<HttpPicture>();
      picture->imageObj = request.image;
      picture->rawImageObj = request.rawImage;
      file = picture;
      break;
    }
    case CdnFileKind::Txt:
      file = std::make_shared<HttpTxt>();
      break;
    case CdnFileKind::Binary:
      file = std::make_shared<HttpBinary>();
      break;
    case CdnFileKind::AssetBundle:
      file = std::make_shared<HttpAssetBudle>();
      break;
    case CdnFileKind::Zip: {
      auto zip = std::make_shared<HttpZip>();
      zip->outputPath = request.outputPath;
      file = zip;
      break;
    }
  }
  // The cache flag before the URL, so that a cached copy is found; the save path after it.
  if (request.setUseCache) file->setUseCache(request.useCache);
  file->SetUrl(request.url);
  if (!request.filePath.empty()) {
    if (request.saveFileBeforeDownload)
      file->saveFile(request.filePath, false);
    else
      file->setFilePath(request.filePath);
  }
  file->setOnCallback(request.onCallback);
  file->OnProgressCallback = request.onProgress;
  return file;
}

int HttpClientManager::reqHttpGet(const std::shared_ptr<IHttpFile>& item, float timeOut,
                                  onHttpCallback func) {
  // A null item, or one that is not an HttpFile, becomes null here and is refused with -1 by the
  // next call. The variable's type selects the HttpItem overload; passing an IHttpFile pointer
  // would call this method again.
  std::shared_ptr<HttpItem> file = std::dynamic_pointer_cast<HttpFile>(item);
  return reqHttpGet(std::move(file), timeOut, std::move(func));
}

void HttpClientManager::Update() {
  // Transfers advance before the items are polled, so an item can see this frame's progress at
  // once.
  engine::WebRequest::PumpAll();
  const size_t n = _httpList.size();
  if (n == 0) {
    gameObject()->SetActive(false);
    return;
  }
  // The count is taken before the loop, which keeps newly queued items out of this pass; the
  // second test covers a list that became shorter meanwhile. With three items of which the second
  // ends, the first two are polled, index 1 is erased and the third waits for the next frame.
  for (size_t i = 0; i < n && i < _httpList.size(); ++i) {
    // The copy keeps the item alive and reachable: a push_back from its callback may move the
    // vector's storage, and a reference into it would dangle.
    std::shared_ptr<HttpItem> item = _httpList[i];  // a callback may queue more items
    item->update();
    if (item->isFinish()) {
      _httpList.erase(_httpList.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
}

}  // namespace ZvLib
