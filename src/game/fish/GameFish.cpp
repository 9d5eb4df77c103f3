/*
 * Runs a fish from its data to its return to the pool. init() fits a movement component to the
 * path and shows the fish, and Update() drives that movement until death. A catch plays the
 * effects named in the fish's extra row, then onDead() starts a timer that ends in Release(),
 * which clears the state for the next use. A table at the end links fish types to component
 * classes, both for adding one and for testing one.
 */
#include "game/fish/GameFish.h"

#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "engine/render/CameraShake.h"
#include "framework/PoolManager.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/EffectInterfaces.h"
#include "game/scene/GameSceneMgr.h"

engine::Vector3 GameFish::position() const { return transform()->position(); }

// The pointer and the reference are set together; Release() calls the manager only while the
// reference still holds.
void GameFish::setOwner(GameFishMgr* mgr) {
  _owner = mgr;
  _ownerRef.Reset(mgr);
}

engine::Vector3 GameFish::lockPoint() const {
  engine::Transform* lp = _lockPointTrans.get();
  return lp ? lp->position() : position();
}

// The list belongs to the effect component, so the pointer must not outlive it.
const std::vector<engine::Ref<engine::Collider2D>>* GameFish::Colliders() const {
  FishEffect* e = _theEffect.get();
  return e ? &e->colliders() : nullptr;
}

void GameFish::onAwake() {
  ZvBehaviour::onAwake();
  engine::SceneObject* o = gameObject();
  FishEffect* effect = o->GetComponent<FishEffect>();
  if (!effect) effect = o->AddComponent<FishEffect>();
  _theEffect.Reset(effect);
  FishColor* color = o->GetComponent<FishColor>();
  if (!color) color = o->AddComponent<FishColor>();
  _theColor.Reset(color);
  if (engine::SceneObject* lp = o->FindChild("lockPoint")) _lockPointTrans.Reset(lp->transform());
}

void GameFish::initMoveObj(const ZvData::DataFishPtr& data) {
  GameFishMove* move = _fishMove.get();
  if (!move) move = GetComponent<GameFishMove>();
  // A reused object may carry the movement of another path type. It is destroyed at once, so the
  // object does not hold two movements when the new one is added.
  if (move && move->moveType != data->moveType) {
    engine::DestroyImmediate(move);
    move = nullptr;
  }
  if (!move) {
    engine::SceneObject* o = gameObject();
    if (data->moveType == ZvData::DataFish::MoveType::CircularRotate)
      move = o->AddComponent<GameFishMoveCircle>();
    else
      move = o->AddComponent<GameFishMoveAlong>();
  }
  // Stored before init(), which may end in Release(); that clears the movement through this field.
  _fishMove.Reset(move);
  move->moveType = data->moveType;
  move->scene = ZvData::DataGame::Instance()->scene();
  move->init(data);
}

bool GameFish::init(const ZvData::DataFishPtr& data) {
  if (!data) return false;
  // Set before the movement starts, because Release() resets it and the check after initMoveObj()
  // reads that as a refusal.
  _data = data;
  _isDead = false;
  initMoveObj(data);
  // The movement hands the fish back when its path cannot be followed.
  if (!_data) return false;
  gameObject()->SetActive(true);
  _dataFishEx = ZvDict::DictManager::Instance()->getConfigById<ZvDict::tDictFishEx>(
      ZvDict::tDictFishEx::ItemDefine::TypeID, data->typeId());
  if (FishColor* c = _theColor.get()) c->init();
  EnableAnmator(true);
  return true;
}

// Animators are searched for on the first call only; later calls switch the same list.
void GameFish::EnableAnmator(bool flag) {
  if (!_animatorsFound) {
    _animatorsFound = true;
    for (engine::Animator* a : gameObject()->GetComponentsInChildren<engine::Animator>(false))
      _animators.emplace_back(a);
  }
  for (auto& a : _animators)
    if (engine::Animator* p = a.get()) p->SetEnabled(flag);
}

