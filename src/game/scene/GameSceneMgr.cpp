#include "game/scene/GameSceneMgr.h"

#include "data/DataGame.h"
#include "engine/core/Console.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/GameController.h"
#include "ui/UITools.h"

namespace {
engine::Ref<GameSceneMgr>& LiveRef() {
  static engine::Ref<GameSceneMgr> live;
  return live;
}
// The manager of a class on the child of "EffectMgr" named after it, both made when missing: a
// scene template that leaves one out still has every effect. A child that already serves the
// manager's interface keeps what it has.
template <typename IT>
void EnsureEffectMgr(engine::SceneObject* effects, const char* className) {
  const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find(className);
  if (!type) return;
  engine::SceneObject* holder = effects->FindChild(className);
  if (!holder) holder = UITools::AddChild(effects->transform(), className);
  if (holder && !FindInterface<IT>(holder)) type->add(*holder);
}

engine::Component* FirstComponent(engine::SceneObject* o) {
  if (!o) return nullptr;
  for (engine::Component* c : o->components())
    if (!c->IsDestroyed() && c != o->transform()) return c;
  return nullptr;
}
}  // namespace

GameSceneMgr* GameSceneMgr::Live() {
  if (GameController* c = GameController::Instance())
    if (GameSceneMgr* m = c->sceneMgr()) return m;
  return LiveRef().get();
}

void GameSceneMgr::onAwake() {
  ZvBehaviour::onAwake();
  SetUpdateOrder(kUpdateOrder);
  if (!LiveRef()) LiveRef().Reset(this);
  engine::SceneObject* self = gameObject();
  engine::SceneObject* effects = self->FindChild("EffectMgr");
  // Without the effect node the scene has none of its managers.
  if (!effects) return;
  _effectMgr.Reset(effects);
  // The effect node only holds the managers; its own canvas would draw over the game.
  if (auto* canvas = effects->GetComponent<engine::ui::Canvas>()) canvas->SetEnabled(false);
  if (engine::SceneObject* f = self->FindChild("FishMgr"))
    if (GameFishMgr* m = f->GetComponent<GameFishMgr>()) _fishMgr.Reset(m);
  _bulletMgr.Reset(FirstComponent(self->FindChild("BulletMgr")));
  _netMgr.Reset(FirstComponent(self->FindChild("NetMgr")));
  // In the order of the scene's interface.
  EnsureEffectMgr<IGameCoinEffectMgr>(effects, "GameCoinEffectMgr");
  EnsureEffectMgr<IGameDiamondEffectMgr>(effects, "GameDiamondEffectMgr");
  EnsureEffectMgr<IBombBurstMgr>(effects, "BombBurstMgr");
  EnsureEffectMgr<IScoreEffectMgr>(effects, "ScoreEffectMgr");
  EnsureEffectMgr<IDiedEffectMgr>(effects, "DiedEffectMgr");
  EnsureEffectMgr<IEnergyEffectMgr>(effects, "EnergyEffectMgr");
  EnsureEffectMgr<ICoinColumnMgr>(effects, "CoinColumnMgr");
  EnsureEffectMgr<ITypeBombEffectMgr>(effects, "TypeBombEffectMgr");
  EnsureEffectMgr<IWaveEffectMgr>(effects, "WaveEffectMgr");
  EnsureEffectMgr<IGetItemEffectMgr>(effects, "GetItemEffectMgr");
  EnsureEffectMgr<IFrozenEffectMgr>(effects, "FrozenEffectMgr");
}

void GameSceneMgr::onDestroy() {
  ZvBehaviour::onDestroy();
  if (LiveRef().get() == this) LiveRef().Reset(nullptr);
  _fishMgr.Reset(nullptr);
  _bulletMgr.Reset(nullptr);
  _netMgr.Reset(nullptr);
  _effectMgr.Reset(nullptr);
}

IGameFishMgr* GameSceneMgr::FishMgr() { return _fishMgr.get(); }
GameFishMgr* GameSceneMgr::FishMgrImpl() { return _fishMgr.get(); }

IUserInputMgr* GameSceneMgr::Input() {
  GameController* c = GameController::Instance();
  return c ? c->inputMgr() : nullptr;
}

void GameSceneMgr::initScene(std::uint32_t id) {
  _started = false;
  _curSceneId = id;
  if (GameFishMgr* f = _fishMgr.get()) f->changeScene();
  // Input paused at the old scene's near end comes back at the latest here when the new scene
  // has no shoal still to come (its start would never be seen).
  if (_inputPaused) {
    ZvData::SceneInfo& timeline = ZvData::DataGame::Instance()->sceneInfo();
    timeline.onUpdate();
    bool toCome = false;
    for (const auto& shoal : timeline.getSoalList())
      if (shoal && shoal->config() && shoal->config()->Delay() + shoal->duration() >= timeline.runTime())
        toCome = true;
    if (!toCome) {
      _inputPaused = false;
      if (IUserInputMgr* in = Input()) in->resume();
    }
  }
}

void GameSceneMgr::Update() {
  if (!_scene) _scene = ZvData::DataGame::Instance()->scene();
  if (!_started && _scene->startMove()) {
    _started = true;
    ZvLib::EventSystem::SendEvent(Event_GAME::SceneEndChange);
    _inputPaused = false;
    if (IUserInputMgr* in = Input()) in->resume();
  }
  const bool wasNear = _scene->nearEndtime();
  _scene->onUpdate();
  if (!wasNear && _scene->nearEndtime()) {
    ZvLib::EventSystem::SendEvent(Event_GAME::SceneWillChange);
    ZvData::RoomUserPtr self = ZvData::DataGame::Instance()->room()->getSelf();
    if (self && !self->isLocking()) {
      _inputPaused = true;
      if (IUserInputMgr* in = Input()) in->pause();
    }
  }
}

void GameSceneMgr::OnApplicationPause(bool paused) {
  engine::Console::Info(std::string("GameSceneMgr OnApplicationPause ") + (paused ? "true" : "false"));
}

void GameSceneMgr::OnApplicationFocus(bool focused) {
  engine::Console::Info(std::string("GameSceneMgr OnApplicationFocus ") + (focused ? "true" : "false"));
}
