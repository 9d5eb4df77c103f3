// The game and update servers on one Asio thread: sessions, the login, the hall and the rooms.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "devserver/AccountStore.h"
#include "devserver/DevConfig.h"
#include "devserver/GameTables.h"
#include "devserver/LoginSign.h"
#include "devserver/WireLog.h"

namespace devserver {

class GameServer {
 public:
  GameServer(const DevConfig& config, AccountStore& store, const GameTables& tables, TokenBook& tokens,
             WireLog& log);
  ~GameServer();

  // Binds 127.0.0.1 for both servers (0: a free port) and starts the io thread.
  void Start(std::uint16_t gamePort, std::uint16_t updatePort);
  void Stop();
  std::uint16_t gamePort() const { return gamePort_; }
  std::uint16_t updatePort() const { return updatePort_; }

  // Runs work on the io thread (thread-safe): the HTTP services push through it.
  void Post(std::function<void()> work);
  // Marks the order paid after the delay (the coins credited once), then tells the buyer's game
  // connection with 110366, if one is logged in.
  void CompleteOrderLater(const std::string& orderId, double delaySeconds);
  // Stores a mail for the account and, when it is logged in, tells its game connection with
  // 110094 (thread-safe).
  void SendMail(std::uint32_t uin, const std::string& sender, const std::string& title,
                const std::string& content, std::int64_t coin);

  // The server's state, shared with its sessions (defined in the source file only).
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::uint16_t gamePort_ = 0;
  std::uint16_t updatePort_ = 0;
};

}  // namespace devserver
