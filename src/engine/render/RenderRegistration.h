// Registers the render model's components (Camera, SpriteRenderer) and their template fields
// with the component registry. Call once at start-up, before templates are loaded.
#pragma once

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