void GameFish::Update() {
  // A dying fish stays where it was caught until its timer releases it.
  if (_isDead) return;
  if (GameFishMove* m = _fishMove.get()) m->onUpdate();
}

void GameFish::onHurt() {
  if (FishColor* c = _theColor.get()) c->ChangeState(FishColor::COLOR_STATE::BEGIN);
}

// Each effect needs its name in the extra row and its manager in the scene; one that is missing
// does not stop the others.
void GameFish::baseCatch(std::uint32_t uin, std::uint32_t score, std::int32_t gunLevel, bool scoreText) {
  if (_dataFishEx) {
    GameSceneMgr* scene = GameSceneMgr::Live();
    const engine::Vector3 at = position();
    if (scene) {
      if (!_dataFishEx->CoinEffect().empty()) {
        IGameController* controller = IGameController::Get();
        // The coins need a seat to fly to, so a catcher without one gets no coin effect.
        ISeatInfo* seat = controller ? controller->getUserSeat(uin) : nullptr;
        if (seat && scene->CoinEffectMgr()) {
          auto* cp = dynamic_cast<ICoinPoint*>(seat);
          scene->CoinEffectMgr()->playEffect(at, cp ? cp->coinPoint() : seat->gunPoint(), score, gunLevel,
                                             _dataFishEx->CoinEffect());
        }
      }
      if (scoreText && !_dataFishEx->ScoreEffect().empty() && scene->ScoreEffectMgr())
        scene->ScoreEffectMgr()->playEffect(at, uin, score, _dataFishEx->ScoreEffect());
      if (!_dataFishEx->Effect1().empty() && scene->DiedEffectMgr())
        scene->DiedEffectMgr()->playEffect(at, uin, score, _dataFishEx->Effect1());
    }
  }
  // Outside the checks above, so the fish dies even with no extra row or no live scene.
  onDead();
}

void GameFish::onCatch(std::uint32_t uin, std::uint32_t score, std::int32_t gunLevel) {
  // A second catch answer for a fish already dying shows nothing again.
  if (_isDead || !_data) return;
  // The kind's own effect runs first, while the fish is not yet marked dead.
  onKindCatch(uin, score);
  baseCatch(uin, score, gunLevel, true);
}

// Leaves out the kind's own effect and the score text; coins and the death effect still play.
void GameFish::onCatchByTorpedo(std::uint32_t uin, std::uint32_t score, std::int32_t gunLevel) {
  if (_isDead || !_data) return;
  baseCatch(uin, score, gunLevel, false);
}

void GameFish::onItemCatched(std::uint32_t, std::uint32_t, std::uint32_t) {
  if (_isDead || !_data) return;
  onDead();
}

void GameFish::onDead() {
  _isDead = true;
  // One timer at most, so a repeated death cannot release the object twice.
  if (_deathTimer) CancelInvoke(_deathTimer);
  _deathTimer = Invoke([this] { Release(); }, s_deadRelaytime);
  EnableAnmator(true);
  engine::Ref<FishEffect> effect = _theEffect;
  // The reference is passed as a parameter, which the coroutine keeps in its frame; a capture
  // would be gone with the temporary lambda after the first suspension. It reads null if the
  // effect is destroyed before the frame ends.
  StartRoutine([](engine::Ref<FishEffect> fx) -> engine::Routine {
    co_await engine::EndOfFrame{};
    if (FishEffect* e = fx.get()) e->onDead();
  }(effect));
}

