#include "engine/core/ConsoleContext.h"

#include "engine/core/Object.h"

namespace engine {
// The context must be alive while the line is written (lines are written synchronously).
std::string ConsoleContextName(const Object* context) { return context ? context->GetName() : std::string(); }
}  // namespace engine
