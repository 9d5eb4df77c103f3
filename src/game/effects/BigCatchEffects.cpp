/*
 * Implements the special shows of a catch, which differ mainly in how they end. The bomb effects
 * and the vanishing gun call onPlay and leave on its timer; the arriving gun and the item run a
 * tween sequence that calls hide on completion; the diamond waits for its animation to call
 * MoveTo. The freeze overlay is kept by its manager and switched on and off between the pause and
 * resume events. Most managers fetch their effect with the typed getEffect, which has already run
 * init when it returns, so positions and scales set afterwards are not overwritten.
 */
#include "game/effects/BigCatchEffects.h"

#include "data/DataGame.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "framework/ZvDebug.h"
#include "framework/ZvFormat.h"
#include "game/fish/GameFishMgr.h"
#include "engine/render/CameraShake.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/shooting/ShootingInterfaces.h"
#include "protocol/Messages.h"
#include "resources/SoundManager.h"
#include "ui/UITools.h"

namespace {

template <typename T>
T* Child(engine::Transform* t, const char* path) {
  return ZvLib::Extension::FindChild<T>(t, path);
}

void SetCount(engine::TextMesh* mesh, std::int64_t score) {
  if (mesh) mesh->SetText(ScoreText(score));
}

// Checks IsCreatedInstance first, so Instance is not even asked when there is no sound manager;
// the sound is then skipped.
void PlayGameSound(const char* name) {
  if (!ZvLib::SoundManager::IsCreatedInstance()) return;
  if (ZvLib::ISoundManager* s = ZvLib::SoundManager::Instance()) s->playGame(name, 1.0f);
}

}  // namespace

// ---- Bomb burst and bomb score ----

void BombBurstEffect::Awake() {
  BaseEffect::Awake();
  _numberCount = Child<engine::TextMesh>(transform(), "BombBurst/Number/Gold");
}

void BombBurstEffect::play(const engine::Vector3&, std::uint32_t, std::int32_t score) {
  onPlay();
  SetCount(_numberCount, score);
  // The whole screen's catch: always at its centre.
  transform()->SetPosition(engine::Vector3::zero());
}

void BombScoreEffect::Awake() {
  ScoreEffect::Awake();
  _numberCount = Child<engine::TextMesh>(transform(), "Num/Count");
}

void BombScoreEffect::play(const engine::Vector3&, std::uint32_t uin, std::int32_t score) {
  // Started before the seat lookup, so the object still goes back to the pool on time when the uin
  // belongs to no seat and the method returns early.
  onPlay();
  engine::CameraShake::Shake();
  IGameController* controller = IGameController::Get();
  ISeatInfo* seat = controller ? controller->getUserSeat(uin) : nullptr;
  if (!seat) return;
  SetCount(_numberCount, score);
  // The bomb coin point belongs to ISeatView, which a seat need not implement; the gun point
  // stands in for it.
  auto* view = dynamic_cast<ISeatView*>(seat);
  transform()->SetPosition(view ? view->bombCoinPoint() : seat->gunPoint());
  gameObject()->SetActive(true);
}

// ---- Type bomb ----

void TypeBombBodyEffect::play(const engine::Vector3& position, const void*) {
  onPlay();
  // Points come in the manager's own units (UI pixels); its object scales them to the world.
  transform()->SetLocalPosition(position);
}

void TypeBombEffect::Awake() {
  BaseEffect::Awake();
  // The argument true includes inactive children, and the first renderer found draws the line. A
  // template without one still shows its light.
  auto lines = gameObject()->GetComponentsInChildren<engine::LineRenderer>(true);
  lineRenderer = lines.empty() ? nullptr : lines.front();
  target = Child<engine::Transform>(transform(), "Body/LightPoint");
}

void TypeBombEffect::play(const engine::Vector3& from, const engine::Vector3& to, const void*) {
  onPlay();
  // After init the parent is the manager, in whose space the points are given. The light is placed
  // in world space, so its point is converted through that parent.
  engine::Transform* space = transform()->parent();
  if (target) target->SetPosition(space ? space->TransformPoint(to) : to);
  if (lineRenderer) {
    // With local points the line is drawn relative to this object, which init put at position zero
    // and scale one under the manager, so `from` and `to` can be used unconverted. The count is
    // set before the two indices are written.
    lineRenderer->useWorldSpace = false;
    lineRenderer->SetPositionCount(2);
    lineRenderer->SetPosition(0, from);
    lineRenderer->SetPosition(1, to);
  }
}

// Without a body no lines are drawn. With three targets the pool is asked for one body and three
// lines, and all three lines start at `position`.
void TypeBombEffectMgr::play(const engine::Vector3& position, const std::vector<engine::Vector3>& positions) {
  TypeBombBodyEffect* body = getEffect<TypeBombBodyEffect>("TypeBombBody");
  if (!body) return;
  body->play(position, nullptr);
  for (const engine::Vector3& to : positions) {
    TypeBombEffect* line = getEffect<TypeBombEffect>("TypeBomb");
    if (!line) break;
    line->play(position, to, nullptr);
  }
}

// ---- Energy gun ----

