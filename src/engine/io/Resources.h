// The built-in resources under the package's assets/ folder, addressed by the system's
// extension-less paths ("Json/tDictFish", "UIPanel/MessageNotify").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
 public:
  // The text of a text resource: the file at the path with one of the text extensions
  // (.json, .txt, .bytes) or, failing that, the exact path. Empty optional when absent or
  // unreadable, or when the path tries to leave the resource folder.
  static std::optional<std::string> LoadText(std::string_view path);

  // The full file path of a resource with the given extensions tried in order; empty when
  // absent. Used by loaders of other kinds (templates, pictures, clips).
  static std::string FindFile(std::string_view path, std::initializer_list<std::string_view> extensions);

  // Whether a resource path stays inside the resource folder (no "..", not absolute).
  static bool IsSafePath(std::string_view path);
};

// Reads a whole file; empty optional when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& filePath);

}  // namespace engine
