/*
 * Each item polls one web request and turns its end into a single result for the caller. An init
 * overload stores the time-out, the callback and the start time, then creates the GET or POST
 * request; update is then called repeatedly until isFinish() is true. Each poll reports progress,
 * then either returns to wait or picks an outcome: status 200 goes to onRecvData, everything else
 * to onFailed. HttpItemparam overrides those two methods to add a callback that also receives a
 * stored object.
 */
#include "net/http/HttpItem.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "engine/core/Time.h"
#include "framework/AsciiText.h"
#include "framework/ZvDebug.h"

namespace ZvLib {

// Seconds become ticks by a factor of 1e7, so 1.5 s gives 15,000,000; update divides by the same
// factor.
std::int64_t HttpNowTicks() { return static_cast<std::int64_t>(engine::Time::realtimeAsDouble() * 1e7); }

void HttpItem::LogCallbackException(const char* what) const {
  // The query may carry a signature or a device id: the log gets the address only.
  ZvDebug::ErrorF("HttpItem {0}: callback raised: {1}", _strUrl.substr(0, _strUrl.find('?')), what);
}

void HttpItem::StartClock(float timeOut, onHttpCallback func) {
  _timeOut = timeOut;
  _onFunc = std::move(func);
  _startTime = HttpNowTicks();
}

void HttpItem::SetUrl(const std::string& url) { _strUrl = url; }

bool HttpItem::init(const std::string& url, float timeOut, onHttpCallback func) {
  StartClock(timeOut, std::move(func));
  SetUrl(url);
  _webRequest = engine::WebRequest::Get(_strUrl);
  return true;
}

bool HttpItem::init(float timeOut, onHttpCallback func) {
  if (_strUrl.empty()) return false;
  StartClock(timeOut, std::move(func));
  _webRequest = engine::WebRequest::Get(_strUrl);
  return true;
}

bool HttpItem::init(const std::string& url, const engine::WebForm& formData, float timeOut,
                    onHttpCallback func) {
  StartClock(timeOut, std::move(func));
  // Unlike the GET overload, a POST keeps a URL stored earlier by SetUrl; the argument only fills
  // an empty one.
  if (_strUrl.empty()) SetUrl(url);
  _webRequest = engine::WebRequest::Post(_strUrl, formData);
  return true;
}

bool HttpItem::init(const std::string& url, const std::vector<std::uint8_t>& postData,
                    const engine::HeaderMap* headers, float timeOut, onHttpCallback func) {
  StartClock(timeOut, std::move(func));
  if (_strUrl.empty()) SetUrl(url);
  _webRequest = engine::WebRequest::Post(_strUrl, postData, headers);
  return true;
}

void HttpItem::onRecvData() {
  // The test comes first because the response text is fetched before InvokeCallback can check for
  // an empty callback.
  if (_onFunc) InvokeCallback(_onFunc, HttpResult::Succ, _webRequest->text());
}

void HttpItem::onFailed(HttpResult result, const std::string& text) { InvokeCallback(_onFunc, result, text); }

int HttpItem::ParseHttpRet() const {
  if (!_webRequest) return 0;
  // Local "file:///" and "jar:file://" reads have no status line. The scheme is compared
  // without letter case, as the transfer compares it: "HTTP://" is an HTTP request too.
  const std::string& url = _webRequest->url();
  if (!StartsWithNoCase(url, "http")) return 200;
  const auto& headers = _webRequest->responseHeaders();
  auto it = headers.find("STATUS");
  if (it == headers.end() || it->second.empty()) return 0;
  std::vector<std::string> parts;
  size_t start = 0;
  const std::string& line = it->second;
  // The <= keeps an empty last part: "HTTP/1.1 " splits into "HTTP/1.1" and "", which then throws
  // below instead of returning 0.
  while (start <= line.size()) {
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    parts.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  if (parts.size() < 2) return 0;
  int status = 0;
  const std::string& code = parts[1];
  auto [ptr, ec] = std::from_chars(code.data(), code.data() + code.size(), status);
  // The number must fill the whole part: "HTTP/1.1 200 OK" gives 200, while "200x" stops at the x
  // and throws, which update reports as HttpResult::Error.
  if (ec != std::errc() || ptr != code.data() + code.size())
    throw std::invalid_argument("Input string was not in a correct format: " + code);
  return status;
}

void HttpItem::update() {
  if (_isFinish) return;
  try {
    // An item queued without a URL has no request: it can only fail.
    if (!_webRequest) throw std::runtime_error("no web request (empty URL)");
    if (OnProgressCallback) InvokeCallback(OnProgressCallback, _webRequest->progress());
    if (!_webRequest->isDone()) {
      const double passed = static_cast<double>(HttpNowTicks() - _startTime) / 1e7;
      // A time-out of 0 or less means waiting without limit. With _timeOut 10 and a start at
      // 50,000,000 ticks, the poll at 150,000,000 has passed 10.0 s and ends the item.
      if (_timeOut > 0 && passed >= _timeOut) {
        // A late answer is never looked at; stop the transfer instead of leaving it running.
        _webRequest->Dispose();
        onFailed(HttpResult::TimeOut, "timeOut");
      } else {
        return;
      }
    } else if (_webRequest->error().empty()) {
      const int status = ParseHttpRet();
      if (status == 200)
        onRecvData();
      else
        onFailed(HttpResult::Failed, FormatText("code = {0}", status));
    } else {
      onFailed(HttpResult::Failed, _webRequest->error());
    }
  } catch (const std::exception& e) {
    if (_webRequest) _webRequest->Dispose();
    onFailed(HttpResult::Error, e.what());
  }
  // Set after the result callback has run, so isFinish() still reads false inside that callback.
  _isFinish = true;
}

bool HttpItemparam::init(const std::string& url, float timeOut, onHttpCallbackParam func, std::any param) {
  _onParamFunc = std::move(func);
  _param = std::move(param);
  // The base gets no plain callback, so only _onParamFunc reports; the calls made with the empty
  // _onFunc do nothing.
  return HttpItem::init(url, timeOut, nullptr);
}

void HttpItemparam::onRecvData() {
  HttpItem::onRecvData();
  InvokeCallback(_onParamFunc, HttpResult::Succ, _webRequest->text(), _param);
}

void HttpItemparam::onFailed(HttpResult result, const std::string& text) {
  InvokeCallback(_onFunc, result, text);
  InvokeCallback(_onParamFunc, result, text, _param);
}

}  // namespace ZvLib
