#include "engine/io/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/Paths.h"

namespace engine {

std::optional<std::string> ReadWholeFile(const std::string& filePath) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string Resources::FindFile(std::string_view path, std::initializer_list<std::string_view> extensions) {
  if (!IsSafePath(path)) return {};
  const std::string base = Paths::AssetsDir() + "/" + std::string(path);
  std::error_code ec;
  for (auto ext : extensions) {
    std::string candidate = base + std::string(ext);
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  if (std::filesystem::is_regular_file(base, ec)) return base;
  return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  std::string file = FindFile(path, {".json", ".txt", ".bytes"});
  if (file.empty()) return std::nullopt;
  return ReadWholeFile(file);
}

}  // namespace engine
