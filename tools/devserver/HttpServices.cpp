/*
 * Serves the shop, payment and tracking requests over HTTP and, when asked, HTTPS, with the same
 * routes on both. Shop and payment requests are checked against a signature computed from the raw
 * query and a token. An accepted payment creates an order in the account store and then hands its
 * id to the game server, which completes it later. The shared state sits in Impl, which the
 * handlers reach through a captured pointer, so both listening threads have to be joined before
 * Impl goes away.
 */
#include "devserver/HttpServices.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "ZvBuildSettings.h"
#include "devserver/GameServer.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr int kCoinShop = 90;  // the coin catalogue's recharge type

struct ShopItem {
  std::uint32_t rechargeId;
  std::uint32_t price;  // cents
  std::int64_t coin;
  int pos;
  int nameKey;           // the client's language text of the pack's name
  const char* icon;      // a picture of the client's shop atlas
  const char* discount;  // the badge's percentage ("0": none)
};

const ShopItem kCoinItems[] = {{101, 100, 10000, 1, 122101, "coins_1", "0"},
                               {102, 600, 66000, 2, 122102, "coins_2", "10"},
                               {103, 3000, 360000, 3, 122103, "coins_3", "20"},
                               {104, 9800, 1280000, 4, 122104, "coins_4", "30"}};

// Only the coin shop type has items; any other type gets an empty array. The unit price is whole
// coins per 100 cents: pack 102 gives 66000 * 100 / 600 = 11000, a tenth more than the 10000 of
// pack 101, which matches its badge of 10. Pack 104 rounds down to 13061.
json Catalogue(int type) {
  json list = json::array();
  if (type != kCoinShop) return list;
  for (const ShopItem& item : kCoinItems) {
    list.push_back({{"type", kCoinShop},
                    {"recharge_id", item.rechargeId},
                    {"name", std::to_string(item.coin) + " coins"},
                    {"name_key", item.nameKey},
                    {"pos", item.pos},
                    {"icon", item.icon},
                    {"label", 0},
                    {"rmb", item.price},
                    {"money", item.coin},
                    {"gift_daily", ""},
                    {"gift_extra", ""},
                    {"discount", item.discount},
                    // coins per currency unit, the shop's rate text
                    {"unit_price", item.coin * 100 / item.price}});
  }
  return list;
}

// Gives -1 for a character that is no hex digit, which Unescape uses to tell a real escape from a
// bare percent sign.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX and turns + into a space: "a%41+b" becomes "aA b". An incomplete or malformed
// escape, such as "%4" at the end, is kept as it stands.
std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '%' && k + 2 < text.size() && Hex(text[k + 1]) >= 0 && Hex(text[k + 2]) >= 0) {
      out += static_cast<char>(Hex(text[k + 1]) * 16 + Hex(text[k + 2]));
      k += 2;
    } else if (text[k] == '+') {
      out += ' ';
    } else {
      out += text[k];
    }
  }
  return out;
}

// A self-signed certificate for 127.0.0.1, made fresh at every start.
struct Certificate {
  // Both handles are owned here and freed in the destructor.
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  Certificate() {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    if (!key || !cert) throw std::runtime_error("cannot make a TLS key");
    // The start time serves as the serial number, so certificates from starts in different seconds
    // differ in it.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::time(nullptr)));
    // Valid from a minute ago, so that a client clock slightly behind still accepts it, and for
    // seven days from the start.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, and the key signs its own certificate, which is what
    // makes it self-signed.
    X509_set_issuer_name(cert, name);
    // X509_sign returns the signature's size, so 0 means failure. It comes last because the
    // signature covers the fields set above.
    if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("cannot sign the TLS certificate");
  }
  ~Certificate() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

}  // namespace

// Names are unescaped but values are not, because the signature covers the values as sent.
// "/x?a=1&b=%20&c" gives a with "1", b with "%20" and c with an empty value. Empty pairs, as in
// "a=1&&b=2", are skipped, and a repeated name keeps all its values in the order sent.
std::multimap<std::string, std::string> RawQuery(const std::string& target) {
  std::multimap<std::string, std::string> out;
  const auto q = target.find('?');
  if (q == std::string::npos) return out;
  std::size_t start = q + 1;
  while (start <= target.size()) {
    // A last pair without a closing & ends at the end of the text; start then moves past the size
    // and the loop stops.
    std::size_t end = target.find('&', start);
    if (end == std::string::npos) end = target.size();
    const std::string pair = target.substr(start, end - start);
    if (!pair.empty()) {
      const auto eq = pair.find('=');
      out.emplace(Unescape(pair.substr(0, eq)),
                  eq == std::string::npos ? std::string() : pair.substr(eq + 1));
    }
    start = end + 1;
  }
  return out;
}

