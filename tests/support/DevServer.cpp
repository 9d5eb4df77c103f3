/*
 * Runs the development server for a test behind one set of calls, either as an object in this
 * process or as a child process. Start fills ports_ in both modes, and Restart, ClientConfigJson
 * and MakePackage build on those ports, so it must come first. Log lines of the in-process server
 * collect in a locked list; a child's output goes to a file in the data folder and is read back
 * from there. Stop ends either kind, and the destructor calls it before removing a data folder
 * made here.
 */
#include "DevServer.h"

#include "HangLimit.h"
#include "platform/client/ClientConfigFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

namespace fishtest {

// Shared with the server's log callback, which holds its own reference, so the list lives as long
// as something may still write to it. The mutex lets a test read while the server adds lines.
struct DevServerRunner::Log {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

namespace {

std::string NewTempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto dir = base / ("fishdev-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    if (std::filesystem::create_directory(dir)) return dir.string();
  }
}

// Reads a line such as "game=4001 update=4002 http=4003". Only game and update are required, since
// HTTP and HTTPS can be switched off; a line without both gives false, and Start reads the file
// again later.
bool ParsePorts(const std::string& line, devserver::Ports& out) {
  std::istringstream in(line);
  std::string item;
  int found = 0;
  while (in >> item) {
    const auto eq = item.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = item.substr(0, eq);
    const auto value = static_cast<std::uint16_t>(std::stoul(item.substr(eq + 1)));
    if (key == "game") out.game = value, ++found;
    if (key == "update") out.update = value, ++found;
    if (key == "http") out.http = value;
    if (key == "https") out.https = value;
  }
  return found == 2;
}

}  // namespace

DevServerRunner::DevServerRunner(devserver::DevConfig config, Mode mode)
    : config_(std::move(config)), mode_(mode), log_(std::make_shared<Log>()) {
  // Ports set by the caller are dropped; Restart fills these in later with the ones in use.
  config_.gamePort = config_.updatePort = config_.httpPort = config_.httpsPort = 0;
  // A data folder left at its default counts as not given. Only a folder made here is deleted by
  // the destructor; the caller's own stays.
  if (config_.dataDir.empty() || config_.dataDir == devserver::DevConfig{}.dataDir) {
    config_.dataDir = NewTempDir();
    ownDataDir_ = true;
  }
}

DevServerRunner::~DevServerRunner() {
  Stop();
  if (ownDataDir_) {
    std::error_code ignored;
    std::filesystem::remove_all(config_.dataDir, ignored);
  }
}

bool DevServerRunner::Start() {
  if (mode_ == Mode::InProcess) {
    auto log = log_;
    server_ = std::make_unique<devserver::DevServer>(config_, [log](const std::string& line) {
      std::lock_guard lock(log->mutex);
      log->lines.push_back(line);
    });
    try {
      server_->Start();
    } catch (const std::exception& e) {
      error_ = e.what();
      // Leaves no half-started server behind, so store() gives null after a failed start.
      server_.reset();
      return false;
    }
    ports_ = server_->ports();
    return true;
  }
  // Child process: the executable with a configuration file, learning its ports from a file.
  std::filesystem::create_directories(config_.dataDir);
  const std::string configPath = config_.dataDir + "/devserver.json";
  const std::string portsPath = config_.dataDir + "/ports";
  const std::string logPath = config_.dataDir + "/devserver.log";
  nlohmann::json j = {{"data_dir", config_.dataDir},
                      {"assets_dir", config_.assetsDir},
                      {"seed", config_.seed},
                      {"bots", config_.botCount},
                      {"http", config_.http},
                      {"https", config_.https},
                      {"keepalive_seconds", config_.keepAliveSeconds},
                      {"maintenance", config_.maintenance},
                      {"min_version", config_.minVersion},
                      {"check_signature", config_.checkSignature},
                      {"faults",
                       {{"never_answer_login", config_.faults.neverAnswerLogin},
                        {"close_after_accept", config_.faults.closeAfterAccept},
                        {"refuse_login_code", config_.faults.refuseLoginCode},
                        {"close_after_login_code", config_.faults.closeAfterLoginCode}}}};
  if (config_.assetsDir.empty()) j.erase("assets_dir");
  // Ports are set only for a restart; on the first start the file names none, and the server
  // reports its own through the ports file.
  if (config_.gamePort != 0)
    j["ports"] = {{"game", config_.gamePort}, {"update", config_.updatePort}, {"http", config_.httpPort},
                  {"https", config_.httpsPort}};
  std::ofstream(configPath) << j.dump(2);
  // A ports file from before a restart would satisfy the loop below at once, reporting success
  // before the new process is up.
  std::filesystem::remove(portsPath);
  const pid_t pid = fork();
  if (pid < 0) {
    error_ = "fork failed";
    return false;
  }
  if (pid == 0) {
    // Appended to, so that the lines before a restart stay.
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      // Standard output and error both go to the file that LogLines reads.
      dup2(fd, 1);
      dup2(fd, 2);
    }
    execl(FISH_DEVSERVER_EXE, FISH_DEVSERVER_EXE, "--config", configPath.c_str(), "--ports-file",
          portsPath.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
    // the test program, which must not run or be written twice; the parent sees an early exit.
    _exit(127);
  }
  childPid_ = pid;
  const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(portsPath);
    std::string line;
    // A file that is missing or still incomplete is no error here, only a reason to look again in
    // 20 ms.
    if (in && std::getline(in, line) && ParsePorts(line, ports_)) return true;
    int status = 0;
    // With WNOHANG this returns 0 while the child runs. Once the child is reaped its pid may be
    // given to another process, so it is forgotten at once and Stop cannot signal a stranger.
    if (waitpid(childPid_, &status, WNOHANG) == childPid_) {
      childPid_ = -1;
      error_ = "fishdevserver exited early; see " + logPath;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  error_ = "fishdevserver did not report its ports";
  // The child is still running at this point, only silent, so it has to be ended.
  Stop();
  return false;
}

// SIGTERM lets the child shut down in its own way. Waiting for its end matters to Restart, which
// needs the same ports and data folder again. A second call finds nothing left to stop.
void DevServerRunner::Stop() {
  if (server_) {
    server_->Stop();
    server_.reset();
  }
  if (childPid_ > 0) {
    kill(childPid_, SIGTERM);
    int status = 0;
    waitpid(childPid_, &status, 0);
    childPid_ = -1;
  }
}

// SIGKILL cannot be caught, so the child ends as in a crash, with no chance to finish its work.
// In-process there is no child, and this is an ordinary Stop.
void DevServerRunner::Kill() {
  if (childPid_ > 0) {
    kill(childPid_, SIGKILL);
    int status = 0;
    waitpid(childPid_, &status, 0);
    childPid_ = -1;
  }
  Stop();
}

// Keeps the ports, so a client configured before the restart finds the server again: a game port
// of 41000 stays 41000. The data folder stays the same as well.
bool DevServerRunner::Restart() {
  Stop();
  config_.gamePort = ports_.game;
  config_.updatePort = ports_.update;
  config_.httpPort = ports_.http;
  config_.httpsPort = ports_.https;
  return Start();
}

// Returns a copy, so the caller needs no lock. Lines from before a restart are included in both
// modes, since the file is appended to and the list is not cleared.
std::vector<std::string> DevServerRunner::LogLines() const {
  if (mode_ == Mode::ChildProcess) {
    std::vector<std::string> lines;
    std::ifstream in(config_.dataDir + "/devserver.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::lock_guard lock(log_->mutex);
  return log_->lines;
}

bool DevServerRunner::LogContains(const std::string& text) const {
  for (const std::string& line : LogLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Null for a child process, whose store lives in its own memory, and whenever no in-process server
// is running.
devserver::AccountStore* DevServerRunner::store() { return server_ ? &server_->store() : nullptr; }

std::string DevServerRunner::ClientConfigJson() const {
  // The payment and account servers are named by host and port: the client's address table adds
  // the scheme (https while the HTTPS switch is on). The tracking base is a whole address.
  const std::string host = ports_.http ? "127.0.0.1:" + std::to_string(ports_.http) : std::string();
  const std::string hostHttps = ports_.https ? "127.0.0.1:" + std::to_string(ports_.https) : host;
  const std::string http = ports_.http ? "http://" + host : std::string();
  nlohmann::json j = {{"GameServer", {"127.0.0.1"}},
                      {"GameServerPorts", {std::to_string(ports_.game)}},
                      {"UpdateServer", {"127.0.0.1"}},
                      {"UpdateServerPorts", {std::to_string(ports_.update)}},
                      {"RechargeServer", {host}},
                      {"RechargeServerHttps", {hostHttps}},
                      {"AccountServer", {host}},
                      {"TrackEventServer", {http}},
                      {"debug", {true}}};
  return j.dump();
}

// Needs the ports from Start. The assets are linked, not copied, and the configuration is written
// as a file of its own.
bool DevServerRunner::MakePackage(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path assets = fs::path(dir) / "assets";
  fs::create_directories(assets, ec);
  for (const auto& entry : fs::directory_iterator(FISH_ASSETS_DIR, ec)) {
    const auto name = entry.path().filename();
    // A link under the configuration's name would send the write below through to the shared
    // assets folder. Names already present are kept, so the call can be repeated on the same
    // folder.
    if (name == ClientConfigFile::kAssetName || fs::exists(assets / name)) continue;
    fs::create_symlink(entry.path(), assets / name, ec);
  }
  const auto written = ClientConfigFile::Encipher(ClientConfigJson());
  if (!written.ok) {
    error_ = written.error;
    return false;
  }
  std::ofstream out(assets / ClientConfigFile::kAssetName, std::ios::binary | std::ios::trunc);
  out << written.text;
  // A failed open leaves the stream in a failed state too, so this check covers it.
  if (!out) {
    error_ = "cannot write the client configuration in " + dir;
    return false;
  }
  return true;
}

}  // namespace fishtest