void GameFish::Release() {
  // An early release must cancel the timer, or it would later release the fish that reuses this
  // object.
  if (_deathTimer) {
    CancelInvoke(_deathTimer);
    _deathTimer = 0;
  }
  // A death step still waiting for the end of the frame would switch off the next fish's
  // colliders.
  StopAllRoutines();
  // The manager is told while the fish still has its data.
  if (_owner && _ownerRef) _owner->removeFish(id(), this);
  _data.reset();
  _dataFishEx.reset();
  _isDead = false;
  if (GameFishMove* m = _fishMove.get()) m->Clear();
  if (ZvLib::IPoolManager* pools = ZvLib::PoolManager::Instance())
    pools->recycle(gameObject(), 0);
  else
    gameObject()->SetActive(false);
}

void GameFishTypeBomb::onKindCatch(std::uint32_t, std::uint32_t) {
  GameSceneMgr* scene = GameSceneMgr::Live();
  if (!scene || !scene->TypeBombEffectMgr()) return;
  // x and y are scaled by 72 and z is kept: (2, -1, 0) becomes (144, -72, 0).
  auto toUi = [](engine::Vector3 p) { return engine::Vector3{p.x * 72.0f, p.y * 72.0f, p.z}; };
  std::vector<engine::Vector3> positions;
  if (GameFishMgr* mgr = scene->FishMgrImpl()) {
    const std::string target = _data && _data->config ? _data->config->Target() : std::string();
    for (GameFish* f : mgr->getTypeFishes(target)) positions.push_back(toUi(f->position()));
  }
  // Without a fish manager the list is empty, and the effect still plays at the bomb itself.
  scene->TypeBombEffectMgr()->play(toUi(position()), positions);
}

void GameFishFullScreen::onKindCatch(std::uint32_t uin, std::uint32_t score) {
  GameSceneMgr* scene = GameSceneMgr::Live();
  // The burst is for the own player's catch only; the shake below comes with anyone's.
  if (scene && scene->BombBurstMgr() && uin == ZvData::DataUser::Instance()->uin())
    scene->BombBurstMgr()->playEffect({0, 0, 0}, uin, score, "BombBurst");
  engine::CameraShake::Shake();
}

namespace {
// `add` creates the component; `cls` is the exact class that IsFishKind() compares with.
struct Kind {
  FishType type;
  GameFish* (*add)(engine::SceneObject&);
  const std::type_info& cls;
};
template <typename T>
GameFish* Add(engine::SceneObject& o) {
  return o.AddComponent<T>();
}
// The component class of each fish kind.
const Kind kKinds[] = {
    {FishType::Normal, &Add<GameFishNormal>, typeid(GameFishNormal)},
    {FishType::Group, &Add<GameFishGroup>, typeid(GameFishGroup)},
    {FishType::TypeBomb, &Add<GameFishTypeBomb>, typeid(GameFishTypeBomb)},
    {FishType::FreezenBomb, &Add<GameFishFreezenBomb>, typeid(GameFishFreezenBomb)},
    {FishType::Card, &Add<GameFishCard>, typeid(GameFishCard)},
    {FishType::Fullscreen, &Add<GameFishFullScreen>, typeid(GameFishFullScreen)},
    {FishType::Chest, &Add<GameFishChest>, typeid(GameFishChest)},
    {FishType::Guessing, &Add<GameFishGuessing>, typeid(GameFishGuessing)},
    {FishType::RedBag, &Add<GameFishRedBag>, typeid(GameFishRedBag)},
    {FishType::Boat, &Add<GameFishDeathless>, typeid(GameFishDeathless)},
};
const Kind* KindOf(FishType type) {
  for (const Kind& k : kKinds)
    if (k.type == type) return &k;
  return nullptr;
}
}  // namespace

// Null for a type that has no row in the table, and the object is then left unchanged.
GameFish* AddFishKind(engine::SceneObject& o, FishType type) {
  const Kind* k = KindOf(type);
  return k ? k->add(o) : nullptr;
}

// typeid gives the object's real class, so a class derived from the listed one does not match.
bool IsFishKind(const GameFish& f, FishType type) {
  const Kind* k = KindOf(type);
  return k && typeid(f) == k->cls;
}