std::string QuerySignature(const std::multimap<std::string, std::string>& rawParams,
                           const std::string& token) {
  std::string text;
  // The multimap supplies the order by name, and the names themselves are not hashed. For
  // "b=2&a=1&sign=x" and the token "t" the hashed text is "12t".
  for (const auto& [name, value] : rawParams) {
    if (name != "sign") text += value;
  }
  return Md5Hex(text + token);
}

struct HttpServices::Impl {
  // Keeps references only, so the caller's objects have to outlive the services.
  Impl(const DevConfig& c, AccountStore& s, TokenBook& t, GameServer& g, WireLog& l)
      : config(c), store(s), tokens(t), game(g), log(l) {}
  const DevConfig& config;
  AccountStore& store;
  TokenBook& tokens;
  GameServer& game;
  WireLog& log;
  std::unique_ptr<httplib::Server> http;
  std::unique_ptr<httplib::SSLServer> https;
  std::unique_ptr<Certificate> certificate;
  std::thread httpThread, httpsThread;
  std::uint16_t httpPort = 0, httpsPort = 0;
  // Atomic because handlers can run on several threads at once.
  std::atomic<int> nextOrder{1};

  // A missing or non-numeric uin gives 0, which the callers treat as no account.
  std::uint32_t Uin(const std::multimap<std::string, std::string>& q) const {
    auto it = q.find("uin");
    if (it == q.end()) return 0;
    try {
      return static_cast<std::uint32_t>(std::stoul(Unescape(it->second)));
    } catch (const std::exception&) {
      return 0;
    }
  }

  // Signed by the account's token, or by the logged-out token for a client without an account.
  bool SignedRight(const httplib::Request& req, std::uint32_t* uin) const {
    // Works from the raw target, since the library's own parameters are already decoded and would
    // hash differently.
    const auto q = RawQuery(req.target);
    auto sign = q.find("sign");
    *uin = Uin(q);
    // By now *uin is filled in, so a caller can log it even when the request is refused.
    if (sign == q.end()) return false;
    const std::string token = *uin != 0 ? tokens.Get(*uin) : std::string(ZvBuild::kLogoutToken);
    return QuerySignature(q, token) == sign->second;
  }

  // The decoded value, or an empty string when the parameter is missing.
  std::string Param(const httplib::Request& req, const char* name) const {
    return req.has_param(name) ? req.get_param_value(name) : std::string();
  }

  // Called once for each server, before it starts to listen.
  void Routes(httplib::Server& server) {
    server.Get("/fish/recharge_item.aspx", [this](const httplib::Request& req, httplib::Response& res) {
      std::uint32_t uin = 0;
      if (!SignedRight(req, &uin)) {
        log.Line("http refused " + req.path + ": bad signature");
        res.status = 403;
        return;
      }
      // Stays 0 when item_type is missing or not a number, which leads to an empty catalogue.
      int type = 0;
      try {
        type = std::stoi(Param(req, "item_type"));
      } catch (const std::exception&) {
      }
      const json list = Catalogue(type);
      // The checksum is stable between requests because the JSON library writes object keys in
      // sorted order.
      const std::string md5 = Md5Hex(list.dump());
      json answer = {{"md5", md5}, {"discount", 0}, {"itemlist", list}};
      // The client keeps a copy while the checksum stays the same; no need to send the list.
      if (Param(req, "md5") == md5) answer["itemlist"] = json::array();
      log.Line("http " + req.path + " uin=" + std::to_string(uin) + " item_type=" + std::to_string(type));
      res.set_content(answer.dump(), "application/json");
    });
    server.Get("/payorder.aspx", [this](const httplib::Request& req, httplib::Response& res) {
      std::uint32_t uin = 0;
      json answer;
      const ShopItem* item = nullptr;
      const std::string rechargeId = Param(req, "rechargeid");
      for (const ShopItem& i : kCoinItems) {
        // Compared as text, so "0101" does not match pack 101.
        if (std::to_string(i.rechargeId) == rechargeId) item = &i;
      }
      // SignedRight has to stand first: it sets the uin that the next two checks use.
      if (!SignedRight(req, &uin) || uin == 0 || !store.Get(uin)) {
        answer = {{"Result", "-99"}};
      } else if (!item || Param(req, "amount") != std::to_string(item->price)) {
        // The amount has to equal the pack's price in cents exactly: "600" for pack 102.
        answer = {{"Result", "-107"}};
      } else {
        // The counter keeps ids apart when two orders fall in the same second.
        const std::string orderId =
            "DEV" + std::to_string(std::time(nullptr)) + "-" + std::to_string(nextOrder++);
        // The order has to be stored before its completion is scheduled below, since that finds it
        // by id. Coins and price come from the catalogue, not from the request.
        store.CreateOrder(orderId, uin, item->rechargeId, item->coin, item->price);
        answer = {{"Result", "0"},
                  {"orderid", orderId},
                  {"Wareid", rechargeId},
                  {"extend", {{"sign", ""}, {"url", ""}, {"data_id", "1"}}}};
        // The development server plays the payment channel too: the order is paid a moment
        // later and the game connection hears of it.
        game.CompleteOrderLater(orderId, config.rechargeDelaySeconds);
      }
      log.Line("http " + req.path + " uin=" + std::to_string(uin) + " -> " + answer.dump());
      res.set_content(answer.dump(), "application/json");
    });
    server.Get("/v1/operate/common", [this](const httplib::Request& req, httplib::Response& res) {
      log.Line("http tracking event " + Param(req, "event"));
      res.set_content("{\"code\":0}", "application/json");
    });
    // The body is not parsed; only its size goes to the log, and the answer is the same as for
    // GET.
    server.Post("/v1/operate/common", [this](const httplib::Request& req, httplib::Response& res) {
      log.Line("http tracking event, " + std::to_string(req.body.size()) + " bytes");
      res.set_content("{\"code\":0}", "application/json");
    });
    // Pictures for the CDN cache come from the checkout's assets (read only).
    if (!config.assetsDir.empty()) server.set_mount_point("/cdn", config.assetsDir);
  }
};

