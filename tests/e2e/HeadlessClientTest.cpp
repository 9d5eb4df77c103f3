// fishclient itself, started from its command line, headless, against fishdevserver: it logs in
// as a new guest, is taken into a room, shoots (the game panel's auto-fire) until a catch credits coins,
// and goes back to the hall; the client's and the server's logs show each step.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/DevServer.h"
#include "support/HangLimit.h"

namespace {

namespace fs = std::filesystem;

// The game panel's buttons as the press option finds them (by name: each is the only one of its
// name while the room is up), and the confirmation box's OK button for leaving the room.
constexpr const char* kAutoFireOpen = "BtnOpen";
constexpr const char* kExit = "BtnExit";
constexpr const char* kConfirm = "btnOK";
constexpr const char* kShootSeconds = "+40";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

TEST(HeadlessClient, GuestEntersARoomCatchesAFishAndComesBackToTheHall) {
  devserver::DevConfig config;
  config.botCount = 0;
  config.energyShots = 0;
  fishtest::DevServerRunner server(config, fishtest::DevServerRunner::Mode::ChildProcess);
  ASSERT_TRUE(server.Start()) << server.error();
  const fs::path dir = fs::path(server.dataDir()) / "client-run";
  ASSERT_TRUE(server.MakePackage((dir / "package").string())) << server.error();
  fs::create_directories(dir / "data");
  const fs::path logPath = dir / "client.log";

  // A new guest is taken into a room by the hall itself.
  const std::string presses =
      std::string("EnterGame,") + kAutoFireOpen + "," + kShootSeconds + "," + kExit + "," + kConfirm;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    const std::string package = (dir / "package").string();
    const std::string data = (dir / "data").string();
    execl(FISH_CLIENT_EXE, FISH_CLIENT_EXE, "--headless", "--package", package.c_str(), "--data",
          data.c_str(), "--seconds", "600", "--press", presses.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  // Until the client is back in the hall after its room; the real-time deadline only ends a
  // hang (the client's own limit only keeps a client left behind from running on).
  const auto deadline = std::chrono::steady_clock::now() + fishtest::kHangLimit;
  bool back = false;
  int status = 0;
  bool exited = false;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string log = ReadFile(logPath);
    const auto game = log.find("Scenes/Game Loading complete");
    if (game != std::string::npos && log.find("hall reached", game) != std::string::npos) {
      back = true;
      break;
    }
    if (waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  if (!exited) {
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
  }
  const std::string client = ReadFile(logPath);
  const std::string serverLog = ReadFile(fs::path(server.dataDir()) / "devserver.log");
  ASSERT_TRUE(back) << "the client did not come back to the hall; its log:\n" << client;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "fishclient ended badly";

  // Each step, in the client's log.
  const std::vector<std::string> steps = {"press EnterGame",
                                          "Scenes/AutoLogin Loading complete",
                                          "hall reached",
                                          "Scenes/Game Loading complete",
                                          std::string("press ") + kAutoFireOpen,
                                          std::string("press ") + kExit,
                                          std::string("press ") + kConfirm};
  std::size_t at = 0;
  for (const std::string& step : steps) {
    const auto found = client.find(step, at);
    ASSERT_NE(found, std::string::npos) << "no \"" << step << "\" after the steps before it";
    at = found;
  }
  EXPECT_GE(Count(client, "hall reached"), 2);

  // The server logged the guest in, took its shots and credited a catch to it.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(serverLog, m, std::regex(R"(-> 110000 \S+ \{[^}]*?\buin=(\d+))")))
      << "no login answer";
  const std::string uin = m[1];
  EXPECT_NE(serverLog.find("account_type=1"), std::string::npos) << "not a guest login";
  EXPECT_GT(Count(serverLog, "<- 10009"), 0) << "no shot reached the server";
  EXPECT_TRUE(std::regex_search(serverLog, std::regex("-> 110005 \\S+ \\{uin=" + uin + ", score=[1-9]")))
      << "no catch credited to the player";
  EXPECT_NE(serverLog.find("<- 10003"), std::string::npos) << "the room was not left";
}

}  // namespace
