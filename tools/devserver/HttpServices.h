// The HTTP services the client calls: the shop catalogue, payment orders, pictures for the CDN
// cache and the event tracker. Plain HTTP, and HTTPS on a certificate made at start when asked.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "devserver/AccountStore.h"
#include "devserver/DevConfig.h"
#include "devserver/LoginSign.h"
#include "devserver/WireLog.h"

namespace devserver {

class GameServer;

// The signature of a query: the raw (escaped) values sorted by name, "sign" left out, then the
// token; the MD5 of it in lower-case hex.
std::string QuerySignature(const std::multimap<std::string, std::string>& rawParams,
                           const std::string& token);
// The raw name=value pairs of a request target's query, values left escaped.
std::multimap<std::string, std::string> RawQuery(const std::string& target);

class HttpServices {
 public:
  HttpServices(const DevConfig& config, AccountStore& store, TokenBook& tokens, GameServer& game,
               WireLog& log);
  ~HttpServices();

  // Binds 127.0.0.1 (0: a free port) and serves on threads of its own.
  void Start(std::uint16_t httpPort, bool https, std::uint16_t httpsPort);
  void Stop();
  std::uint16_t httpPort() const;
  std::uint16_t httpsPort() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
