/*
 * Runs HTTP(S) transfers on one curl multi handle shared by the process and answers local
 * addresses straight from disk. Get and Post build a request: StartCurl configures a network one
 * and lists it as running, while a local one is finished before it is returned. PumpAll lets curl
 * invoke the callbacks that fill headers, body and progress counters, then passes ended transfers
 * to Finish. Finish and Dispose both take the handle off the multi handle and the running list, so
 * whichever comes first ends the transfer.
 */
#include "engine/io/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/io/Paths.h"
#include "engine/io/Picture.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

// A body larger than this fails the transfer instead of exhausting memory.
constexpr size_t kMaxBodyBytes = size_t{512} * 1024 * 1024;
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kMaxRedirects = 5;

// The casts are needed because std::tolower is undefined for negative values, which a non-ASCII
// byte has where char is signed.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Compares whole path components: with root /data/app, /data/app/a.txt becomes "a.txt" and passes,
// while /data/app2/a.txt becomes "../app2/a.txt" and fails. The caller must pass `file` in
// canonical form, since only the root is resolved here.
bool IsInside(const std::filesystem::path& file, const std::string& rootText) {
  if (rootText.empty()) return false;
  std::error_code ec;
  auto root = std::filesystem::weakly_canonical(rootText, ec);
  if (ec) return false;
  auto rel = file.lexically_relative(root);
  if (rel.empty()) return false;
  auto first = rel.begin();
  return first != rel.end() && *first != ".." && !rel.is_absolute();
}

// The process's curl multi handle and the requests running on it. Main thread only.
struct Session {
  CURLM* multi = nullptr;
  std::vector<WebRequest*> running;  // not owned: a request removes itself when it ends or dies
  std::string caFile;

  Session() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
  ~Session() {
    if (multi) curl_multi_cleanup(multi);
  }
};

Session& TheSession() {
  static Session session;
  return session;
}

}  // namespace

bool CaseLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// Holds the easy handle together with buffers that curl uses by pointer, so they must live as long
// as the handle. The destructor therefore cleans up the handle before it frees the header list.
struct WebRequest::Impl {
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string postFields;
  std::vector<std::uint8_t> postBody;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_off_t dlNow = 0;
  curl_off_t dlTotal = 0;
  bool tooLarge = false;

  ~Impl() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }
};

std::string LocalPathOfUrl(std::string_view url) {
  namespace fs = std::filesystem;
  if (StartsWithNoCase(url, "jar:file://")) {
    std::string_view rest = url.substr(11);
    size_t bang = rest.find("!/");
    if (bang == std::string_view::npos) return {};
    std::string_view rel = rest.substr(bang + 2);
    if (!Resources::IsSafePath(rel)) return {};
    return Paths::PackageDir() + "/" + std::string(rel);
  }
  if (!StartsWithNoCase(url, "file://")) return {};
  std::string rest(url.substr(7));
  if (rest.find('\0') != std::string::npos) return {};
  // "file:///" followed by an absolute path gives "file:////abs": one slash too many.
  while (rest.size() > 1 && rest[0] == '/' && rest[1] == '/') rest.erase(0, 1);
  if (rest.empty() || rest[0] != '/') return {};
  std::error_code ec;
  // Resolves ".." and symbolic links before the folder test, so that a path is judged by where it
  // leads.
  fs::path file = fs::weakly_canonical(fs::path(rest), ec);
  if (ec) return {};
  if (!IsInside(file, Paths::PackageDir()) && !IsInside(file, Paths::PersistentDir())) return {};
  return file.string();
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
  std::unique_ptr<WebRequest> req(new WebRequest());
  req->url_ = std::move(url);
  if (StartsWithNoCase(req->url_, "file://") || StartsWithNoCase(req->url_, "jar:file://"))
    req->ReadLocal();
  else
    req->StartCurl(nullptr, nullptr, false);
  return req;
}

