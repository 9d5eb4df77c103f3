// Runs every HTTP request of the client on the main thread. Queued items are polled once per
// frame in queue order, and at most one item ends per frame: the poll stops at the first item
// that ended, and items queued during the poll (by a completion callback) are first polled on
// the next frame. The manager's object is inactive while nothing is queued, so it costs
// nothing when idle; the host's web transfers advance in the same per-frame step.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/SingletonBehavior.h"
#include "net/http/HttpItem.h"
#include "resources/CdnHttpInterface.h"

namespace ZvLib {

class IHttpClientManager {
 public:
  virtual ~IHttpClientManager() = default;
  // All return 0 when the item was queued and -1 when the request was refused.
  virtual int reqHttpGet(const std::string& strUrl, float timeOut, onHttpCallback func) = 0;
  virtual int reqHttpPost(const std::string& strUrl, float timeOut, const engine::WebForm& data,
                          onHttpCallback func) = 0;
  virtual int reqHttpPost(const std::string& strUrl, float timeOut, const std::vector<std::uint8_t>& postData,
                          const engine::HeaderMap* headers, onHttpCallback func) = 0;
  virtual int reqHttpGet(std::shared_ptr<HttpItem> item, float timeOut, onHttpCallback func) = 0;
  virtual int reqHttpGetWithParam(const std::string& strUrl, float timeOut, onHttpCallbackParam func,
                                  std::any param) = 0;
};

class HttpClientManager : public SingletonBehaviorAutoCreateNoDestroy<HttpClientManager>,
                          public IHttpClientManager,
                          public ICdnHttpClient {
 public:
  static constexpr const char* kName = "HttpClientManager";

  // Lets the libraries below net (the CDN file cache) reach this manager. Called at start-up.
  static void RegisterWithCdn();

  int reqHttpGet(const std::string& strUrl, float timeOut, onHttpCallback func) override;
  int reqHttpPost(const std::string& strUrl, float timeOut, const engine::WebForm& data,
                  onHttpCallback func) override;
  int reqHttpPost(const std::string& strUrl, float timeOut, const std::vector<std::uint8_t>& postData,
                  const engine::HeaderMap* headers, onHttpCallback func) override;
  int reqHttpGet(std::shared_ptr<HttpItem> item, float timeOut, onHttpCallback func) override;
  int reqHttpGetWithParam(const std::string& strUrl, float timeOut, onHttpCallbackParam func,
                          std::any param) override;

  // ICdnHttpClient
  std::shared_ptr<IHttpFile> MakeFile(const CdnFileRequest& request) override;
  int reqHttpGet(const std::shared_ptr<IHttpFile>& item, float timeOut, onHttpCallback func) override;

  std::size_t QueuedCount() const { return _httpList.size(); }

 protected:
  void onAwake() override;
  void Update() override;

 private:
  int Queue(std::shared_ptr<HttpItem> item);

  std::vector<std::shared_ptr<HttpItem>> _httpList;
};

}  // namespace ZvLib
