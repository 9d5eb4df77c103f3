// fishclient in a window on the X display, driven as a person drives it: real pointer events
// from xdotool on the X server, each step checked in the development server's log and in the
// pixels of the screen. Start, Enter, the hall takes a new guest into a room, Confirm on the
// room's entry box (the box goes and no shot leaves), a click on the water (a shot towards it),
// Exit and its question, back in the hall. Skipped without an X display or xdotool.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "XvfbDisplay.h"
#include "support/DevServer.h"

// Last: the X library's macros would clash with the headers above.
#include <X11/Xlib.h>
#undef Bool
#undef Status
#undef None
#undef True
#undef False

namespace sdltest {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r = -1, g = -1, b = -1;
};

bool OnPath(const char* tool) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((fs::path(dir) / tool).c_str(), X_OK) == 0) return true;
  return false;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The screen of the X display, read back from the server (the window is the whole screen).
class ScreenPixels {
 public:
  ScreenPixels() {
    x11_ = dlopen("libX11.so.6", RTLD_NOW);
    if (!x11_) return;
    open_ = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
    close_ = reinterpret_cast<int (*)(Display*)>(dlsym(x11_, "XCloseDisplay"));
    root_ = reinterpret_cast<Window (*)(Display*)>(dlsym(x11_, "XDefaultRootWindow"));
    get_ = reinterpret_cast<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
        dlsym(x11_, "XGetImage"));
    if (open_ && close_ && root_ && get_) display_ = open_(XvfbDisplay::display().c_str());
  }
  ~ScreenPixels() {
    if (display_) close_(display_);
    if (x11_) dlclose(x11_);
  }
  bool ok() const { return display_ != nullptr; }
  // The colour at a pixel, from the top left.
  Rgb At(int x, int y) const {
    if (!display_) return {};
    XImage* image = get_(display_, root_(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return {};
    const unsigned long p = image->f.get_pixel(image, 0, 0);
    auto channel = [&](unsigned long mask) {
      int shift = 0;
      while (mask && !(mask & 1)) mask >>= 1, ++shift;
      return mask ? static_cast<int>(((p >> shift) & mask) * 255 / mask) : 0;
    };
    Rgb c{channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask)};
    image->f.destroy_image(image);
    return c;
  }

 private:
  void* x11_ = nullptr;
  Display* display_ = nullptr;
  Display* (*open_)(const char*) = nullptr;
  int (*close_)(Display*) = nullptr;
  Window (*root_)(Display*) = nullptr;
  XImage* (*get_)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
};

bool Near(Rgb got, Rgb want, int tolerance = 12) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

// The sample templates' colours the steps look for, and where (1280 x 720 window).
constexpr Rgb kYellowButton{0xE8, 0xB0, 0x20};  // Enter, and the boxes' Confirm and Yes
constexpr Rgb kBlueButton{0x3C, 0x96, 0xE6};    // the boxes' No

class MainRoadWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    if (!OnPath("xdotool")) GTEST_SKIP() << "no xdotool";
  }
  void TearDown() override {
    if (client_ > 0) {
      kill(client_, SIGTERM);
      int status = 0;
      waitpid(client_, &status, 0);
    }
    // The pointer back where the X server starts it, the screen's centre: the other window tests
    // push their own pointer events and must not meet a real one elsewhere.
    if (!IsSkipped()) std::system("xdotool mousemove 640 360");
  }

  // A left click at a window pixel through the X server, as a mouse gives it.
  static void Click(int x, int y) {
    const std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // Waits, on real time, for the condition (the client and the server run by themselves).
  static bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
  }
  std::string ServerLog() const { return ReadFile(fs::path(server_->dataDir()) / "devserver.log"); }
  std::string ClientLog() const { return ReadFile(clientLog_); }
  int Count(const std::string& text, const std::string& needle) const {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  }
  // The own shots the server received.
  int OwnShots() const { return uin_.empty() ? 0 : Count(ServerLog(), "<- 10009 SHOOTREQUEST {uin=" + uin_ + ","); }

  std::unique_ptr<fishtest::DevServerRunner> server_;
  fs::path clientLog_;
  pid_t client_ = -1;
  std::string uin_;
};