// Names and values are escaped one by one before '=' and '&' are added, so these characters inside
// a value cannot split it: the field "a b" with value "1&2" becomes a%20b=1%262. A piece that
// cannot be escaped is left empty.
std::unique_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
  std::unique_ptr<WebRequest> req(new WebRequest());
  req->url_ = std::move(url);
  std::string fields;
  CURL* escaper = curl_easy_init();
  for (const auto& [name, value] : form.fields()) {
    if (!fields.empty()) fields += '&';
    char* n = escaper ? curl_easy_escape(escaper, name.data(), static_cast<int>(name.size())) : nullptr;
    char* v = escaper ? curl_easy_escape(escaper, value.data(), static_cast<int>(value.size())) : nullptr;
    fields += n ? n : "";
    fields += '=';
    fields += v ? v : "";
    curl_free(n);
    curl_free(v);
  }
  if (escaper) curl_easy_cleanup(escaper);
  std::vector<std::uint8_t> body(fields.begin(), fields.end());
  HeaderMap headers{{"Content-Type", "application/x-www-form-urlencoded"}};
  req->StartCurl(&body, &headers, true);
  return req;
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<std::uint8_t> body,
                                             const HeaderMap* headers) {
  std::unique_ptr<WebRequest> req(new WebRequest());
  req->url_ = std::move(url);
  req->StartCurl(&body, headers, true);
  return req;
}

WebRequest::~WebRequest() { Dispose(); }

// Runs entirely within Get, so done_ is set first and each exit leaves a finished request. The
// response code stays 0 and the headers stay empty, so error_ alone tells success from failure.
void WebRequest::ReadLocal() {
  done_ = true;
  const std::string path = LocalPathOfUrl(url_);
  if (path.empty()) {
    error_ = "local address outside the app's folders: " + url_;
    return;
  }
  auto data = ReadWholeFile(path);
  std::error_code ec;
  if (!data || !std::filesystem::is_regular_file(path, ec)) {
    error_ = "cannot read " + url_;
    return;
  }
  body_.assign(data->begin(), data->end());
}

void WebRequest::StartCurl(const std::vector<std::uint8_t>* body, const HeaderMap* headers, bool isPost) {
  Session& session = TheSession();
  impl_ = std::make_unique<Impl>();
  CURL* easy = curl_easy_init();
  if (!easy || !session.multi) {
    done_ = true;
    error_ = "cannot start the web request";
    return;
  }
  impl_->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  // PumpAll gets the request back from this pointer and the callbacks below use the same address,
  // so the object must stay where it is while the transfer runs.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, impl_->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // curl limits the first address and the redirect targets separately, so both options are needed
  // to keep it to HTTP and HTTPS.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Read when a request starts, so SetCaFile affects only requests started afterwards.
  if (!session.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, session.caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");

  curl_easy_setopt(
      easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* self = static_cast<WebRequest*>(user);
        const size_t n = size * count;
        // A body of exactly kMaxBodyBytes still passes. The flag lets Finish name the cause, as
        // curl itself reports just a write error.
        if (self->body_.size() + n > kMaxBodyBytes) {
          self->impl_->tooLarge = true;
          return 0;  // makes curl fail the transfer
        }
        self->body_.insert(self->body_.end(), data, data + n);
        return n;
      });
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(
      easy, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* self = static_cast<WebRequest*>(user);
        const size_t n = size * count;
        std::string_view line(data, n);
        if (line.starts_with("HTTP/")) {
          // A new response (after a redirect or a 100 Continue): only the last one counts.
          self->headers_.clear();
          self->headers_["STATUS"] = Trim(line);
        } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
          self->headers_[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 1));
        }
        return n;
      });
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(
      easy, CURLOPT_XFERINFOFUNCTION,
      +[](void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) -> int {
        auto* impl = static_cast<Impl*>(user);
        impl->dlTotal = dlTotal;
        impl->dlNow = dlNow;
        return 0;
      });
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, impl_.get());

  if (isPost) {
    // curl keeps only the pointer given as POSTFIELDS, and the caller's body is gone once Post
    // returns, so impl_ holds a copy. The size is passed explicitly because the body may contain
    // zero bytes.
    if (body) impl_->postBody = *body;
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(impl_->postBody.data()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(impl_->postBody.size()));
  }
  if (headers) {
    for (const auto& [name, value] : *headers) {
      // A header text with a line break would smuggle further headers into the request.
      if (name.find_first_of("\r\n:") != std::string::npos ||
          value.find_first_of("\r\n") != std::string::npos)
        continue;
      impl_->headerList = curl_slist_append(impl_->headerList, (name + ": " + value).c_str());
    }
    if (impl_->headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, impl_->headerList);
  }

  if (curl_multi_add_handle(session.multi, easy) != CURLM_OK) {
    done_ = true;
    error_ = "cannot start the web request";
    return;
  }
  // Listed only once curl has accepted the handle, so a request that failed to start never counts
  // as running.
  session.running.push_back(this);
}

