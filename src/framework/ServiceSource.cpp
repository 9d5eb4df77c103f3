/*
 * Logs the warning about a missing service under the readable name of its interface.
 */
#include "framework/ServiceSource.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "framework/ZvDebug.h"

namespace ZvLib::detail {

void WarnServiceMissing(const std::type_info& type) {
  int status = 0;
  // The demangled buffer comes from malloc, hence std::free; if demangling fails, the raw type
  // name is logged.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  ZvDebug::Warn(std::string("service ") + (status == 0 && name ? name.get() : type.name()) +
                " asked for before it was registered");
}

}  // namespace ZvLib::detail
