// Templates and scene files. The first byte picks the reader of the rest: a template is parsed,
// built with every component the client registers, copied the way the pools copy live
// objects, and destroyed; a scene file (as a bundle holds it) is loaded through the frame loop
// in place of the last one. Faults in the text are reported as errors and left out; nothing
// may throw or crash.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/SceneLoader.h"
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
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    // Each load gets a name of its own: a scene of a loaded scene's name is refused.
    static unsigned loads = 0;
    auto op = engine::SceneLoader::LoadSceneFromTextAsync("Fuzz/Scene" + std::to_string(loads++),
                                                          std::string(text), engine::LoadSceneMode::Single);
    for (int frame = 0; op && !op->isDone() && frame < 8; ++frame) fishfuzz::Host().Step();
    fishfuzz::Host().Step();  // the replaced scene's objects are freed
    return 0;
  }
  std::vector<std::string> errors;
  auto tpl = engine::Template::Parse(text, "Fuzz/Input", &errors);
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