// Reads the response code and error text while the handle still exists, then detaches it from the
// multi handle before cleaning it up, the order curl requires. With easy set to null, a later
// Dispose finds nothing to stop and the results stay readable.
void WebRequest::Finish(int curlCode) {
  done_ = true;
  if (!impl_ || !impl_->easy) return;
  curl_easy_getinfo(impl_->easy, CURLINFO_RESPONSE_CODE, &responseCode_);
  if (curlCode != CURLE_OK) {
    if (impl_->tooLarge)
      error_ = "response too large";
    else if (impl_->errorBuffer[0] != '\0')
      error_ = impl_->errorBuffer;
    else
      error_ = curl_easy_strerror(static_cast<CURLcode>(curlCode));
    // A failed transfer must leave some text here, because an empty error_ means success to
    // picture() and to callers.
    if (error_.empty()) error_ = "transfer failed";
  }
  Session& session = TheSession();
  curl_multi_remove_handle(session.multi, impl_->easy);
  std::erase(session.running, this);
  curl_easy_cleanup(impl_->easy);
  impl_->easy = nullptr;
}

// Leaves done_ alone: a running request stays unfinished, a finished one keeps its result. The
// flag turns a second call, such as the destructor's, into a no-op.
void WebRequest::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (impl_ && impl_->easy) {
    Session& session = TheSession();
    curl_multi_remove_handle(session.multi, impl_->easy);
    std::erase(session.running, this);
    curl_easy_cleanup(impl_->easy);
    impl_->easy = nullptr;
  }
}

std::shared_ptr<const Picture> WebRequest::picture() const {
  if (!done_ || !error_.empty()) return nullptr;
  // The outer optional tells "not decoded yet" from "decoded to null", so a body that is no
  // picture is tried just once.
  if (!picture_) picture_ = Picture::Decode(body_);
  return *picture_;
}

float WebRequest::progress() const {
  if (done_) return 1.0f;
  // The total is 0 until curl knows the size. With 250 of 1000 bytes received the result is 0.25.
  if (!impl_ || impl_->dlTotal <= 0) return 0.0f;
  return std::clamp(static_cast<float>(impl_->dlNow) / static_cast<float>(impl_->dlTotal), 0.0f, 1.0f);
}

void WebRequest::PumpAll() {
  Session& session = TheSession();
  if (!session.multi || session.running.empty()) return;
  int still = 0;
  curl_multi_perform(session.multi, &still);
  int queued = 0;
  // Several transfers may end in one perform call, so the queue is read until it is empty.
  while (CURLMsg* msg = curl_multi_info_read(session.multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebRequest* req = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &req);
    const int code = msg->data.result;
    // Finish removes the handle, which invalidates msg; it was read above.
    if (req) req->Finish(code);
  }
}

// A transfer that has ended still counts until PumpAll hands it to Finish.
int WebRequest::RunningCount() { return static_cast<int>(TheSession().running.size()); }

void WebRequest::SetCaFile(std::string path) { TheSession().caFile = std::move(path); }

}  // namespace engine
