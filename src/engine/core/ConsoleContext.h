// How the console names the object a line is linked to. The object model supplies the
// implementation (an object that is gone gives an empty name).
#pragma once
#include <string>

namespace engine {
class Object;
std::string ConsoleContextName(const Object* context);
}  // namespace engine
