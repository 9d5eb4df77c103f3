// Templates and scene files (a scene is a template's text): parsed, then built with every
// component the client registers, copied the way the pools copy live objects, and destroyed.
// Faults in the text are reported as errors and left out; nothing may throw or crash.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Template.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "framework/PoolManager.h"
#include "ui/ScaleView.h"
#include "ui/WidgetRegistration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fishfuzz::Host();
  static bool registered = [] {
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAudioComponents();
    engine::RegisterPhysicsComponents();
    ZvLib::RegisterPoolComponents();
    ZvLib::RegisterScreenComponents();
    ZvLib::RegisterWidgetComponents();
    return true;
  }();
  (void)registered;
  std::vector<std::string> errors;
  auto tpl = engine::Template::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                     "Fuzz/Input", &errors);
  if (!tpl) return 0;
  (void)tpl->FindNode("a/b");
  engine::SceneObject* built = engine::Instantiate(*tpl, nullptr, &errors);
  if (!built) return 0;
  engine::SceneObject* copy = engine::Instantiate(*built, nullptr, &errors);
  if (copy) engine::DestroyImmediate(copy);
  engine::DestroyImmediate(built);
  fishfuzz::Host().Step();  // frees what was destroyed
  return 0;
}
