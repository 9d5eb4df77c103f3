// The app's folders: the package (built-in resources under assets/, the enciphered client
// configuration, the activity's parameters) and the persistent folder (settings store,
// cdncache/, AssetBundle/). Set once at start-up (fishclient's --package and --data); tests
// point them at their own folders.
#pragma once

#include <string>

namespace engine {

class Paths {
 public:
  static void SetPackageDir(std::string dir);
  static void SetPersistentDir(std::string dir);

  // The package folder (default: the source tree's folder that holds assets/).
  static const std::string& PackageDir();
  // The built-in resource folder: PackageDir() + "/assets".
  static std::string AssetsDir();
  // The persistent folder, created on first use (default: $XDG_DATA_HOME/fishclient,
  // else ~/.local/share/fishclient).
  static const std::string& PersistentDir();
};

}  // namespace engine
