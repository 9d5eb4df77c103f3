#include "XvfbDisplay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace sdltest {

namespace {
std::string& Current() {
  static std::string display;
  return display;
}

// gtest owns its environments and deletes them at exit.
[[maybe_unused]] ::testing::Environment* const kDisplay =
    ::testing::AddGlobalTestEnvironment(new XvfbDisplay);
}  // namespace

const std::string& XvfbDisplay::display() { return Current(); }

void XvfbDisplay::SetUp() {
  if (const char* d = std::getenv("DISPLAY"); d && *d) {
    Current() = d;
    HoldConnection();
    if (connection_) return;
    // A display that cannot be reached (a stale DISPLAY): start one of our own instead.
    Current().clear();
    unsetenv("DISPLAY");
  }
  int fds[2];
  if (pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string fd = std::to_string(fds[1]);
  // -noreset: the server would otherwise reset when a test closes the last window, and refuse
  // the next test's connection while it does.
  std::vector<std::string> args = {"Xvfb",        "-displayfd", fd,    "-screen", "0",
                                   "1280x720x24", "-nolisten",  "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return;
  }
  server_ = pid;
  // The server writes its display number once it accepts clients; end of file means it
  // could not start.
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    TearDown();
    return;
  }
  Current() = ":" + number;
  setenv("DISPLAY", Current().c_str(), 1);
  HoldConnection();
  if (!connection_) TearDown();
}

// An X server resets when its last client leaves and refuses connections while it does; a
// server started by xvfb-run does so each time a test closes its window. One connection held
// for the whole program keeps it from resetting.
void XvfbDisplay::HoldConnection() {
  x11_ = dlopen("libX11.so.6", RTLD_NOW);
  if (!x11_) return;
  auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
  if (open) connection_ = open(nullptr);
}

void XvfbDisplay::TearDown() {
  if (connection_) {
    if (auto close = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"))) close(connection_);
    connection_ = nullptr;
  }
  if (x11_) {
    dlclose(x11_);
    x11_ = nullptr;
  }
  if (server_ > 0) {
    kill(server_, SIGTERM);
    int status = 0;
    waitpid(server_, &status, 0);
    server_ = -1;
    unsetenv("DISPLAY");
    Current().clear();
  }
}

}  // namespace sdltest

