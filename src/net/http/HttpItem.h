// One HTTP request of the client: an item that wraps one host web request and ends exactly
// once, through onRecvData (status 200) or onFailed. Items are polled by HttpClientManager on
// the main thread, once per frame; everything here runs on the main thread.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/WebRequest.h"
#include "resources/CdnHttpInterface.h"

namespace ZvLib {

using onHttpCallbackParam =
    std::function<void(HttpResult result, const std::string& text, const std::any& param)>;

class HttpItem {
 public:
  HttpItem() = default;
  virtual ~HttpItem() = default;
  HttpItem(const HttpItem&) = delete;
  HttpItem& operator=(const HttpItem&) = delete;

  virtual void SetUrl(const std::string& url);
  // A GET of `url`; the time-out counts from here.
  virtual bool init(const std::string& url, float timeOut, onHttpCallback func);
  // A GET of the URL set beforehand; false (and nothing set) when there is none.
  virtual bool init(float timeOut, onHttpCallback func);
  virtual void onRecvData();
  virtual void onFailed(HttpResult result, const std::string& text);

  // A POST of a web form, or of raw bytes with optional headers (null: none).
  bool init(const std::string& url, const engine::WebForm& formData, float timeOut, onHttpCallback func);
  bool init(const std::string& url, const std::vector<std::uint8_t>& postData,
            const engine::HeaderMap* headers, float timeOut, onHttpCallback func);

  // The response status from the status line; 200 for a URL that is not an "http" URL.
  // Throws std::invalid_argument when the status is not a number.
  int ParseHttpRet() const;
  // One poll step (see HttpClientManager).
  void update();

  bool isFinish() const { return _isFinish; }
  const std::string& strUrl() const { return _strUrl; }
  const engine::WebRequest* webRequest() const { return _webRequest.get(); }

  OnHttpProgressCallback OnProgressCallback;
  bool bUseCache = true;

 protected:
  // Runs one of the caller's callbacks. A callback that throws has already been given its
  // result: the exception is logged and not reported to it a second time.
  template <typename F, typename... Args>
  void InvokeCallback(const F& fn, Args&&... args) {
    if (!fn) return;
    try {
      fn(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
      LogCallbackException(e.what());
    } catch (...) {
      LogCallbackException("unknown exception");
    }
  }
  void LogCallbackException(const char* what) const;
  void StartClock(float timeOut, onHttpCallback func);

  float _timeOut = 0;
  std::unique_ptr<engine::WebRequest> _webRequest;
  onHttpCallback _onFunc;
  std::int64_t _startTime = 0;  // host realtime at init, in ticks of 100 ns
  bool _isFinish = false;
  std::string _strUrl;
};

// An item that hands the caller's object back with the result.
class HttpItemparam : public HttpItem {
 public:
  bool init(const std::string& url, float timeOut, onHttpCallbackParam func, std::any param);
  using HttpItem::init;
  void onRecvData() override;
  void onFailed(HttpResult result, const std::string& text) override;

 private:
  onHttpCallbackParam _onParamFunc;
  std::any _param;
};

// Ticks of 100 ns on the host's monotonic realtime clock.
std::int64_t HttpNowTicks();

}  // namespace ZvLib
