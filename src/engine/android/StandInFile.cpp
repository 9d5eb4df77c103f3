#include "engine/android/StandInFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Console.h"
#include "engine/io/Paths.h"

namespace engine {

nlohmann::ordered_json LoadStandInFile(const std::string& file, const char* defaultName, const char* who,
                                       const std::function<nlohmann::ordered_json()>& defaults) {
  namespace fs = std::filesystem;
  fs::path path = file.empty() ? fs::path(Paths::PersistentDir()) / defaultName : fs::path(file);
  if (std::ifstream in(path); in) {
    std::stringstream buf;
    buf << in.rdbuf();
    // With exceptions off, malformed text gives a discarded value, which takes the same warning
    // path as a valid array or number.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(buf.str(), nullptr, false);
    if (!doc.is_discarded() && doc.is_object()) return doc;
    Console::Warning(std::string(who) + ": " + path.string() +
                     " is not a JSON object; development values used");
    return defaults();
  }
  nlohmann::ordered_json doc = defaults();
  // The error code keeps a folder failure from throwing, and the defaults are returned whether or
  // not the write succeeds.
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::trunc);
  out << doc.dump(2) << "\n";
  return doc;
}

}  // namespace engine
