/*
 * Builds the server's parts in the order they depend on each other: account store, tables, game
 * server, then the HTTP services, which take a reference to the running game server. The ports are
 * copied once the listeners are up, so they hold real numbers where the configuration asked for 0.
 * Stop goes the other way, HTTP first, and leaves the store and tables in place.
 */
#include "devserver/DevServer.h"

#include <optional>

#include "devserver/GameServer.h"
#include "devserver/GameTables.h"
#include "devserver/HttpServices.h"
#include "devserver/LoginSign.h"

namespace devserver {

// The parts refer to config, log, tokens and each other, so the member order matters: members are
// destroyed last to first, and each goes before what it uses.
struct DevServer::Impl {
  Impl(DevConfig c, WireLog::Sink sink) : config(std::move(c)), log(std::move(sink)) {
    if (config.assetsDir.empty()) config.assetsDir = FISH_DEVSERVER_ASSETS_DIR;
  }
  DevConfig config;
  WireLog log;
  TokenBook tokens;
  std::optional<AccountStore> store;
  std::optional<GameTables> tables;
  std::optional<GameServer> game;
  std::optional<HttpServices> http;
  Ports ports;
};

DevServer::DevServer(DevConfig config, WireLog::Sink sink)
    : impl_(std::make_unique<Impl>(std::move(config), std::move(sink))) {}

DevServer::~DevServer() { Stop(); }

void DevServer::Start() {
  Impl& d = *impl_;
  d.store.emplace(d.config.dataDir);
  d.tables.emplace(d.config.assetsDir);
  d.game.emplace(d.config, *d.store, *d.tables, d.tokens, d.log);
  d.game->Start(d.config.gamePort, d.config.updatePort);
  d.ports.game = d.game->gamePort();
  d.ports.update = d.game->updatePort();
  if (d.config.http) {
    d.http.emplace(d.config, *d.store, d.tokens, *d.game, d.log);
    d.http->Start(d.config.httpPort, d.config.https, d.config.httpsPort);
    d.ports.http = d.http->httpPort();
    d.ports.https = d.http->httpsPort();
  }
}

// Repeatable, as the destructor calls it too: after the resets both tests find nothing to stop.
void DevServer::Stop() {
  Impl& d = *impl_;
  if (d.http) d.http->Stop();
  if (d.game) d.game->Stop();
  d.http.reset();
  d.game.reset();
}

Ports DevServer::ports() const { return impl_->ports; }

// Needs an earlier Start, because the optional is empty until then.
AccountStore& DevServer::store() { return *impl_->store; }

void DevServer::SendMail(std::uint32_t uin, const std::string& sender, const std::string& title,
                         const std::string& content, std::int64_t coin) {
  if (impl_->game) impl_->game->SendMail(uin, sender, title, content, coin);
}

std::string DevServer::PortsLine(const Ports& p) {
  return "game=" + std::to_string(p.game) + " update=" + std::to_string(p.update) +
         " http=" + std::to_string(p.http) + " https=" + std::to_string(p.https);
}

}  // namespace devserver
