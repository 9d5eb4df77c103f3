#include "engine/core/ConsoleContext.h"

namespace engine {
// Replaced by the object model once it exists: until then a context carries no name.
std::string ConsoleContextName(const Object*) { return {}; }
}  // namespace engine
