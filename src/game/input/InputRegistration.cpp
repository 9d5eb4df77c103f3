/*
 * Binds component names to their types so that templates can create them; the joystick alone
 * brings its own field reader and copier.
 */
#include "game/input/InputRegistration.h"

#include "engine/io/ComponentRegistry.h"
#include "game/input/SeatButtonInput.h"
#include "game/input/UserInputPanel.h"
#include "game/lock/LockFish.h"
#include "game/scene/GameSceneRegistration.h"

void RegisterInputComponents() {
  auto& reg = engine::ComponentRegistry::Instance();
  RegisterPlainComponent<UserInputPanel>("UserInputPanel");
  RegisterPlainComponent<SeatButtonInput>("SeatButtonInput");
  RegisterPlainComponent<LockFishMgr>("LockFishMgr");
  RegisterPlainComponent<SkillButton>("SkillButton");
  // size is both read and cloned, so a copied joystick keeps its value.
  reg.Register<JoystickInput>(
      "JoystickInput", [](JoystickInput& c, engine::FieldReader& r) { r.Read("size", c.size); },
      [](const JoystickInput& f, JoystickInput& t, engine::CloneContext&) { t.size = f.size; });
}
