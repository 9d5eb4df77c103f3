#include "XvfbDisplay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace sdltest {

namespace {
std::string& Current() {
  static std::string display;
  return display;
}

// The connection this program holds to the display while its tests run, and the X library's
// functions it uses (the library is loaded when there is a display, not linked).
struct Held {
  void* connection = nullptr;
  int width = 0, height = 0;
  int (*close)(void*) = nullptr;
  unsigned long (*root)(void*) = nullptr;
  int (*warp)(void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int) = nullptr;
  int (*sync)(void*, int) = nullptr;
};
Held& held() {
  static Held h;
  return h;
}

// gtest owns its environments and deletes them at exit.
[[maybe_unused]] ::testing::Environment* const kDisplay =
    ::testing::AddGlobalTestEnvironment(new XvfbDisplay);
}  // namespace

const std::string& XvfbDisplay::display() { return Current(); }
int XvfbDisplay::screenWidth() { return held().width; }
int XvfbDisplay::screenHeight() { return held().height; }

std::string XvfbDisplay::TooSmallFor(int width, int height) {
  if (Current().empty()) return "no X display";
  if (held().width >= width && held().height >= height) return "";
  return "the screen of " + Current() + " is " + std::to_string(held().width) + " x " +
         std::to_string(held().height) + ", too small for a window of " + std::to_string(width) + " x " +
         std::to_string(height) + " (run on a larger screen, e.g. xvfb-run -s \"-screen 0 " +
         std::to_string(kOwnScreenWidth) + "x" + std::to_string(kOwnScreenHeight) + "x24\")";
}

bool XvfbDisplay::Holds(int x, int y) { return x >= 0 && y >= 0 && x < held().width && y < held().height; }

void XvfbDisplay::CentrePointer() {
  Held& h = held();
  if (!h.connection || !h.warp || !h.root) return;
  h.warp(h.connection, 0, h.root(h.connection), 0, 0, 0, 0, h.width / 2, h.height / 2);
  // The server has moved it before the test's window opens on SDL's own connection.
  if (h.sync) h.sync(h.connection, 0);
}

void XvfbDisplay::SetUp() {
  if (const char* d = std::getenv("DISPLAY"); d && *d) {
    Current() = d;
    HoldConnection();
    if (held().connection) return;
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
  const std::string screen = std::to_string(kOwnScreenWidth) + "x" + std::to_string(kOwnScreenHeight) + "x24";
  std::vector<std::string> args = {"Xvfb",   "-displayfd", fd,    "-screen", "0",
                                   screen,   "-nolisten",  "tcp", "-noreset"};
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
  if (!held().connection) TearDown();
}

// An X server resets when its last client leaves and refuses connections while it does; a
// server started by xvfb-run does so each time a test closes its window. One connection held
// for the whole program keeps it from resetting.
void XvfbDisplay::HoldConnection() {
  if (!x11_) x11_ = dlopen("libX11.so.6", RTLD_NOW);
  if (!x11_) return;
  auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
  Held& h = held();
  h.close = reinterpret_cast<decltype(h.close)>(dlsym(x11_, "XCloseDisplay"));
  h.root = reinterpret_cast<decltype(h.root)>(dlsym(x11_, "XDefaultRootWindow"));
  h.warp = reinterpret_cast<decltype(h.warp)>(dlsym(x11_, "XWarpPointer"));
  h.sync = reinterpret_cast<decltype(h.sync)>(dlsym(x11_, "XSync"));
  auto screen = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XDefaultScreen"));
  auto width = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XDisplayWidth"));
  auto height = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XDisplayHeight"));
  if (!open || !h.close || !screen || !width || !height) return;
  h.connection = open(nullptr);
  if (!h.connection) return;
  h.width = width(h.connection, screen(h.connection));
  h.height = height(h.connection, screen(h.connection));
}

void XvfbDisplay::TearDown() {
  if (Held& h = held(); h.connection) h.close(h.connection);
  held() = Held{};
  if (x11_) {
    dlclose(x11_);
    x11_ = nullptr;
  }
  if (server_ > 0) {
    // Xvfb ends on SIGTERM, but now and then one that takes the signal while a client leaves
    // waits on for its clients for good: after a while that only ends such a hang, it is
    // killed.
    kill(server_, SIGTERM);
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(server_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= until) {
        kill(server_, SIGKILL);
        waitpid(server_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    server_ = -1;
    unsetenv("DISPLAY");
    Current().clear();
  }
}

}  // namespace sdltest

