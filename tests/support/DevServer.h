// Starts the development server for end-to-end tests: in this process (on its own threads) or as
// a child process (the fishdevserver executable), on free loopback ports, with a fresh data
// folder unless one is given. The ports are known once Start returns; Stop (or the destructor)
// ends the server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevConfig.h"
#include "devserver/DevServer.h"

namespace fishtest {

class DevServerRunner {
 public:
  enum class Mode { InProcess, ChildProcess };

  // The configuration's ports are ignored (free ports are chosen); an empty data_dir becomes a
  // new folder under the system's temporary folder, removed by the destructor.
  explicit DevServerRunner(devserver::DevConfig config = {}, Mode mode = Mode::InProcess);
  ~DevServerRunner();
  DevServerRunner(const DevServerRunner&) = delete;
  DevServerRunner& operator=(const DevServerRunner&) = delete;

  // False (with the reason in error()) when the server did not come up within a few seconds.
  bool Start();
  void Stop();
  // Ends the server at once: SIGKILL for the child, a stop for the in-process server.
  void Kill();
  // Starts it again on the same ports with the same data folder (after Stop or Kill).
  bool Restart();
  const devserver::Ports& ports() const { return ports_; }
  // The configuration the next Start or Restart uses.
  devserver::DevConfig& mutableConfig() { return config_; }
  const std::string& dataDir() const { return config_.dataDir; }
  const std::string& error() const { return error_; }
  // Every log line so far (in child mode, read from its log file).
  std::vector<std::string> LogLines() const;
  bool LogContains(const std::string& text) const;
  // The in-process server's account store (null in child mode).
  devserver::AccountStore* store();
  // The in-process server (null in child mode).
  devserver::DevServer* server() { return server_.get(); }

  // The client configuration (JSON text, members as one-element arrays) pointing at this server.
  std::string ClientConfigJson() const;
  // Makes a package folder for fishclient: <dir>/assets holding links to the checkout's assets and
  // the enciphered client configuration for this server. False with the reason in error().
  bool MakePackage(const std::string& dir);

 private:
  struct Log;
  devserver::DevConfig config_;
  Mode mode_;
  bool ownDataDir_ = false;
  std::unique_ptr<devserver::DevServer> server_;
  std::shared_ptr<Log> log_;
  int childPid_ = -1;
  devserver::Ports ports_;
  std::string error_;
};

}  // namespace fishtest
