// fishclient: the game client. Parses the options, sets the app's folders, loads the start
// scene (which runs start-up, logo, update, login and hall) and runs the host loop at the
// 30 fps cap on the steady clock until quit, a signal, or the frame/time limit.
// It opens a window when a display is there and --headless is not given; without one it
// runs headless with its log. `--press NAME[,NAME...]` presses each named button once it is
// active and can be pressed (unattended runs: `--press EnterGame` passes the update scene); an
// entry "+N" waits N seconds before the next press.
#include <dlfcn.h>
#include <link.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include <cstdlib>
#include "FrameStats.h"
#include "app/startup/StartupRun.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "framework/PoolManager.h"
#include "resources/LoadSceneManager.h"

namespace {
// Whichever backend runs; a signal ends the run as a window close does.
engine::HeadlessBackend* g_headless = nullptr;
engine::SdlBackend* g_window = nullptr;
extern "C" void OnSignal(int) {
  if (g_headless) g_headless->RequestClose();
  if (g_window) g_window->RequestClose();
}

std::unique_ptr<engine::Backend> MakeBackend(bool headless) {
  if (!headless) {
    std::string why;
    if (auto window = engine::SdlBackend::Open({}, &why)) {
      g_window = window.get();
      return window;
    }
    engine::Console::Info(fmt::format("fishclient: {}; running headless", why));
  }
  // Nothing is drawn: the pictures' sizes are all the layout and the sprites need.
  engine::Resources::SetDecodePictures(false);
  auto backend = std::make_unique<engine::HeadlessBackend>();
  g_headless = backend.get();
  return backend;
}

// FISHCLIENT_SHOTS=DIR: each scene of the flow is saved as DIR/<SCENE>.png two seconds after it
// loaded (the window backend only), so a run can be looked at afterwards.
class SceneShots : public engine::Component {
 public:
  std::string dir;
  void Update() override {
    if (!g_window) return;
    ZvLib::ISceneManager* scenes =
        ZvLib::LoadSceneManager::IsCreatedInstance() ? ZvLib::LoadSceneManager::Instance() : nullptr;
    if (!scenes) return;
    if (scenes->curScene() != scene_) {
      scene_ = scenes->curScene();
      since_ = engine::Time::realtimeSinceStartup();
      saved_ = false;
    } else if (!saved_ && engine::Time::realtimeSinceStartup() - since_ > 2.0f) {
      saved_ = g_window->SaveLastFrame(dir + "/" + ZvLib::LoadSceneManager::SceneName(scene_) + ".png");
    }
  }

 private:
  ZvLib::SCENE scene_ = ZvLib::SCENE::NONE;
  float since_ = 0;
  bool saved_ = false;
};

// Keeps every shared library loaded so far mapped until the process ends. The window backend's
// graphics and sound drivers are loaded and unloaded by the toolkit; pinned, the leak check at
// exit can name them (and their own leaks are suppressed by name below).
void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// FISHCLIENT_STATS=FILE: at the end of the run, one line per object pool with its waiting
// objects and its capacity, so that a long run can check its pools stayed bounded.
void WriteStats(const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return;
  if (ZvLib::PoolManager::IsCreatedInstance())
    if (auto* pools = static_cast<ZvLib::PoolManager*>(ZvLib::PoolManager::Instance()))
      for (const auto& pool : pools->Stats())
        std::fprintf(out, "pool %s waiting=%u capacity=%u\n", pool.name.c_str(), pool.waiting, pool.capacity);
  std::fclose(out);
}
}  // namespace

// Sanitizer builds: the session-bus library SDL loads for the window keeps one buffer for the
// life of the process; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> presses;
  if (std::string error; !ZvLib::TakePressOption(args, presses, error)) {
    std::fprintf(stderr, "fishclient: %s\n", error.c_str());
    return 2;
  }
  engine::LaunchParse parsed = engine::ParseLaunchOptions(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "fishclient: %s\n%s\n", parsed.error.c_str(), engine::LaunchUsage());
    return 2;
  }
  const engine::LaunchOptions& opt = parsed.options;
  if (opt.help) {
    std::printf("%s [--press NAME[,NAME...]]\n", engine::LaunchUsage());
    return 0;
  }
  if (opt.packageDir) engine::Paths::SetPackageDir(*opt.packageDir);
  if (opt.dataDir) engine::Paths::SetPersistentDir(*opt.dataDir);

  std::unique_ptr<engine::Backend> backend = MakeBackend(opt.headless);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  int frames = 0;
  {
    engine::Host host(std::make_unique<engine::SteadyClock>(), std::move(backend));
    host.SetTargetFrameRate(30);
    if (!ZvLib::BeginClientRun(presses)) return 1;
    if (const char* shots = std::getenv("FISHCLIENT_SHOTS"); shots && g_window) {
      g_window->SetCaptureFrames(true);
      engine::SceneObject* holder = engine::SceneObject::Create("SceneShots");
      engine::DontDestroyOnLoad(holder);
      holder->AddComponent<SceneShots>()->dir = shots;
    }
    engine::Console::Info(fmt::format("fishclient: {} backend, package {}", host.backend().Name(),
                                      engine::Paths::PackageDir()));
    std::unique_ptr<FrameStats> frameStats = FrameStats::FromEnvironment(host);
    frames = host.Run({opt.frames, opt.seconds});
    if (frameStats) frameStats->Write();
    host.SetFrameObserver(nullptr);
    if (const char* stats = std::getenv("FISHCLIENT_STATS")) WriteStats(stats);
    PinLoadedLibraries();
    g_headless = nullptr;
    g_window = nullptr;
  }
  engine::Console::Info(fmt::format("fishclient: stopped after {} frames", frames));
  return 0;
}
