// The game scene's start-up wiring: the component types its templates use (scene and fish
// templates) and the game controller as the live
// IGameController that the receive handlers reach. Call once at start-up, after the engine's
// (physics included: it names the layer "Fishs") and the toolkit's component registrations; `hallAlive` tells
// whether the hall scene's controller still lives (the game announces its entry only once it is gone).
#pragma once

#include <functional>

#include "engine/io/ComponentRegistry.h"

void RegisterGameScene(std::function<bool()> hallAlive);
// The component types only (tests and tools that build templates).
void RegisterGameComponents();

// A component type whose templates set no fields.
template <typename T>
void RegisterPlainComponent(const char* name) {
  engine::ComponentRegistry::Instance().Register<T>(
      name, [](T&, engine::FieldReader&) {}, [](const T&, T&, engine::CloneContext&) {});
}
