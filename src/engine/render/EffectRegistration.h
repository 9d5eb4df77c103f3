// Template names and fields of the animators, particle systems, lines, camera shakes and
// text meshes (called from RegisterRenderComponents).
#pragma once

namespace engine {

void RegisterEffectComponents();

}  // namespace engine
