/*
 * Joins path pieces and handles folders on disk. Combine looks at the facing ends of two
 * neighbouring pieces, drops or adds one separator, and normalises the whole text at the end
 * unless it is a web address. The disk functions use the error_code overloads, so a failed query
 * counts as "not there" instead of throwing.
 */
#include "framework/Utility/PathTool.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/Console.h"

namespace {

bool IsSep(char c) { return c == '/' || c == '\\'; }

bool StartsWithHttp(std::string_view s) {
  if (s.size() < 4) return false;
  static constexpr char kHttp[] = "http";
  for (size_t i = 0; i < 4; ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kHttp[i]) return false;
  }
  return true;
}

}  // namespace

bool PathTool::isSplitEnd(std::string_view text) { return !text.empty() && IsSep(text.back()); }

bool PathTool::isSplitStart(std::string_view text) { return !text.empty() && IsSep(text.front()); }

std::string PathTool::Combine(const std::vector<std::string>& parts) {
  if (parts.empty()) throw std::invalid_argument("please input path");
  bool web = StartsWithHttp(parts.front());
  std::string result = parts.front();
  // `prev` is the piece as it was appended last, so an empty part leaves the next one to be
  // joined against an empty piece (and prefixed with a separator).
  std::string prev = parts.front();
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string part = parts[i];
    bool end = isSplitEnd(prev);
    bool start = isSplitStart(part);
    // With "a/" and "/b" one separator is dropped; with "a" and "b" one is inserted; when just one
    // side has it, the part is appended unchanged. So {"a", "/", "b"} gives "a/b".
    if (end && start) {
      part.erase(0, 1);
    } else if (!end && !start) {
      part.insert(part.begin(), web ? '/' : '\\');
    }
    result += part;
    prev = part;
  }
  if (!web) {
    for (char& c : result)
      if (IsSep(c)) c = kDirectorySeparator;
  }
  return result;
}

bool PathTool::FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void PathTool::CreateDir(const std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return;
  size_t last = path.find_last_of(kDirectorySeparator);
  if (last == std::string::npos) return;
  std::string parent = path.substr(0, last);
  // Parents are made first, because create_directory makes a single level. For "/a/b" with neither
  // present, the call for "/a" stops at its empty parent, creates "/a", and then "/a/b" follows.
  if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) CreateDir(parent);
  engine::Console::Info("Create Direct:" + path);
  std::filesystem::create_directory(path, ec);
  if (ec) engine::Console::Error("Create Direct: " + path + ": " + ec.message());
}
