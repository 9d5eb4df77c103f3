// What the platform stand-ins share: their settings file in the persistent folder (a JSON
// object, written with development values on first use and then kept for the user to edit),
// and the call log of the scriptable fakes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The object in `file` (empty: `defaultName` in the persistent folder). A missing file is
// written with `defaults()`; one that is not a JSON object is left alone and the defaults
// are used, with a warning naming `who`.
nlohmann::ordered_json LoadStandInFile(const std::string& file, const char* defaultName, const char* who,
                                       const std::function<nlohmann::ordered_json()>& defaults);

// The method names of a call log (entries with a `method` member), in order, and how often
// one was called.
template <typename Calls>
std::vector<std::string> CalledMethods(const Calls& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls) out.push_back(c.method);
  return out;
}
template <typename Calls>
int CountCalled(const Calls& calls, std::string_view method) {
  int n = 0;
  for (const auto& c : calls) n += c.method == method ? 1 : 0;
  return n;
}

}  // namespace engine
