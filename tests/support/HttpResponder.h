// A scripted HTTP(S) responder on 127.0.0.1 for tests: routes by path with a status, body,
// headers, a delay before answering or a stall (never answers), one request per connection.
// The TLS form makes a self-signed certificate for 127.0.0.1 at start-up in a temporary
// folder; point the client's CA file at CaFile() so that certificate checks stay on.
// Runs its own Asio thread; every method may be called from the test's thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HangLimit.h"

namespace fishtest {

struct HttpRoute {
  int status = 200;
  std::string reason = "OK";
  std::string body;
  std::map<std::string, std::string> headers;
  std::chrono::milliseconds delay{0};  // wait before answering
  bool stall = false;                  // never answer; hold the connection until the client leaves
  std::size_t sendOnly = std::string::npos;  // declare the whole body, send this many bytes, close

  static HttpRoute Body(std::string body, int status = 200, std::string reason = "OK") {
    HttpRoute r;
    r.body = std::move(body);
    r.status = status;
    r.reason = std::move(reason);
    return r;
  }
  // The whole body's length in the header, then only its first `keep` bytes and the end of the
  // connection: a download cut short.
  static HttpRoute Truncated(std::string body, std::size_t keep) {
    HttpRoute r = Body(std::move(body));
    r.sendOnly = keep;
    return r;
  }
  static HttpRoute Stall() {
    HttpRoute r;
    r.stall = true;
    return r;
  }
  HttpRoute& Header(std::string name, std::string value) {
    headers[std::move(name)] = std::move(value);
    return *this;
  }
  HttpRoute& Delay(std::chrono::milliseconds d) {
    delay = d;
    return *this;
  }
};

struct HttpRecordedRequest {
  std::string method;
  std::string target;                          // path and query as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class HttpResponder {
 public:
  enum class Mode { Plain, Tls };
  explicit HttpResponder(Mode mode = Mode::Plain);
  ~HttpResponder();
  HttpResponder(const HttpResponder&) = delete;
  HttpResponder& operator=(const HttpResponder&) = delete;

  // Adds or replaces the route for a path (the target without its query). Unknown paths
  // answer 404.
  void Route(const std::string& path, HttpRoute route);

  std::uint16_t Port() const;
  // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
  std::string BaseUrl() const;
  std::string Url(const std::string& pathAndQuery) const { return BaseUrl() + pathAndQuery; }
  // The PEM certificate the TLS form serves (empty for the plain form).
  std::string CaFile() const;

  std::vector<HttpRecordedRequest> Requests() const;
  // The latest request, or an empty one when none came (a test then fails on its fields).
  HttpRecordedRequest LastRequest() const;
  int RequestCount(const std::string& path) const;
  // Connections of stalled routes that the client closed.
  int ClosedStalls() const;

  // Polls `pred` until it holds or `limit` passes (by default only a hang's); whether it held.
  static bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = kHangLimit);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace fishtest
