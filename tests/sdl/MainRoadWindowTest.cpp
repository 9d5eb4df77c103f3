// fishclient in a window on the X display, driven as a person drives it: real pointer events
// from xdotool on the X server, each step checked in the development server's log and in the
// pixels of the screen. Start, Enter, the hall takes a new guest into a room, Confirm on the
// room's entry box (the box goes and no shot leaves), a click on the water (a shot towards it),
// Exit and its question, back in the hall. Skipped without an X display or xdotool, and on a
// screen too small to show the whole window.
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
#include "support/HangLimit.h"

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

// The client's window on the X display, read back from the server. The window opens at the
// screen's centre, so its place depends on the screen: it is found by the process that opened it.
class ClientWindow {
 public:
  ClientWindow() {
    x11_ = dlopen("libX11.so.6", RTLD_NOW);
    if (!x11_) return;
    open_ = Symbol<Display* (*)(const char*)>("XOpenDisplay");
    close_ = Symbol<int (*)(Display*)>("XCloseDisplay");
    root_ = Symbol<Window (*)(Display*)>("XDefaultRootWindow");
    get_ = Symbol<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>("XGetImage");
    atom_ = Symbol<Atom (*)(Display*, const char*, int)>("XInternAtom");
    tree_ = Symbol<int (*)(Display*, Window, Window*, Window*, Window**, unsigned*)>("XQueryTree");
    property_ = Symbol<int (*)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*,
                               unsigned long*, unsigned char**)>("XGetWindowProperty");
    free_ = Symbol<int (*)(void*)>("XFree");
    attributes_ = Symbol<int (*)(Display*, Window, XWindowAttributes*)>("XGetWindowAttributes");
    translate_ = Symbol<int (*)(Display*, Window, Window, int, int, int*, int*, Window*)>("XTranslateCoordinates");
    if (open_ && close_ && root_ && get_ && atom_ && tree_ && property_ && free_ && attributes_ && translate_)
      display_ = open_(XvfbDisplay::display().c_str());
  }
  ~ClientWindow() {
    if (display_) close_(display_);
    if (x11_) dlclose(x11_);
  }
  bool ok() const { return display_ != nullptr; }

  // Looks for the shown window of the process and takes its place and size; false while there is none.
  bool Find(pid_t pid) {
    if (!display_) return false;
    const Window window = FindUnder(root_(display_), atom_(display_, "_NET_WM_PID", 1), pid);
    XWindowAttributes a{};
    Window child = 0;
    if (!window || !attributes_(display_, window, &a) ||
        !translate_(display_, window, root_(display_), 0, 0, &x_, &y_, &child))
      return false;
    width_ = a.width;
    height_ = a.height;
    return true;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // The screen point of a window pixel (from the window's top left).
  int ScreenX(int x) const { return x_ + x; }
  int ScreenY(int y) const { return y_ + y; }

  // The colour at a window pixel, from the top left, as the screen shows it.
  Rgb At(int x, int y) const {
    if (!display_) return {};
    XImage* image = get_(display_, root_(display_), ScreenX(x), ScreenY(y), 1, 1, AllPlanes, ZPixmap);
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
  template <class F>
  F Symbol(const char* name) const {
    return reinterpret_cast<F>(dlsym(x11_, name));
  }
  // The first shown window under `parent` (the window itself, or one framing it) that names
  // the process as its owner.
  Window FindUnder(Window parent, Atom pidAtom, pid_t pid) const {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!pidAtom || !tree_(display_, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes a{};
      if (!attributes_(display_, children[i], &a) || a.map_state != IsViewable) continue;
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (property_(display_, children[i], pidAtom, 0, 1, 0, AnyPropertyType, &type, &format, &items, &after,
                    &data) == Success &&
          data) {
        if (format == 32 && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
          found = children[i];
        free_(data);
      }
      if (!found) found = FindUnder(children[i], pidAtom, pid);
    }
    if (children) free_(children);
    return found;
  }

  void* x11_ = nullptr;
  Display* display_ = nullptr;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  Display* (*open_)(const char*) = nullptr;
  int (*close_)(Display*) = nullptr;
  Window (*root_)(Display*) = nullptr;
  XImage* (*get_)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
  Atom (*atom_)(Display*, const char*, int) = nullptr;
  int (*tree_)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
  int (*property_)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*, unsigned long*,
                   unsigned char**) = nullptr;
  int (*free_)(void*) = nullptr;
  int (*attributes_)(Display*, Window, XWindowAttributes*) = nullptr;
  int (*translate_)(Display*, Window, Window, int, int, int*, int*, Window*) = nullptr;
};

bool Near(Rgb got, Rgb want, int tolerance = 12) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

// The client's window (the design screen) and the sample templates' colours the steps look for,
// and where in that window.
constexpr int kWindowWidth = 1280, kWindowHeight = 720;
constexpr Rgb kYellowButton{0xE8, 0xB0, 0x20};  // Enter, and the boxes' Confirm and Yes
constexpr Rgb kBlueButton{0x3C, 0x96, 0xE6};    // the boxes' No

class MainRoadWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    if (!OnPath("xdotool")) GTEST_SKIP() << "no xdotool";
    // The steps read the window's pixels from the screen and click it there.
    if (std::string small = XvfbDisplay::TooSmallFor(kWindowWidth, kWindowHeight); !small.empty())
      GTEST_SKIP() << small;
  }
  void TearDown() override {
    if (client_ > 0) {
      kill(client_, SIGTERM);
      int status = 0;
      waitpid(client_, &status, 0);
    }
    // The pointer back where the X server starts it, the screen's centre: the other window tests
    // push their own pointer events and must not meet a real one elsewhere.
    if (!IsSkipped()) XvfbDisplay::CentrePointer();
  }

  // A left click at a window pixel through the X server, as a mouse gives it.
  static void Click(const ClientWindow& window, int x, int y) {
    const std::string command = "xdotool mousemove " + std::to_string(window.ScreenX(x)) + " " +
                                std::to_string(window.ScreenY(y)) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // Waits, on real time, for the condition (the client and the server run by themselves); the
  // limit only ends a hang.
  static bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + fishtest::kHangLimit;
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
  ClientWindow window;
  ASSERT_TRUE(window.ok()) << "no connection to " << XvfbDisplay::display();

  client_ = fork();
  ASSERT_GE(client_, 0);
  if (client_ == 0) {
    const int fd = ::open(clientLog_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string package = (dir / "package").string(), data = (dir / "data").string();
    // The test ends the client; its own limit only keeps a client left behind from running on.
    execl(FISH_CLIENT_EXE, FISH_CLIENT_EXE, "--package", package.c_str(), "--data", data.c_str(), "--seconds",
          "600", static_cast<char*>(nullptr));
    _exit(127);
  }

  // The update scene shows its Enter button once the update server answered.
  ASSERT_TRUE(WaitFor([&] { return window.Find(client_); }))
      << "no window of the client; its log:\n" << ClientLog();
  if (window.width() != kWindowWidth || window.height() != kWindowHeight)
    GTEST_SKIP() << "the client's window is " << window.width() << " x " << window.height() << ", not "
                 << kWindowWidth << " x " << kWindowHeight << ", on a screen of " << XvfbDisplay::screenWidth()
                 << " x " << XvfbDisplay::screenHeight();
  ASSERT_TRUE(WaitFor([&] { return Near(window.At(560, 580), kYellowButton); }))
      << "no Enter button; the client's log:\n" << ClientLog();
  Click(window, 640, 580);

  // A new guest is logged in and taken into the experience room, whose box tells so.
  ASSERT_TRUE(WaitFor([&] { return ServerLog().find("<- 10002") != std::string::npos ||
                                   ServerLog().find("<- 10024") != std::string::npos; }))
      << "no room entry asked; the server's log:\n" << ServerLog();
  std::smatch m;
  const std::string log = ServerLog();
  ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(-> 110000 \S+ \{[^}]*?\buin=(\d+))"))) << "no login answer";
  uin_ = m[1];
  ASSERT_TRUE(WaitFor([&] { return ClientLog().find("Scenes/Game Loading complete") != std::string::npos &&
                                   Near(window.At(560, 510), kYellowButton); }))
      << "no entry box over the room; the client's log:\n" << ClientLog();
  std::this_thread::sleep_for(std::chrono::seconds(1));  // past the first shot's cool-down
  Click(window, 640, 510);
  EXPECT_TRUE(WaitFor([&] { return !Near(window.At(560, 510), kYellowButton); }))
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
  Click(window, clickX, clickY);
  ASSERT_TRUE(WaitFor([&] { return OwnShots() > 0; })) << "the click fired nothing";
  const std::string shot = ServerLog();
  ASSERT_TRUE(std::regex_search(shot, m, std::regex("<- 10009 SHOOTREQUEST \\{uin=" + uin_ +
                                                    ", order=\\d+, x=(-?\\d+), y=(-?\\d+)")));
  const double sx = std::stod(m[1]), sy = std::stod(m[2]);
  const double wx = clickX - kGunX[seat], wy = kGunY[seat] - clickY;  // the screen's y grows downwards
  const double cosine = (sx * wx + sy * wy) / (std::hypot(sx, sy) * std::hypot(wx, wy));
  EXPECT_GT(cosine, 0.99) << "the shot went " << sx << ", " << sy << " from seat " << seat + 1;

  // Exit asks first (Yes and No side by side in the box's middle); Yes leaves the room for the hall.
  Click(window, 60, 160);
  ASSERT_TRUE(WaitFor(
      [&] { return Near(window.At(450, 510), kYellowButton) && Near(window.At(830, 510), kBlueButton); }))
      << "no question on Exit";
  Click(window, 515, 510);
  EXPECT_TRUE(WaitFor([&] { return ServerLog().find("<- 10003") != std::string::npos; }))
      << "the room was not left";
  EXPECT_TRUE(WaitFor([&] { return Count(ClientLog(), "hall reached") >= 2; }))
      << "not back in the hall; the client's log:\n" << ClientLog();
  // The hall's first room card, green, where the room had its blue water.
  EXPECT_TRUE(WaitFor([&] {
    const Rgb c = window.At(100, 250);
    return c.g > c.r + 40 && c.g > c.b + 40;
  })) << "the hall is not on the screen";
}

}  // namespace
}  // namespace sdltest
