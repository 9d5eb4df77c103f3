/*
 * Runs the gun of a seat, from loading its model and aiming it to firing bullets and showing the
 * lock ring. SeatGunMgr picks the normal or the energy gun by type and passes aim, shots and
 * duration to the one in use. That gun loads its config and model for the user, turns its root to
 * the aim and borrows a bullet for each shot. ChangeGunMgr asks the server for another gun and
 * holds back further requests while one is open.
 */
#include "game/shooting/SeatGun.h"

#include <cmath>

#include "config/dict/DictManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "framework/EventSystem.h"
#include "framework/GlobalTool.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/shooting/Bullet.h"
#include "game/shooting/GameShootManager.h"
#include "resources/ResourceManager.h"
#include "resources/SoundManager.h"

const char* SeatName(UserSeat seat) {
  switch (seat) {
    case UserSeat::leftTop:
      return "leftTop";
    case UserSeat::rightTop:
      return "rightTop";
    case UserSeat::rightBottom:
      return "rightBottom";
    case UserSeat::leftBottom:
      return "leftBottom";
    default:
      return "Unknow";
  }
}

namespace {

const char* GunTypeName(SeatGunType type) { return type == SeatGunType::Energy ? "Energy" : "Normal"; }

// Takes a kept string: the sound names are longer than a string keeps without the heap.
void PlaySound(const std::string& name) {
  if (!ZvLib::SoundManager::IsCreatedInstance()) return;
  if (ZvLib::ISoundManager* s = ZvLib::SoundManager::Instance()) s->playGame(name, 1.0f);
}

// Used for both registering and unregistering, so the two stay in step.
constexpr Event_GAME kLockEvents[] = {Event_GAME::SelfLockSkillStart, Event_GAME::SelfLockSkillEnd,
                                      Event_GAME::LockSkillStart, Event_GAME::LockSkillEnd};

bool IsZero(const engine::Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

// ---- Gun ----

void Gun::onAwake() {
  // The ring starts hidden; SetUser, onStart and the lock events decide later whether it shows. A
  // model without a "LockEff" child simply has no ring.
  if (engine::SceneObject* ring = gameObject()->FindChild("LockEff")) {
    _lockEffect.Reset(ring);
    if (auto* img = ring->GetComponent<engine::SpriteRenderer>()) _imgLockEffect.Reset(img);
    ring->SetActive(false);
  }
  for (Event_GAME e : kLockEvents)
    ZvLib::EventSystem::Register(e, ZvLib::OnEventFunc::Of<&Gun::onLockEvent>(this));
}

void Gun::onStart() { ShowLock(); }

void Gun::onDestroy() {
  for (Event_GAME e : kLockEvents)
    ZvLib::EventSystem::UnRegisterEvent(e, ZvLib::OnEventFunc::Of<&Gun::onLockEvent>(this));
  Show(false);
}

void Gun::Show(bool on) {
  if (engine::SceneObject* ring = _lockEffect.get()) ring->SetActive(on);
}

// Has to run after onAwake, which finds the ring image that is coloured here.
void Gun::SetUser(const std::shared_ptr<ZvData::IRoomUser>& user) {
  _user = user;
  const bool own = user && user->uin() == ZvData::DataUser::Instance()->uin();
  if (engine::SpriteRenderer* img = _imgLockEffect.get()) img->SetColor(own ? selfLockColor : otherLockColor);
  ShowLock();
}

void Gun::ShowLock() {
  // Only the own player's lock state is read here. Another player's ring is left as it is and
  // changes through the lock events.
  if (_user && _user->uin() == ZvData::DataUser::Instance()->uin()) Show(_user->isLocking());
}

void Gun::onLockEvent(std::int32_t event, const std::any& param) {
  // The two Self events concern the own player and reach only his gun. The other two carry a uin,
  // and only the gun whose user has that uin reacts.
  const bool own = _user && _user->uin() == ZvData::DataUser::Instance()->uin();
  switch (static_cast<Event_GAME>(event)) {
    case Event_GAME::SelfLockSkillStart:
      if (own) Show(true);
      break;
    case Event_GAME::SelfLockSkillEnd:
      if (own) Show(false);
      break;
    case Event_GAME::LockSkillStart:
    case Event_GAME::LockSkillEnd:
      if (const auto* data = ZvLib::EventParam<LockFishData>(param))
        if (_user && _user->uin() == data->uin)
          Show(static_cast<Event_GAME>(event) == Event_GAME::LockSkillStart);
      break;
    default:
      break;
  }
}

// ---- SeatGunBase ----

void SeatGunBase::onAwake() {
  // The parent is the part that turns. The shoot point is looked up under it rather than under the
  // gun, so it swings with the aim and survives a change of model.
  engine::Transform* parent = transform()->parent();
  _gunRootTrans.Reset(parent);
  if (parent)
    if (engine::Transform* s = parent->Find("ShootPoint")) _shootTrarns.Reset(s);
}

UserSeat SeatGunBase::Seat() const { return _curUser ? _curUser->seat() : UserSeat::Unknow; }

// Bottom seats aim up and top seats down, towards the middle of the screen. An unknown seat gives
// the zero vector, which setDirect ignores.
engine::Vector3 SeatGunBase::getDefaultDirection(UserSeat seat) {
  if (IsBottomSeat(seat)) return {0, 1, 0};
  if (seat == UserSeat::leftTop || seat == UserSeat::rightTop) return {0, -1, 0};
  return {};
}

// Keeps the aim as a flat vector of length 1: (3, 4, 9) becomes (0.6, 0.8, 0). A zero direction is
// dropped and the last aim stays, which also avoids a division by zero. The top seats' guns hang
// the other way round, so half a turn is taken off the root's angle, while _direction itself stays
// the true flight direction.
void SeatGunBase::setDirect(engine::Vector3 direction) {
  if (!_curUser) return;
  direction.z = 0;
  const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (len <= 0) return;
  _direction = direction * (1.0f / len);
  float a = GlobalTool::angle(_direction);
  if (!IsBottomSeat(Seat())) a -= 180.0f;
  if (engine::Transform* root = _gunRootTrans.get()) root->SetLocalEulerAngles({0, 0, a});
}

void SeatGunBase::setDirect(float x, float y) {
  if (!_curUser) return;
  engine::Transform* root = _gunRootTrans.get();
  // The aim is measured from the pivot the gun turns around, not from the muzzle, which moves with
  // every turn.
  const engine::Vector3 r = root ? root->position() : transform()->position();
  setDirect(engine::Vector3(x - r.x, y - r.y, 0));
}

void SeatGunBase::setCurGunConfig(const ZvDict::RowPtr<ZvDict::tDictGun>& row) {
  // A null row is stored as well: loadGun and shoot test _curGunConfig and stop, while the
  // resource names keep their old values.
  _curGunConfig = row;
  if (!row) return;
  _gunRes = row->Gun_Res();
  _bulletRes = row->Bullet_Res();
  _netRes = row->Net_Res();
}

ZvDict::RowPtr<ZvDict::tDictGun> SeatGunBase::SkinRow() const {
  // An empty result means that the gun's own look applies.
  if (!_curUser || _curUser->gunSkinType() == SeatGunSkinType::None || !_curUser->gunSKin()) return {};
  return _curUser->gunSKin()->curGun();
}

// The order matters. The user is set first because Seat() and SkinRow() read it, the config comes
// next because the model's name is taken from it, and the aim is applied last. An aim kept from
// earlier use wins over the seat's default direction.
void SeatGunBase::loadGun(const std::shared_ptr<ZvData::IRoomUser>& user) {
  _curUser = user;
  if (!user) return;
  if (IsZero(_direction)) _direction = getDefaultDirection(user->seat());
  setCurGunConfig(user->curGun());
  if (!_curGunConfig) return;
  if (auto* seat = dynamic_cast<ISeatView*>(
          GameController::Instance() ? GameController::Instance()->getUserSeat(user->seat()) : nullptr))
    seat->gunPoint(transform()->position());
  gameObject()->SetActive(true);
  // Also true when the fitting model was already there, so onInit runs on every load and must cope
  // with being repeated.
  if (getGunObj(_gunRes)) onInit();
  setDirect(_direction);
}

bool SeatGunBase::getGunObj(const std::string& gunRes) {
  engine::SceneObject* current = _curGun.get();
  // A model of the wanted name is kept instead of being loaded again. This relies on
  // loadGunResName giving the name that the loaded object carries.
  if (current && current->GetName() == loadGunResName(gunRes)) return true;
  // Clears the old model and anything else under this object. The loop ends only because
  // DestroyImmediate lowers the child count at once; a delayed destroy would keep it running
  // forever.
  ReleaseGun();
  while (gameObject()->childCount() > 0) engine::DestroyImmediate(gameObject()->GetChild(0));
  const std::string path = loadGunResPath(gunRes);
  if (path.empty() || !ZvLib::ResourceManager::Instance()) return false;
  engine::SceneObject* clone = ZvLib::ResourceManager::Instance()->getResourceClone(path);
  if (!clone) return false;
  clone->SetActive(true);
  clone->SetParent(gameObject());
  clone->transform()->SetLocalPosition({0, 0, 0});
  clone->transform()->SetLocalScale({1, 1, 1});
  clone->transform()->SetLocalRotation(engine::Quaternion::identity());
  _curGun.Reset(clone);
  if (auto* anim = clone->GetComponent<engine::Animator>()) _curGunAnimator.Reset(anim);
  // The lock ring logic is added to models that come without it.
  Gun* g = clone->GetComponent<Gun>();
  if (!g) g = clone->AddComponent<Gun>();
  _theGunObj.Reset(g);
  g->SetUser(_curUser);
  return true;
}

void SeatGunBase::ReleaseGun() {
  if (engine::SceneObject* g = _curGun.get()) engine::DestroyImmediate(g);
  // All three references point into the destroyed model, so they are dropped together.
  _curGun.Reset(nullptr);
  _curGunAnimator.Reset(nullptr);
  _theGunObj.Reset(nullptr);
}

// Keeps _direction, unlike Clear, so the gun still has its aim when it is loaded again.
void SeatGunBase::onExit() {
  ReleaseGun();
  gameObject()->SetActive(false);
}

void SeatGunBase::Clear() {
  _direction = {};
  if (engine::Transform* root = _gunRootTrans.get()) root->SetLocalEulerAngles({0, 0, 0});
  gameObject()->SetActive(false);
  ReleaseGun();
}

Bullet* SeatGunBase::getBulletObj() {
  GameSceneMgr* scene = GameSceneMgr::Live();
  auto* bullets = scene ? dynamic_cast<IGameBulletMgr*>(scene->BulletMgr()) : nullptr;
  if (!bullets || !_curUser) return nullptr;
  // Skins apply to the normal gun only; the energy gun keeps the bullet of its own config row.
  ZvDict::RowPtr<ZvDict::tDictGun> skin = _isNormalGun ? SkinRow() : nullptr;
  return bullets->createBullet(_curUser->seat(), skin ? skin->Bullet_Res() : _bulletRes);
}

void SeatGunBase::shoot(std::uint32_t order) {
  GameSceneMgr* scene = GameSceneMgr::Live();
  if (!scene || !dynamic_cast<IGameBulletMgr*>(scene->BulletMgr()) || !_curUser || !_curGunConfig) return;
  Bullet* bullet = getBulletObj();
  if (!bullet) return;
  // The bullet comes from a pool, so what is left of its last shot is cleared before the new
  // values are set.
  bullet->Clear();
  bullet->isSelf(_isSelf);
  // The bullet faces the aim; the top seats' hanging guns are already turned back by setDirect.
  bullet->setRotation(_direction);
  // The turn has to come before the move: setPostion places the bullet's shoot point, and turning
  // the bullet afterwards would swing that point off the muzzle. Without a muzzle the gun's own
  // position serves.
  const engine::Transform* muzzle = _shootTrarns.get();
  bullet->setPostion(muzzle ? muzzle->position() : transform()->position());
  bullet->gameObject()->SetActive(true);
  bullet->order(order);
  bullet->gameObject()->SetLayer(BulletLayers::kBullets);
  bullet->uin(_curUser->uin());
  // The net follows the same skin rule as the bullet, so the two match.
  ZvDict::RowPtr<ZvDict::tDictGun> skin = _isNormalGun ? SkinRow() : nullptr;
  bullet->shoot(_direction, skin ? skin->Net_Res() : _netRes, 10.0f);
  if (engine::Animator* anim = _curGunAnimator.get()) anim->SetTrigger("fire");
}

// ---- SeatGunNormal ----

std::string SeatGunNormal::loadGunResPath(const std::string& gunRes) {
  // Folder and model share a name, and the own player's gun has a variant of its own: "G1" gives
  // "GameScene/Guns/G1/G1_self" for him and "GameScene/Guns/G1/G1" for others. A skin has no such
  // variant.
  if (auto skin = SkinRow()) return "GameScene/Guns/" + skin->Gun_Res() + "/" + skin->Gun_Res();
  return "GameScene/Guns/" + gunRes + "/" + gunRes + (_isSelf ? "_self" : "");
}

// Has to equal the last part of loadGunResPath, since getGunObj compares it with the loaded
// model's name.
std::string SeatGunNormal::loadGunResName(const std::string& gunRes) {
  if (auto skin = SkinRow()) return skin->Gun_Res();
  return gunRes + (_isSelf ? "_self" : "");
}

void SeatGunNormal::setCurGunConfig(const ZvDict::RowPtr<ZvDict::tDictGun>& row) {
  _curGunConfig = row;
  if (!row) return;
  _gunRes = row->Gun_Res();
  // Reads the seat from the current user, so loadGun has to set the user before the config.
  const int seat = static_cast<int>(Seat());
  // Each seat has its own bullet and net look.
  _bulletRes = row->Bullet_Res() + "_" + std::to_string(seat - 1);
  // The bullet's name serves for the net too, because Bullet::shoot turns "Bullet" into "Net".
  // With Bullet_Res "Bullet3" and a seat value of 2, the bullet is "Bullet3_1" and its net
  // "Net3_1".
  _netRes = _bulletRes;
}

// ---- SeatGunEnergy ----

void SeatGunEnergy::onAwake() {
  SeatGunBase::onAwake();
  // Switches off the skin lookup for bullets and nets in the base class.
  _isNormalGun = false;
}

std::string SeatGunEnergy::loadGunResPath(const std::string&) {
  return std::string("GameScene/Guns/") + kGunRes + "/" + kGunRes;
}
std::string SeatGunEnergy::loadGunResName(const std::string&) { return kGunRes; }

void SeatGunEnergy::setCurGunConfig(const ZvDict::RowPtr<ZvDict::tDictGun>&) {
  // The user's row is ignored: the energy gun always takes the row whose Gun_ID equals the Energy
  // type value.
  SeatGunBase::setCurGunConfig(ZvDict::DictManager::Instance()->getConfigById<ZvDict::tDictGun>(
      ZvDict::tDictGun::ItemDefine::Gun_ID, static_cast<std::uint32_t>(SeatGunType::Energy)));
}

void SeatGunEnergy::onInit() {
  engine::SceneObject* g = _curGun.get();
  engine::SceneObject* t = g ? g->FindChild("gun/Number") : nullptr;
  _timeText.Reset(t ? t->GetComponent<engine::TextMesh>() : nullptr);
  // The top seats hang upside down: the text is turned back so it reads upright.
  if (t && !IsBottomSeat(Seat())) t->transform()->SetLocalScale({-1, -1, 1});
  // The countdown starts with its first refresh, which comes with the next frame: so the
  // granted time shows in full first, however late in a frame the gun was switched.
  _startTime = -1;
  // onInit runs on every load, so the earlier timer is stopped first; otherwise two of them would
  // refresh the text.
  if (_repeat) CancelInvoke(_repeat);
  _repeat = InvokeRepeating([this] { Refresh(); }, 0.0f, kRefresh);
}

void SeatGunEnergy::Refresh() {
  const double now = engine::Time::realtimeAsDouble();
  // A negative start marks a countdown that has not begun, so the first refresh starts it with the
  // full duration.
  if (_startTime < 0) _startTime = now;
  const double r = _duration - (now - _startTime);
  // Fractions are cut off: of 30 seconds, 29.6 left shows 29. Just below zero the cut still gives
  // 0, and from -1 on the text is left alone, so it rests at 0. The countdown only displays; it
  // does not switch the gun back.
  const int whole = static_cast<int>(r);
  engine::TextMesh* text = _timeText.get();
  if (whole < 0 || !text) return;
  text->SetText(std::to_string(whole));
}

void SeatGunEnergy::Clear() {
  SeatGunBase::Clear();
  // Stops the refresh, which would otherwise go on after the model and its text are gone.
  if (_repeat) CancelInvoke(_repeat);
  _repeat = 0;
}

// ---- SeatGunMgr ----

void SeatGunMgr::onAwake() {
  if (engine::SceneObject* root = gameObject()->FindChild("GunRoot")) {
    _gunRootTrans.Reset(root->transform());
    for (int i = 0; i < root->childCount(); ++i) {
      engine::SceneObject* c = root->GetChild(i);
      // rfind from position 0 tests for the prefix only. All guns start hidden, and getSeatGun
      // shows the one that is asked for.
      if (c->GetName().rfind("Gun_", 0) == 0) c->SetActive(false);
    }
  }
  _isLockFish = false;
}

// Not a plain lookup: it activates the gun's object and adds the fitting component on first use.
// Null means the seat has no object for this type.
SeatGunBase* SeatGunMgr::getSeatGun(SeatGunType type) {
  engine::Transform* root = _gunRootTrans.get();
  engine::Transform* child = root ? root->Find(std::string("Gun_") + GunTypeName(type)) : nullptr;
  if (!child) return nullptr;
  engine::SceneObject* o = child->gameObject();
  o->SetActive(true);
  if (type == SeatGunType::Energy) {
    if (auto* g = o->GetComponent<SeatGunEnergy>()) return g;
    return o->AddComponent<SeatGunEnergy>();
  }
  if (auto* g = o->GetComponent<SeatGunNormal>()) return g;
  return o->AddComponent<SeatGunNormal>();
}

SeatGunBase* SeatGunMgr::curSeatGun() {
  // Fetches the gun of the current type when none is held. Methods that read _curSeatGun directly
  // do nothing, or give an empty value, until then.
  if (!_curSeatGun.get()) _curSeatGun.Reset(getSeatGun(_curSeatGunType));
  return _curSeatGun.get();
}

std::shared_ptr<ZvData::IRoomUser> SeatGunMgr::curUser() {
  SeatGunBase* g = _curSeatGun.get();
  return g ? g->curUser() : nullptr;
}

void SeatGunMgr::loadGun(const std::shared_ptr<ZvData::IRoomUser>& user) {
  if (!user || !GameController::Instance() || !GameController::Instance()->getUserSeat(user->seat())) return;
  // The old gun leaves before the new one is fetched. With an unchanged type both are the same
  // object, and getSeatGun switches it on again after onExit switched it off.
  if (SeatGunBase* cur = curSeatGun()) cur->onExit();
  _curSeatGunType = user->gunType();
  _curSeatGun.Reset(getSeatGun(_curSeatGunType));
  if (SeatGunBase* g = _curSeatGun.get()) {
    // Set before loadGun, because the normal gun's model name depends on it.
    g->isSelf(user->isSelf());
    g->loadGun(user);
  }
}

void SeatGunMgr::setDirect(float x, float y, bool force) {
  // While a fish is locked, free aiming is refused; only a forced call turns the gun.
  if (_isLockFish && !force) return;
  if (SeatGunBase* g = _curSeatGun.get()) g->setDirect(x, y);
}

void SeatGunMgr::setDirect(const engine::Vector3& direction, bool force) {
  if (_isLockFish && !force) return;
  if (SeatGunBase* g = _curSeatGun.get()) g->setDirect(direction);
}

void SeatGunMgr::setDuration(float seconds) {
  // Reaches only the gun now in use, so it has to follow the switch to the energy gun. The
  // countdown's first refresh waits for the next frame, which leaves time for that.
  if (SeatGunBase* g = _curSeatGun.get()) g->duration(seconds);
}

bool SeatGunMgr::isSelf() const {
  const SeatGunBase* g = _curSeatGun.get();
  return g && g->isSelf();
}

void SeatGunMgr::isSelf(bool value) {
  if (SeatGunBase* g = curSeatGun()) g->isSelf(value);
}

void SeatGunMgr::shoot(std::uint32_t order) {
  static const std::string kFireSound = "cannon/common_fire";
  PlaySound(kFireSound);
  if (SeatGunBase* g = _curSeatGun.get()) g->shoot(order);
}

engine::Vector3 SeatGunMgr::getDirect() const {
  const SeatGunBase* g = _curSeatGun.get();
  return g ? g->getDirect() : engine::Vector3{};
}

void SeatGunMgr::Clear() {
  _curSeatGunType = SeatGunType::Normal;
  _curSeatGunSkinType = SeatGunSkinType::None;
  if (SeatGunBase* g = _curSeatGun.get()) g->Clear();
  _curSeatGun.Reset(nullptr);
}

// Loads the new gun while the old one still holds the user, the own flag and the aim to hand over,
// and lets the old one leave last. The aim is set after loadGun so that it replaces any direction
// the new gun kept from earlier use. Without a current gun, or with the same type, nothing
// changes.
void SeatGunMgr::changeSeatGun(SeatGunType type) {
  SeatGunBase* old = _curSeatGun.get();
  if (type == _curSeatGunType || !old) return;
  _preSeatGunType = _curSeatGunType;
  _curSeatGunType = type;
  SeatGunBase* next = getSeatGun(type);
  if (next) {
    next->isSelf(old->isSelf());
    next->loadGun(old->curUser());
    next->setDirect(old->getDirect());
  }
  _curSeatGun.Reset(next);
  old->onExit();
}

// ---- ChangeGunMgr ----

namespace {
// Shared path of the four change methods, which differ only in how the row is picked. True means
// that a gun was found, not that a request went out: changeGun drops it while an earlier one is
// open.
template <typename Pick>
bool ChangeTo(Pick pick) {
  ZvData::IRoomInfo* room = ZvData::DataGame::Instance()->room();
  auto self = room->getSelf();
  if (!self) return false;
  ZvData::GunRow row = pick(*room, self);
  if (!row) return false;
  ChangeGunMgr::changeGun(static_cast<std::uint32_t>(row->Gun_ID()));
  return true;
}
}  // namespace

bool ChangeGunMgr::changeNextGun() {
  return ChangeTo(
      [](ZvData::IRoomInfo& r, const ZvData::RoomUserPtr& u) { return r.getSelfNextGun(u->curGun()); });
}
bool ChangeGunMgr::changePreGun() {
  return ChangeTo(
      [](ZvData::IRoomInfo& r, const ZvData::RoomUserPtr& u) { return r.getSelfPreGun(u->curGun()); });
}
bool ChangeGunMgr::changeMinGun() {
  return ChangeTo([](ZvData::IRoomInfo& r, const ZvData::RoomUserPtr&) { return r.getSelfMinGun(); });
}
bool ChangeGunMgr::changeMaxGun() {
  return ChangeTo([](ZvData::IRoomInfo& r, const ZvData::RoomUserPtr&) { return r.getSelfMaxGun(); });
}
namespace {
struct PendingGunChange {
  bool waiting = false;
  std::uint32_t fromGun = 0;
  std::int64_t since = 0;
};
PendingGunChange& Pending() {
  static PendingGunChange pending;
  return pending;
}
}  // namespace

// Called at the start of each game, so that a request left open in the last one does not hold up
// the first change.
void ChangeGunMgr::reset() { Pending() = {}; }

bool ChangeGunMgr::waitingForAnswer() {
  PendingGunChange& p = Pending();
  if (!p.waiting) return false;
  ZvData::RoomUserPtr self = ZvData::DataGame::Instance()->room()->getSelf();
  // The server's answer is recognised by its effect: the own gun id differs from the one noted
  // when asking. A missing own user ends the wait as well.
  const bool answered = !self || self->gunid() != p.fromGun;
  // kAnswerWait is in seconds and the clock in ticks of 100 nanoseconds, hence the factor 1e7.
  const bool timedOut = GameShootManager::NowTicks() - p.since >= static_cast<std::int64_t>(kAnswerWait * 1e7);
  if (answered || timedOut) p.waiting = false;
  return p.waiting;
}

void ChangeGunMgr::changeGun(std::uint32_t gunId) {
  // One request at a time: a held touch short of balance asks again every other frame, and
  // the server's answer (the own gun changing) or the time-out frees the way.
  if (waitingForAnswer()) return;
  ZvData::RoomUserPtr self = ZvData::DataGame::Instance()->room()->getSelf();
  // The gun held now is noted before the request is sent. Noted afterwards, it could already be
  // the new gun, and the wait would then run to its time-out.
  Pending() = {true, self ? self->gunid() : 0, GameShootManager::NowTicks()};
  GameShootManager::Sender().sendChangeGun(gunId);
}
