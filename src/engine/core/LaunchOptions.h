// The executable's command line:
//   --headless          no window (the default while no window backend is built in)
//   --package DIR       the app package folder (built-in resources, client configuration)
//   --data DIR          the persistent folder
//   --frames N          stop after N frames (N >= 1)
//   --seconds S         stop after S seconds of real time (S > 0)
//   --help
// Each option may also be written --name=value. Anything else is an error with a message
// that names the option; nothing here exits or throws.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LaunchOptions {
  bool headless = false;
  bool help = false;
  std::optional<std::string> packageDir;
  std::optional<std::string> dataDir;
  int frames = 0;        // 0: no limit
  double seconds = 0;    // 0: no limit
};

struct LaunchParse {
  LaunchOptions options;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args);
const char* LaunchUsage();

}  // namespace engine
