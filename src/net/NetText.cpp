/*
 * Builds single-line log texts from error codes and exceptions, printing an exception's runtime
 * type under its readable name.
 */
#include "net/NetText.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace ZvLib {

std::string ErrorFullText(const std::error_code& ec) {
  return fmt::format("{} [{}:{}]", ec.message(), ec.category().name(), ec.value());
}

std::string ExceptionFullText(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  // The demangler allocates its result with malloc, so free must release it; when it fails, the
  // mangled name is printed instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  return fmt::format("{}: {}", status == 0 && demangled ? demangled.get() : mangled, e.what());
}

}  // namespace ZvLib