void EnergyEffectAppear::play(const engine::Vector3& from, const engine::Vector3& to, const void*) {
  namespace tw = engine::tween;
  // Activated directly and not through onPlay: the sequence lasts 2 + 1 = 3 s, and the default
  // timer of 1.5 s would hide the item before it starts to move.
  gameObject()->SetActive(true);
  engine::Transform* t = transform();
  t->SetPosition(from);
  auto seq = tw::NewSequence();
  seq->SetTarget(engine::Ref<engine::Object>(gameObject()));
  seq->AppendInterval(2.0f);
  seq->Append(tw::DOMove(t, to, 1.0f));
  seq->OnComplete([this] { hide(); });
}

void EnergyEffectDisappear::play(ISeatInfo* seatInfo) {
  // The timer runs even for a null seat, so the object taken from the pool is still returned.
  onPlay();
  if (!seatInfo) return;
  engine::Transform* t = transform();
  t->SetPosition(seatInfo->gunPoint());
  // The template is drawn in UI pixels, 72 to a world unit.
  constexpr float k = 1.0f / 72.0f;
  // Replaces the scale of one that init set, so it must come after init. At 1/72, a drawing 144
  // pixels wide covers 2 world units.
  t->SetLocalScale({k, k, k});
  auto* gun = dynamic_cast<ISeatGunControl*>(seatInfo->theGun());
  if (!gun) return;
  // Only z is replaced; x and y keep the template's angles. A seat whose gun has no
  // ISeatGunControl leaves the rotation alone.
  engine::Vector3 e = t->localEulerAngles();
  e.z = GlobalTool::angle(gun->getDirect());
  t->SetLocalEulerAngles(e);
}

// These template names do not follow the name + "Effect" rule. The empty result makes the
// getEffect that looks up by name recycle the object and return null; appear and disappear use the
// typed getEffect, which does not ask for a class name.
std::string EnergyEffectMgr::getClassName(const std::string& name) const {
  if (name == "Gun_6_Item") return "EnergyEffectAppear";
  if (name == "Gun_6_Dis") return "EnergyEffectDisappear";
  return "";
}

void EnergyEffectMgr::appear(const engine::Vector3& from, const engine::Vector3& to) {
  if (auto* e = getEffect<EnergyEffectAppear>("Gun_6_Item")) e->play(from, to, nullptr);
}

void EnergyEffectMgr::disappear(ISeatInfo* seat) {
  if (auto* e = getEffect<EnergyEffectDisappear>("Gun_6_Dis")) e->play(seat);
}

// ---- Diamonds ----

void GameDiamondEffect::Awake() {
  BaseEffect::Awake();
  // The number may be a UI text or a text mesh at the same path, so both are looked up and either
  // may be null.
  _number = Child<engine::ui::Text>(transform(), "Diamond/ZvText");
  _numberMesh = Child<engine::TextMesh>(transform(), "Diamond/ZvText");
  // The template's animation calls it when the diamond's show at the fish is over.
  RegisterMethod("MoveTo", [this] { MoveTo(); });
}

// For a count below 2 the text is set to empty, not left alone, because a reused diamond may still
// carry an old number: 3 gives "x3", and a following 1 clears it.
void GameDiamondEffect::SetNumber(std::int32_t count) {
  const std::string text = count < 2 ? std::string() : ZvLib::FormatText("x{0}", count);
  if (_number) _number->SetText(text);
  if (_numberMesh) _numberMesh->SetText(text);
}

std::string GameDiamondEffect::number() const {
  if (_number) return _number->text();
  return _numberMesh ? _numberMesh->text() : std::string();
}

// Needs _to to be set already, which Show does right after getting the effect. No timer is
// pending, since Show does not call play, so the object is recycled directly when the flight ends.
void GameDiamondEffect::MoveTo() {
  engine::tween::DOMove(transform(), _to, 1.5f)->OnComplete([this] { RecycleEffectObject(gameObject()); });
}

void GameDiamondEffectMgr::onStart() {
  _resPath = "GameScene/DiamondEffect";
  Register(Event_GAME::FishDiamondEffectNotify,
           ZvLib::OnEventFunc::Of<&GameDiamondEffectMgr::OnDiamondNotify>(this));
}

void GameDiamondEffectMgr::OnDiamondNotify(std::int32_t, const std::any& param) {
  // The pointer form of any_cast gives null for another payload type where the reference form
  // would throw, so such an event is ignored.
  const auto* msg = std::any_cast<FishStructs::protoUserGainMoneyNotify>(&param);
  if (!msg) return;
  IGameController* controller = IGameController::Get();
  ISeatInfo* seat = controller ? controller->getUserSeat(msg->uin) : nullptr;
  IGameSceneMgr* scene = controller ? controller->getSceneMgr() : nullptr;
  IGameFishMgr* fishes = scene ? scene->FishMgr() : nullptr;
  IGameFish* fish = fishes ? fishes->getFish(msg->fishInsId, false) : nullptr;
  // Both ends of the flight are needed: the fish gives the start and the seat the target. If the
  // fish is already gone, nothing is shown.
  if (!seat || !fish) return;
  PlayEffect(fish->position(), seat->gunPoint(), static_cast<std::int32_t>(msg->money), "DiamondEffect");
}

