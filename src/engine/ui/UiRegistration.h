// Registers the toolkit's components and their template fields with the component registry
// (engine/io/ComponentRegistry.h). Call once at start-up, before templates are loaded.
// Field names are the components' own ("color", "raycastTarget", "fontSize", ...); enum
// fields take the value's name ("MiddleCenter") or its number; references take
// {"$ref": path, "component": type}.
#pragma once

namespace engine {

void RegisterUiComponents();

}  // namespace engine
