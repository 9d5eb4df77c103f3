/*
 * Fills the component registry with the types the game scene's templates name, then publishes the
 * live game controller as a service. RegisterGameScene runs the component half first and then sets
 * the hall check, the controller source and the activity source; RegisterGameComponents needs none
 * of these and can run alone.
 */
#include "game/scene/GameSceneRegistration.h"

#include "data/GameSceneServices.h"
#include "engine/io/ComponentRegistry.h"
#include "game/effects/CoinEffects.h"
#include "game/fish/FishParts.h"
#include "game/fish/GameFishMgr.h"
#include "game/input/InputRegistration.h"
#include "game/scene/GameBackPanel.h"
#include "game/scene/ActivityGameManager.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/scene/PanelRegistration.h"
#include "game/shooting/ShootingRegistration.h"
#include "ui/UIDepth.h"

void RegisterGameComponents() {
  auto& reg = engine::ComponentRegistry::Instance();
  RegisterEffectComponents();
  RegisterPlainComponent<GameController>("GameController");
  RegisterPlainComponent<GameSceneMgr>("GameSceneMgr");
  RegisterPlainComponent<GameFishMgr>("GameFishMgr");
  RegisterShootingComponents();
  RegisterInputComponents();
  RegisterPanelComponents();
  reg.Register<GameBackPanel>(
      "GameBackPanel",
      [](GameBackPanel& c, engine::FieldReader& r) {
        // picture1, picture2, ...: the scene pictures "bkg1", "bkg2", ...
        for (int i = 1;; ++i) {
          engine::SpritePtr s;
          // The first missing number ends the list: with picture1, picture2 and picture4 set, two
          // pictures are read and picture4 is ignored.
          if (!r.ReadSprite("picture" + std::to_string(i), s)) break;
          c.pictures.push_back(s);
        }
      },
      [](const GameBackPanel& f, GameBackPanel& t, engine::CloneContext&) { t.pictures = f.pictures; });
  reg.Register<FishText>(
      "FishText", [](FishText& c, engine::FieldReader& r) { r.Read("useText", c.useText); },
      [](const FishText& f, FishText& t, engine::CloneContext&) { t.useText = f.useText; });
}

void RegisterGameScene(std::function<bool()> hallAlive) {
  RegisterGameComponents();
  GameController::SetHallAliveSource(std::move(hallAlive));
  // A function is handed over rather than a pointer, so the controller may come to life after this
  // call.
  ZvLib::ServiceSource<IGameController>::Set([]() -> IGameController* { return GameController::Instance(); });
  ZvLib::ActivityGameManager::RegisterSource();
}
