/*
 * Non-template support for the component singletons: it finds or creates the scene object that
 * holds one, and logs an error naming a class by its readable type name.
 */
#include "framework/SingletonBehavior.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/Singleton.h"
#include "framework/ZvDebug.h"

namespace ZvLib {

engine::SceneObject* SingletonHolderObject::GetObject(std::string_view name) {
  if (name.empty()) name = DEF_OBJ_NAME;
  if (engine::SceneObject* found = engine::SceneObject::Find(name)) return found;
  return engine::SceneObject::Create(std::string(name));
}

void detail::ReportPublicConstructor(const char* typeName) {
  int status = 0;
  // __cxa_demangle allocates its buffer with malloc, so std::free must release it.
  std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(typeName, nullptr, nullptr, &status),
                                                        &std::free);
  const std::string name = status == 0 && readable ? readable.get() : typeName;
  ZvDebug::Error("Singleton class " + name + "have Public Constructor function");
}

}  // namespace ZvLib
