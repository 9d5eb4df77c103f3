// Every library's component registration, as the client's start-up makes them.
#pragma once

#include "app/startup/StartupServices.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "game/scene/GameSceneRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "framework/PoolManager.h"
#include "ui/ScaleView.h"
#include "ui/WidgetRegistration.h"

// Inline, so several source files can include this header without a duplicate definition. The
// engine's groups are registered first, then the ZvLib ones and the game's last. There is no
// once-only guard: a second call repeats every registration.
inline void RegisterEverything() {
  engine::RegisterUiComponents();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  engine::RegisterPhysicsComponents();
  ZvLib::RegisterPoolComponents();
  ZvLib::RegisterScreenComponents();
  ZvLib::RegisterWidgetComponents();
  ZvLib::RegisterAppComponents();
  RegisterGameComponents();
}
