/*
 * Keeps the chosen joystick side in memory and in the stored settings, reading it in Init and
 * writing it on every change. A change made in the game scene is also passed to the running input
 * manager.
 */
#include "game/input/SettingManager.h"

#include <string_view>

#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "framework/ServiceSource.h"
#include "framework/Utility/SettingTool.h"
#include "game/scene/GameController.h"

namespace ZvLib {

namespace {
// The active scene is the game scene ("Game", or a path ending in it).
bool InGameScene() {
  if (!engine::Host::HasCurrent()) return false;
  engine::Scene* s = engine::Host::Current().sceneManager().GetActiveScene();
  if (!s) return false;
  std::string_view name = s->name();
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
  return name == "Game";
}
// A stored value other than 1 or 2 reads as None.
JoyStickType FromInt(std::int32_t v) {
  return v == 1 ? JoyStickType::Left : v == 2 ? JoyStickType::Right : JoyStickType::None;
}
}  // namespace

void SettingManager::RegisterService() {
  ServiceSource<ISettingManager>::Set(
      []() -> ISettingManager* { return SettingManager::Instance(); },
      []() -> ISettingManager* {
        // This getter hands out an existing manager without creating one.
        return SettingManager::IsCreatedInstance() ? SettingManager::Instance() : nullptr;
      });
}

void SettingManager::Init() {
  ManagerBase::Init();
  type = FromInt(Utility::SettingTool::ReadInt(_keyJoyStickFlag, 0));
}

void SettingManager::SetInputType(JoyStickType value) {
  type = value;
  Utility::SettingTool::Save(_keyJoyStickFlag, static_cast<std::int32_t>(value));
  // The value is saved before this check, so a choice made outside the game scene is kept too.
  if (!InGameScene()) return;
  if (GameController* c = GameController::Instance())
    if (::IUserInputMgr* in = c->inputMgr()) in->showJoyStick(value);
}

}  // namespace ZvLib
