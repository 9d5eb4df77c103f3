/*
 * A single thread runs an Asio context on which an accept loop starts one coroutine per
 * connection. Each coroutine, after a TLS handshake if the mode asks for it, reads one request,
 * records it, looks up its route and then answers, waits or stalls; a suspended one does not hold
 * up the others. The test's thread and the coroutines share the routes and the recorded requests
 * under one mutex, which is never held across a suspension. Routes are looked up when a request
 * has arrived, so a change applies from the next lookup on.
 */
#include "HttpResponder.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace fishtest {
namespace {

using asio::ip::tcp;

constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;

std::string Lower(std::string s) {
  // The cast to unsigned char matters because tolower is undefined for negative values, which a
  // plain char above 127 can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Writes a self-signed certificate for 127.0.0.1 and its key as PEM files into `dir`.
void MakeCertificate(const std::filesystem::path& dir, std::string& certFile, std::string& keyFile) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) throw std::runtime_error("test certificate: key generation failed");
  X509* cert = X509_new();
  // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Starting an hour in the past keeps the certificate valid from the first handshake; it ends 24
  // hours from now.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  // Issuer and subject are the same name, which together with signing by its own key makes the
  // certificate self-signed.
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  // The address must stand in the subject alternative name, where clients look for an IP address,
  // and CA:TRUE lets the same certificate serve as the client's trusted root.
  for (auto [nid, value] :
       {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"},
        std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext) {
      X509_add_ext(cert, ext, -1);
      X509_EXTENSION_free(ext);
    }
  }
  // Signing comes after the last change, since the signature covers all the fields and extensions
  // set above.
  X509_sign(cert, key, EVP_sha256());
  certFile = (dir / "cert.pem").string();
  keyFile = (dir / "key.pem").string();
  FILE* f = std::fopen(certFile.c_str(), "wb");
  // A file that cannot be opened is passed over here; the constructor then throws when it loads
  // the certificate or key.
  if (f) {
    PEM_write_X509(f, cert);
    std::fclose(f);
  }
  f = std::fopen(keyFile.c_str(), "wb");
  if (f) {
    // No cipher is given, so the key is written unencrypted and loads without a password.
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
}

}  // namespace

struct HttpResponder::Impl {
  Mode mode;
  asio::io_context io;
  asio::ssl::context ssl{asio::ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  std::thread thread;
  std::filesystem::path tempDir;
  std::string certFile, keyFile;
  std::uint16_t port = 0;

  mutable std::mutex mutex;
  std::map<std::string, HttpRoute> routes;
  std::vector<HttpRecordedRequest> requests;
  std::atomic<int> closedStalls{0};

  explicit Impl(Mode m) : mode(m) {}

  // Returns a copy, so the caller can wait and send without the lock while the test replaces the
  // route.
  HttpRoute Lookup(const std::string& path) {
    std::lock_guard lock(mutex);
    auto it = routes.find(path);
    if (it != routes.end()) return it->second;
    HttpRoute missing;
    missing.status = 404;
    missing.reason = "Not Found";
    missing.body = "not found";
    return missing;
  }

  template <typename Stream>
  asio::awaitable<void> Serve(Stream& stream) {
    std::string buffer;
    // This may read past the blank line, so the buffer can already hold part of the body. A header
    // section that outgrows the limit throws, which ends the connection in Connection.
    std::size_t headerEnd = co_await asio::async_read_until(
        stream, asio::dynamic_buffer(buffer, kMaxHeaderBytes), "\r\n\r\n", asio::use_awaitable);
    HttpRecordedRequest req;
    std::string head = buffer.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t sp1 = requestLine.find(' ');
    size_t sp2 = requestLine.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) co_return;
    req.method = requestLine.substr(0, sp1);
    req.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t pos = lineEnd + 2;
    while (pos < head.size()) {
      size_t end = head.find("\r\n", pos);
      if (end == std::string::npos) end = head.size();
      std::string line = head.substr(pos, end - pos);
      // The blank line that closes the header section has no colon and is skipped. A repeated
      // header keeps its last value.
      if (auto colon = line.find(':'); colon != std::string::npos)
        req.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
      pos = end + 2;
    }
    std::size_t length = 0;
    if (auto it = req.headers.find("content-length"); it != req.headers.end())
      length = std::stoul(it->second);
    // An oversized body ends the connection with no answer and no recorded request.
    if (length > kMaxBodyBytes) co_return;
    // Such a client holds its body back until it gets this interim answer, so it must go out
    // before the body is read.
    if (auto it = req.headers.find("expect");
        it != req.headers.end() && Lower(it->second) == "100-continue") {
      static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      co_await asio::async_write(stream, asio::buffer(kContinue), asio::use_awaitable);
    }
    std::string body = buffer.substr(headerEnd);
    // With a Content-Length of 10 and 4 bytes already buffered, exactly 6 more are read. Asking
    // for more would wait for bytes the client never sends.
    if (body.size() < length) {
      std::string rest(length - body.size(), '\0');
      co_await asio::async_read(stream, asio::buffer(rest), asio::use_awaitable);
      body += rest;
    }
    req.body = body.substr(0, length);
    const std::string path = req.target.substr(0, req.target.find('?'));
    {
      std::lock_guard lock(mutex);
      // Recorded before any delay or stall, so a test can see a request that is still unanswered.
      requests.push_back(req);
    }
    HttpRoute route = Lookup(path);
    if (route.stall) {
      char byte;
      asio::error_code ec;
      // The read stays pending while the client waits silently and completes when it closes.
      // Redirecting the error keeps that close from throwing past the counter.
      co_await stream.async_read_some(asio::buffer(&byte, 1), asio::redirect_error(asio::use_awaitable, ec));
      ++closedStalls;
      co_return;
    }
    if (route.delay.count() > 0) {
      asio::steady_timer timer(io, route.delay);
      co_await timer.async_wait(asio::use_awaitable);
    }
    std::string response = "HTTP/1.1 " + std::to_string(route.status) + " " + route.reason + "\r\n";
    response += "Content-Length: " + std::to_string(route.body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [n, v] : route.headers) response += n + ": " + v + "\r\n";
    response += "\r\n";
    // The declared length above is always the full one. A body of 1000 bytes with sendOnly 100
    // announces 1000, sends 100 and closes; the default npos is never smaller than the size, so
    // the whole body goes out.
    response += route.sendOnly < route.body.size() ? route.body.substr(0, route.sendOnly) : route.body;
    co_await asio::async_write(stream, asio::buffer(response), asio::use_awaitable);
  }