void GameDiamondEffectMgr::PlayEffect(const engine::Vector3& from, const engine::Vector3& to, std::int32_t count,
                                      const std::string& name) {
  StartRoutine(Show(from, to, count, name));
}

// The parameters are taken by value because the coroutine can outlive PlayEffect's arguments while
// it waits; references could dangle after the delay.
engine::Routine GameDiamondEffectMgr::Show(engine::Vector3 from, engine::Vector3 to, std::int32_t count,
                                           std::string name) {
  // The pool is asked only after the wait, so a delayed diamond holds no object in the meantime. A
  // delay of 0 skips the wait.
  if (createDelay > 0) co_await engine::WaitForSeconds{createDelay};
  GameDiamondEffect* d = getEffect<GameDiamondEffect>(name);
  if (!d) co_return;
  d->SetNumber(count);
  d->_to = to;
  d->transform()->SetPosition(from);
  d->transform()->SetAsLastSibling();
}

// ---- Items ----

void GetItemEffect::Awake() {
  BaseEffect::Awake();
  _icon = Child<engine::ui::Image>(transform(), "Icon/Icon");
  _num = Child<engine::ui::Text>(transform(), "Text");
}

void GetItemEffect::Play(const engine::Vector3& from, const engine::Vector3& to, const std::string& icon,
                         std::int32_t count) {
  namespace tw = engine::tween;
  // As with the arriving gun, onPlay is left out: this sequence takes 2 + 2 = 4 s, longer than the
  // default timer.
  gameObject()->SetActive(true);
  engine::Transform* t = transform();
  t->SetPosition(from);
  if (_icon) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // such an icon is loaded as a web image, and any other is taken as a sprite name in the shop
    // atlas.
    if (icon.rfind("http", 0) == 0)
      ImageEx::SetCdnImage(_icon, icon);
    else
      ImageEx::setPic(_icon, "Atlas/Shop/Shop", icon);
  }
  if (_num) _num->SetText(ZvLib::FormatText("x{0}", count));
  auto seq = tw::NewSequence();
  seq->SetTarget(engine::Ref<engine::Object>(gameObject()));
  seq->AppendInterval(2.0f);
  seq->Append(tw::DOMove(t, to, 2.0f));
  seq->OnComplete([this] { hide(); });
}

void GetItemEffectMgr::playEffect(const engine::Vector3&, const engine::Vector3&, std::int32_t typeId,
                                  std::int32_t) {
  ZvLib::ZvDebug::Error(ZvLib::FormatText("GetItemEffectMgr playEffect {0} no info", typeId), this);
}

// ---- Freeze ----

void FrozenEffectMgr::onStart() {
  Register(Event_GAME::ScenePause, ZvLib::OnEventFunc::Of<&FrozenEffectMgr::OnBegin>(this));
  Register(Event_GAME::SceneResume, ZvLib::OnEventFunc::Of<&FrozenEffectMgr::OnEnd>(this));
  // A player who enters during a freeze sees it at once.
  if (ZvData::DataGame::Instance()->scene()->isFrozen()) PlayEffect();
}

void FrozenEffectMgr::OnBegin(std::int32_t, const std::any&) { PlayEffect(); }
void FrozenEffectMgr::OnEnd(std::int32_t, const std::any&) { EndEffect(); }

void FrozenEffectMgr::PlayEffect() {
  PlayGameSound("hit/timebomb");
  // The overlay is fetched once and kept. It gets neither onPlay nor hide here, so no timer ends
  // it and it does not return to the pool between freezes.
  if (!_effect) {
    // getClassName is overridden to return the name unchanged, so the registry is asked for
    // "FrozenEffect" and not "FrozenEffectEffect".
    if (auto* e = dynamic_cast<FrozenEffect*>(getEffect("FrozenEffect"))) {
      _effect.Reset(e);
      e->transform()->SetLocalPosition(engine::Vector3::zero());
    }
  }
  // Outside the block above, because a kept overlay was deactivated by the last EndEffect. The
  // pause and the fish below do not depend on the overlay having loaded.
  if (FrozenEffect* e = _effect.get()) e->gameObject()->SetActive(true);
  if (GameController* c = GameController::Instance()) c->PauseGame();
  EnableFish(false);
}

// Undoes PlayEffect step by step. Without an overlay, the game and the fish are still resumed.
void FrozenEffectMgr::EndEffect() {
  if (GameController* c = GameController::Instance()) c->ResumeGame();
  EnableFish(true);
  if (FrozenEffect* e = _effect.get()) e->gameObject()->SetActive(false);
}

// Acts on the fish that getInFullscreenFish returns at the time of the call, and does nothing when
// no scene is live.
void FrozenEffectMgr::EnableFish(bool on) {
  GameSceneMgr* scene = GameSceneMgr::Live();
  GameFishMgr* fishes = scene ? scene->FishMgrImpl() : nullptr;
  if (!fishes) return;
  std::vector<GameFish*> list;
  fishes->getInFullscreenFish(list);
  for (GameFish* f : list) f->EnableAnmator(on);
}
