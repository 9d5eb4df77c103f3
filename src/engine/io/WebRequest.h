// The host's web request: one HTTP(S) GET or POST on libcurl's multi interface, or a local
// read of a "file://" or "jar:file://" address. Main thread only: transfers advance only inside
// WebRequest::PumpAll(), which the HTTP client calls once per frame; there are no curl threads.
// Certificate checks are always on.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct Picture;

// Field names compare without regard to letter case, as HTTP header names do.
struct CaseLess {
  bool operator()(std::string_view a, std::string_view b) const;
  using is_transparent = void;
};
using HeaderMap = std::map<std::string, std::string, CaseLess>;

// A web form: fields posted as application/x-www-form-urlencoded, in the order added.
class WebForm {
 public:
  void AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
  }
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

class WebRequest {
 public:
  // Starts the request at once. "file://" and "jar:file://" addresses are read from the
  // package or persistent folder without curl and are done as soon as they are made.
  static std::unique_ptr<WebRequest> Get(std::string url);
  static std::unique_ptr<WebRequest> Post(std::string url, const WebForm& form);
  // Raw bytes; `headers` may be null.
  static std::unique_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body,
                                          const HeaderMap* headers);

  ~WebRequest();  // cancels a transfer still running
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  // Empty unless the transfer failed (connection, TLS, local read). An HTTP status other
  // than 200 is not an error here: the status line tells it.
  const std::string& error() const { return error_; }
  // The response headers of the final response; the status line is under "STATUS".
  const HeaderMap& responseHeaders() const { return headers_; }
  long responseCode() const { return responseCode_; }
  const std::vector<std::uint8_t>& bytes() const { return body_; }
  std::string text() const { return std::string(body_.begin(), body_.end()); }
  // The body decoded as a PNG or JPG picture; empty when it is none (or not done).
  std::shared_ptr<const Picture> picture() const;
  // Download progress 0..1 (0 while the size is unknown, 1 once done).
  float progress() const;

  // Stops the transfer; the request then stays as it is and is never done.
  void Dispose();

  // Advances every running transfer without blocking and completes those that ended.
  static void PumpAll();
  // Number of curl transfers still running (for tests).
  static int RunningCount();

  // A CA bundle file used for certificate checks in place of the system's (tests only);
  // empty restores the system's.
  static void SetCaFile(std::string path);

  struct Impl;  // libcurl state, defined in WebRequest.cpp

 private:
  WebRequest() = default;
  void StartCurl(const std::vector<std::uint8_t>* body, const HeaderMap* headers, bool isPost);
  void ReadLocal();
  void Finish(int curlCode);

  std::string url_;
  bool done_ = false;
  bool disposed_ = false;
  std::string error_;
  HeaderMap headers_;
  long responseCode_ = 0;
  std::vector<std::uint8_t> body_;
  std::unique_ptr<Impl> impl_;
  mutable std::optional<std::shared_ptr<const Picture>> picture_;
};

// The local file a "file://" or "jar:file://" URL names, when it lies inside the package or
// persistent folder; empty otherwise. "jar:file://{apk}!/X" names X inside the package folder.
std::string LocalPathOfUrl(std::string_view url);

}  // namespace engine
