#include "framework/SingletonBehavior.h"

namespace ZvLib {

engine::SceneObject* SingletonHolderObject::GetObject(std::string_view name) {
  if (name.empty()) name = DEF_OBJ_NAME;
  if (engine::SceneObject* found = engine::SceneObject::Find(name)) return found;
  return engine::SceneObject::Create(std::string(name));
}

}  // namespace ZvLib