TEST_F(MainRoadWindow, APlayerClicksFromTheStartIntoARoomAndBackToTheHall) {
  devserver::DevConfig config;
  config.botCount = 0;  // the own shots alone in the room
  server_ = std::make_unique<fishtest::DevServerRunner>(config, fishtest::DevServerRunner::Mode::ChildProcess);
  ASSERT_TRUE(server_->Start()) << server_->error();
  const fs::path dir = fs::path(server_->dataDir()) / "client-window";
  ASSERT_TRUE(server_->MakePackage((dir / "package").string())) << server_->error();
  fs::create_directories(dir / "data");
  clientLog_ = dir / "client.log";
  ScreenPixels screen;
  ASSERT_TRUE(screen.ok()) << "no connection to " << XvfbDisplay::display();

  client_ = fork();
  ASSERT_GE(client_, 0);
  if (client_ == 0) {
    const int fd = ::open(clientLog_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string package = (dir / "package").string(), data = (dir / "data").string();
    execl(FISH_CLIENT_EXE, FISH_CLIENT_EXE, "--package", package.c_str(), "--data", data.c_str(), "--seconds",
          "150", static_cast<char*>(nullptr));
    _exit(127);
  }

  // The update scene shows its Enter button once the update server answered.
  ASSERT_TRUE(WaitFor([&] { return Near(screen.At(560, 580), kYellowButton); }, std::chrono::seconds(40)))
      << "no Enter button; the client's log:\n" << ClientLog();
  Click(640, 580);

  // A new guest is logged in and taken into the experience room, whose box tells so.
  ASSERT_TRUE(WaitFor([&] { return ServerLog().find("<- 10002") != std::string::npos ||
                                   ServerLog().find("<- 10024") != std::string::npos; },
                      std::chrono::seconds(40)))
      << "no room entry asked; the server's log:\n" << ServerLog();
  std::smatch m;
  const std::string log = ServerLog();
  ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(-> 110000 \S+ \{[^}]*?\buin=(\d+))"))) << "no login answer";
  uin_ = m[1];
  ASSERT_TRUE(WaitFor([&] { return ClientLog().find("Scenes/Game Loading complete") != std::string::npos &&
                                   Near(screen.At(560, 510), kYellowButton); },
                      std::chrono::seconds(30)))
      << "no entry box over the room; the client's log:\n" << ClientLog();
  std::this_thread::sleep_for(std::chrono::seconds(1));  // past the first shot's cool-down
  Click(640, 510);
  EXPECT_TRUE(WaitFor([&] { return !Near(screen.At(560, 510), kYellowButton); }, std::chrono::seconds(5)))
      << "the box stayed";
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(OwnShots(), 0) << "the click on the box fired";

  // A click on the water fires towards it, from the own gun at the seat the server gave.
  const std::string room = ServerLog();
  ASSERT_TRUE(std::regex_search(room, m, std::regex("uin=" + uin_ + ", name=\"[^\"]*\", seatid=([1-4])")))
      << "no own seat in the room answer";
  // The guns' pixels, seats 1 to 4: left top, right top, right bottom, left bottom.
  constexpr int kGunX[] = {323, 957, 957, 323}, kGunY[] = {40, 40, 680, 680};
  const int seat = std::stoi(m[1]) - 1;
  const int clickX = 640, clickY = 300;
  Click(clickX, clickY);
  ASSERT_TRUE(WaitFor([&] { return OwnShots() > 0; }, std::chrono::seconds(10))) << "the click fired nothing";
  const std::string shot = ServerLog();
  ASSERT_TRUE(std::regex_search(shot, m, std::regex("<- 10009 SHOOTREQUEST \\{uin=" + uin_ +
                                                    ", order=\\d+, x=(-?\\d+), y=(-?\\d+)")));
  const double sx = std::stod(m[1]), sy = std::stod(m[2]);
  const double wx = clickX - kGunX[seat], wy = kGunY[seat] - clickY;  // the screen's y grows downwards
  const double cosine = (sx * wx + sy * wy) / (std::hypot(sx, sy) * std::hypot(wx, wy));
  EXPECT_GT(cosine, 0.99) << "the shot went " << sx << ", " << sy << " from seat " << seat + 1;

  // Exit asks first; Yes leaves the room for the hall.
  Click(60, 160);
  ASSERT_TRUE(WaitFor([&] { return Near(screen.At(320, 510), kYellowButton) && Near(screen.At(840, 510), kBlueButton); },
                      std::chrono::seconds(5)))
      << "no question on Exit";
  Click(390, 510);
  EXPECT_TRUE(WaitFor([&] { return ServerLog().find("<- 10003") != std::string::npos; }, std::chrono::seconds(10)))
      << "the room was not left";
  EXPECT_TRUE(WaitFor([&] { return Count(ClientLog(), "hall reached") >= 2; }, std::chrono::seconds(20)))
      << "not back in the hall; the client's log:\n" << ClientLog();
  // The hall's first room card, green, where the room had its blue water.
  EXPECT_TRUE(WaitFor([&] {
    const Rgb c = screen.At(100, 250);
    return c.g > c.r + 40 && c.g > c.b + 40;
  }, std::chrono::seconds(10))) << "the hall is not on the screen";
}

}  // namespace
}  // namespace sdltest