HttpServices::HttpServices(const DevConfig& config, AccountStore& store, TokenBook& tokens, GameServer& game,
                           WireLog& log)
    : impl_(std::make_unique<Impl>(config, store, tokens, game, log)) {}

// Joins the threads before impl_ is destroyed; destroying a thread that is still joinable would
// terminate the process.
HttpServices::~HttpServices() { Stop(); }

// Binding happens on the caller's thread, so a port that is taken throws here and the chosen port
// is known on return. Stop has to come before a second Start, because assigning over a running
// thread terminates the process.
void HttpServices::Start(std::uint16_t httpPort, bool https, std::uint16_t httpsPort) {
  impl_->http = std::make_unique<httplib::Server>();
  impl_->Routes(*impl_->http);
  const auto bind = [](httplib::Server& server, std::uint16_t port) -> std::uint16_t {
    if (port == 0) {
      const int chosen = server.bind_to_any_port("127.0.0.1");
      if (chosen <= 0) throw std::runtime_error("cannot bind an HTTP port");
      return static_cast<std::uint16_t>(chosen);
    }
    if (!server.bind_to_port("127.0.0.1", port))
      throw std::runtime_error("cannot bind HTTP port " + std::to_string(port));
    return port;
  };
  impl_->httpPort = bind(*impl_->http, httpPort);
  // listen_after_bind blocks until the server is stopped, hence a thread for each server.
  impl_->httpThread = std::thread([this] { impl_->http->listen_after_bind(); });
  if (https) {
    impl_->certificate = std::make_unique<Certificate>();
    impl_->https = std::make_unique<httplib::SSLServer>(impl_->certificate->cert, impl_->certificate->key);
    // Checked before the routes and the port are set up, as a certificate or key that OpenSSL
    // rejects shows up only here.
    if (!impl_->https->is_valid()) throw std::runtime_error("cannot start HTTPS");
    impl_->Routes(*impl_->https);
    impl_->httpsPort = bind(*impl_->https, httpsPort);
    impl_->httpsThread = std::thread([this] { impl_->https->listen_after_bind(); });
  }
  impl_->log.Line("http on 127.0.0.1:" + std::to_string(impl_->httpPort) +
                  (https ? ", https on 127.0.0.1:" + std::to_string(impl_->httpsPort) : std::string()));
}

// Both servers are told to stop before either thread is joined. The checks allow calls before
// Start and repeated calls, such as the destructor's after an explicit Stop.
void HttpServices::Stop() {
  if (impl_->http) impl_->http->stop();
  if (impl_->https) impl_->https->stop();
  if (impl_->httpThread.joinable()) impl_->httpThread.join();
  if (impl_->httpsThread.joinable()) impl_->httpsThread.join();
}

std::uint16_t HttpServices::httpPort() const { return impl_->httpPort; }
std::uint16_t HttpServices::httpsPort() const { return impl_->httpsPort; }

}  // namespace devserver
