// The development server: the game server, the update server and the HTTP services on loopback,
// all driven by one configuration. Start binds every listener (free ports for port 0) and runs
// the servers on their own threads; Stop ends them and returns once they are gone.
#pragma once

#include <cstdint>
#include <memory>

#include "devserver/AccountStore.h"
#include "devserver/DevConfig.h"
#include "devserver/WireLog.h"

namespace devserver {

struct Ports {
  std::uint16_t game = 0;
  std::uint16_t update = 0;
  std::uint16_t http = 0;   // 0 when the HTTP services are off
  std::uint16_t https = 0;  // 0 when HTTPS is off
};

class DevServer {
 public:
  // sink receives every log line (standard output when empty); it may be called from any thread.
  explicit DevServer(DevConfig config, WireLog::Sink sink = {});
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Throws std::runtime_error when a port cannot be bound or the data or tables cannot be read.
  void Start();
  void Stop();
  Ports ports() const;
  AccountStore& store();
  // A mail for the account, pushed to it when it is logged in (GameServer::SendMail).
  void SendMail(std::uint32_t uin, const std::string& sender, const std::string& title,
                const std::string& content, std::int64_t coin);

  // "game=N update=N http=N https=N": the line --print-ports writes.
  static std::string PortsLine(const Ports& ports);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