  asio::awaitable<void> Connection(tcp::socket socket) {
    try {
      if (mode == Mode::Tls) {
        asio::ssl::stream<tcp::socket> stream(std::move(socket), ssl);
        co_await stream.async_handshake(asio::ssl::stream_base::server, asio::use_awaitable);
        co_await Serve(stream);
        asio::error_code ec;
        stream.lowest_layer().shutdown(tcp::socket::shutdown_both, ec);
      } else {
        co_await Serve(socket);
        asio::error_code ec;
        socket.shutdown(tcp::socket::shutdown_both, ec);
      }
    } catch (const std::exception&) {
      // A client that fails the handshake or leaves early ends its connection only.
    }
  }

  asio::awaitable<void> Accept() {
    for (;;) {
      asio::error_code ec;
      tcp::socket socket = co_await acceptor.async_accept(asio::redirect_error(asio::use_awaitable, ec));
      if (ec) co_return;
      // Spawned rather than awaited, so a stalled or delayed connection does not keep the next
      // client from being accepted.
      asio::co_spawn(io, Connection(std::move(socket)), asio::detached);
    }
  }
};

HttpResponder::HttpResponder(Mode mode) : impl_(std::make_unique<Impl>(mode)) {
  if (mode == Mode::Tls) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fish-https-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so tmpl holds the real folder name afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("test certificate: no temporary folder");
    impl_->tempDir = tmpl;
    MakeCertificate(impl_->tempDir, impl_->certFile, impl_->keyFile);
    impl_->ssl.use_certificate_chain_file(impl_->certFile);
    impl_->ssl.use_private_key_file(impl_->keyFile, asio::ssl::context::pem);
  }
  // Port 0 lets the system choose a free port, read back once the acceptor is bound.
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();
  impl_->port = impl_->acceptor.local_endpoint().port();
  // The accept loop is queued before the thread starts, because run returns at once when the
  // context has no work.
  asio::co_spawn(impl_->io, impl_->Accept(), asio::detached);
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

HttpResponder::~HttpResponder() {
  // Stopping makes run return without waiting for stalled or delayed connections. The join comes
  // before the rest, so no coroutine is running during the clean-up.
  impl_->io.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  if (!impl_->tempDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(impl_->tempDir, ec);
  }
}

void HttpResponder::Route(const std::string& path, HttpRoute route) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[path] = std::move(route);
}

std::uint16_t HttpResponder::Port() const { return impl_->port; }

std::string HttpResponder::BaseUrl() const {
  return std::string(impl_->mode == Mode::Tls ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(impl_->port);
}

std::string HttpResponder::CaFile() const { return impl_->certFile; }

std::vector<HttpRecordedRequest> HttpResponder::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

HttpRecordedRequest HttpResponder::LastRequest() const {
  std::lock_guard lock(impl_->mutex);
  // An empty request stands in when none has come, as back on an empty vector is undefined.
  return impl_->requests.empty() ? HttpRecordedRequest{} : impl_->requests.back();
}

int HttpResponder::RequestCount(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  int n = 0;
  // The query is cut off as in Serve, so "/a?x=1" counts for "/a"; without a question mark find
  // gives npos and the whole target is compared.
  for (const auto& r : impl_->requests)
    if (r.target.substr(0, r.target.find('?')) == path) ++n;
  return n;
}

int HttpResponder::ClosedStalls() const { return impl_->closedStalls.load(); }

bool HttpResponder::WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the clock, so one that already holds succeeds even with a zero
  // limit. It runs on the caller's thread with no lock held, so it may call the methods above.
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace fishtest
