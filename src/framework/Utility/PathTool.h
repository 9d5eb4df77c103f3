// Joins path and URL parts with exactly one separator between neighbours, and creates
// folders. Only joins: names from outside must be checked by their caller before joining.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class PathTool {
 public:
  // Throws std::invalid_argument("please input path") for no parts. A first part starting
  // with "http" (any case) joins with "/" and keeps every separator; other paths join with
  // "\" and then have every "/" and "\" turned into the platform's separator.
  static std::string Combine(const std::vector<std::string>& parts);
  template <typename... Parts>
  requires(sizeof...(Parts) > 0 && (std::is_convertible_v<Parts, std::string_view> && ...)) static std::string
      Combine(Parts&&... parts) {
    return Combine(std::vector<std::string>{std::string(std::forward<Parts>(parts))...});
  }

  static bool isSplitEnd(std::string_view text);
  static bool isSplitStart(std::string_view text);

  // Whether `path` names an existing regular file (false for an empty path or a folder).
  static bool FileExists(const std::string& path);

  // Creates the folder and its missing parents ("Create Direct:" + path for each one made).
  static void CreateDir(const std::string& path);

  static constexpr char kDirectorySeparator = '/';
};
