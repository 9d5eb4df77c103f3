/*
 * Shows and runs the fish locks of the players in a room. LockFishMgr keeps one lock object per
 * player, keyed by uin, and passes join, leave, lock-start and lock-end events to it. The shared
 * base places a pooled mark on the fish and builds copies of its colliders under a "LockRoot"
 * object, which follow the fish until ClearLock. The own player's lock is a state machine, Stop,
 * Idle and Lock, driven by SkillButton's events and LateUpdate, and it also aims the gun and
 * controls auto-fire. Other players' locks only follow the fish id stored on their room user.
 */
#include "game/lock/LockFish.h"

#include <exception>
#include <random>

#include "data/DataGame.h"
#include "data/DataUser.h"
#include "engine/core/Console.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Selectable.h"
#include "framework/EventSystem.h"
#include "framework/GlobalTool.h"
#include "framework/PoolManager.h"
#include "framework/ZvFormat.h"
#include "game/fish/GameFish.h"
#include "game/fish/GameFishMgr.h"
#include "game/input/UserInput.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/shooting/GameShootManager.h"
#include "game/shooting/SeatGun.h"
#include "ui/UITools.h"

namespace {

std::function<int(int)>& RandomPick() {
  static std::function<int(int)> pick;
  return pick;
}

// Needs n of at least 1 and gives an index from 0 to n - 1: for n = 5, 0 to 4. A function set
// through SetRandom replaces the generator and has to keep that range, since the result indexes a
// vector.
int Pick(int n) {
  if (RandomPick()) return RandomPick()(n);
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, n - 1)(engine);
}

IUserInputMgr* InputMgr() {
  GameController* c = GameController::Instance();
  return c ? c->inputMgr() : nullptr;
}

ISeatGunControl* OwnGun() { return UserInputBase::OwnGun(); }

// The conjugate, which equals the inverse only for a unit quaternion.
engine::Quaternion Inverse(const engine::Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

}  // namespace

// ---- UserLockFishBase ----

const char* const UserLockFishBase::s_LayerList[5] = {"Unknow", "Lock1", "Lock2", "Lock3", "Lock4"};

// Seats 1 to 4 index s_LayerList directly, so seat 3 gives the layer named "Lock3". Any other seat
// gives -1, which callers treat as no layer.
int UserLockFishBase::LockLayer(UserSeat seat) {
  const int s = static_cast<int>(seat);
  if (s < 1 || s > 4) return -1;
  return engine::LayerMask::NameToLayer(s_LayerList[s]);
}

// Looked up on first use, because CreateUser assigns uin only after AddComponent has returned. A
// failed lookup is not kept, so the next call tries again; a found user is kept for the life of
// this component.
ZvData::RoomUserPtr UserLockFishBase::user() {
  if (!_user) _user = ZvData::DataGame::Instance()->room()->getUserByUin(uin);
  return _user;
}

GameFishMgr* UserLockFishBase::FishMgr() {
  GameSceneMgr* scene = GameController::getSceneMgrStatic();
  if (!scene) scene = GameSceneMgr::Live();
  return scene ? scene->FishMgrImpl() : nullptr;
}

GameFish* UserLockFishBase::LiveFish(std::uint32_t id) {
  GameFishMgr* mgr = FishMgr();
  return mgr && id != 0 ? mgr->findFish(id, false) : nullptr;
}

GameFish* UserLockFishBase::lockFishObj() const { return _lockFishObj.get(); }

bool UserLockFishBase::HeldFishLives(std::uint32_t lockFishId) const {
  GameFish* held = _lockFishObj.get();
  if (!held || lockFishId == 0 || lockFishId != _lockFishId) return false;
  // The map still naming this very object: a fish that left at its path end went back to the
  // pool without dying, and its object may show another fish by now.
  return LiveFish(lockFishId) == held && !held->isDead() && held->id() == lockFishId;
}

// Changes the mark only. Collider copies already built stay on their old layer until LockFish
// builds new ones.
void UserLockFishBase::SetLayer(int layer) {
  if (layer < 0) return;
  if (engine::SceneObject* mark = _lockObj.get()) mark->SetLayer(layer);
}

// Drops the previous lock before looking at the new fish, so a request with an unknown, dead or
// zero id returns false and also leaves nothing locked. The room user's lockFishId is written only
// once a living fish is found.
bool UserLockFishBase::LockFish(std::uint32_t fishId) {
  try {
    ClearLock();
    ZvData::RoomUserPtr player = user();
    const int layer = player ? LockLayer(player->seat()) : -1;
    // The mark is fetched once and kept for later locks. It stays hidden until a fish has been
    // found, so a failed request shows nothing.
    if (!_lockObj.get()) {
      if (ZvLib::IPoolManager* pool = ZvLib::PoolManager::Instance()) {
        if (engine::SceneObject* mark = pool->getPooledObject(s_lockEffectObj, kPoolCapacity)) {
          _lockObj.Reset(mark);
          _render.Reset(mark->GetComponent<engine::SpriteRenderer>());
          ImageEx::setPic(_render.get(), kAtlas, _lockImageName);
          mark->transform()->SetParent(transform(), false);
          mark->transform()->SetLocalScale({1, 1, 1});
          SetLayer(layer);
          mark->SetActive(false);
        }
      }
    }
    GameFish* fish = LiveFish(fishId);
    if (!fish || fish->isDead()) return false;
    engine::SceneObject* root = engine::SceneObject::Create("LockRoot", gameObject());
    // Taken from the mark so that both share one layer; without a mark the seat's layer is used,
    // then this object's own.
    root->SetLayer(_lockObj.get() ? _lockObj->layer() : (layer >= 0 ? layer : gameObject()->layer()));
    _LockMain.Reset(root);
    _lockFishObj.Reset(fish);
    _lockFishId = fishId;
    if (player) player->lockFishId(fishId);
    if (engine::SceneObject* mark = _lockObj.get()) mark->transform()->SetPosition(fish->lockPoint());
    // The root must stand at the fish before the copies get their world positions. Their offsets
    // from the fish are then fixed, and OnMove can carry them all by moving the root alone.
    root->transform()->SetPosition(fish->position());
    // Turns a collider's world rotation into one relative to the root: with the root at 30 degrees
    // and the collider at 50, the copy gets a local 20 and so also faces 50.
    const engine::Quaternion rootInverse = Inverse(root->transform()->rotation());
    if (const auto* colliders = fish->Colliders()) {
      for (const auto& ref : *colliders) {
        engine::Collider2D* c = ref.get();
        if (!c) continue;
        engine::SceneObject* copy = engine::SceneObject::Create(fish->gameObject()->GetName(), root);
        copy->SetLayer(root->layer());
        // This tag keeps the copies out of OnClick, which accepts only "Fish" and "Property" among
        // the colliders it hits.
        copy->SetTag("Lock");
        engine::Transform* t = copy->transform();
        t->SetLocalScale(fish->transform()->localScale());
        t->SetPosition(c->transform()->position());
        t->SetLocalRotation(rootInverse * c->transform()->rotation());
        if (auto* box = dynamic_cast<engine::BoxCollider2D*>(c)) {
          auto* b = copy->AddComponent<engine::BoxCollider2D>();
          b->SetOffset(box->offset());
          b->SetSize(box->size());
        } else if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(c)) {
          auto* r = copy->AddComponent<engine::CircleCollider2D>();
          r->SetOffset(circle->offset());
          r->SetRadius(circle->radius());
        }
      }
    }
    if (engine::SceneObject* mark = _lockObj.get()) mark->SetActive(true);
    return true;
  } catch (const std::exception& e) {
    engine::Console::Error(
        ZvLib::FormatText("UserLockFishBase LockFish Exception = {0}", std::string(e.what())), this);
    // The exception may have come halfway through, so the root and copies made so far are removed.
    ClearLock();
    return false;
  }
}

// Updates positions only; the copies keep the rotation and scale they got when the lock was made.
void UserLockFishBase::OnMove() {
  GameFish* fish = _lockFishObj.get();
  if (!fish) return;
  if (engine::SceneObject* mark = _lockObj.get()) mark->transform()->SetPosition(fish->lockPoint());
  if (engine::SceneObject* root = _LockMain.get()) root->transform()->SetPosition(fish->position());
}

// Can be called with nothing locked. The mark is hidden but kept for the next lock, and the room
// user's lockFishId is left alone; UnLockFish resets that as well.
void UserLockFishBase::ClearLock() {
  if (engine::SceneObject* mark = _lockObj.get()) mark->SetActive(false);
  if (engine::SceneObject* root = _LockMain.get()) {
    // Off at once, so that neither a query nor a locked bullet of this frame meets the copies.
    root->SetActive(false);
    engine::Destroy(root);
  }
  _LockMain.Reset(nullptr);
  _lockFishObj.Reset(nullptr);
  _lockFishId = 0;
}

void UserLockFishBase::UnLockFish() {
  if (ZvData::RoomUserPtr player = user()) player->lockFishId(0);
  ClearLock();
}

// The references are emptied before the mark is recycled, so a second call, such as onDestroy
// after RemoveUser, finds nothing and cannot return the same object twice.
void UserLockFishBase::ReleaseMark() {
  engine::SceneObject* mark = _lockObj.get();
  _lockObj.Reset(nullptr);
  _render.Reset(nullptr);
  if (!mark) return;
  if (ZvLib::PoolManager::IsCreatedInstance())
    if (ZvLib::IPoolManager* pool = ZvLib::PoolManager::Instance()) pool->recycle(mark, 0);
}

void UserLockFishBase::onDestroy() { ReleaseMark(); }

// ---- UserLockFishSelf ----

void UserLockFishSelf::SetRandom(std::function<int(int)> pick) { RandomPick() = std::move(pick); }

void UserLockFishSelf::onStart() {
  _status = LOCK_STATUS::Stop;
  _lockImageName = "LockEffect_1";
  Register(Event_GAME::userChgSeatNext, ZvLib::OnEventFunc::Of<&UserLockFishSelf::onChgSeat>(this));
  Register(Event_GAME::SelfLockSkillStart, ZvLib::OnEventFunc::Of<&UserLockFishSelf::onLockStart>(this));
  Register(Event_GAME::SelfLockSkillEnd, ZvLib::OnEventFunc::Of<&UserLockFishSelf::onLockEnd>(this));
  ZvData::RoomUserPtr player = user();
  const int layer = player ? LockLayer(player->seat()) : -1;
  // A bit mask for FishIsInArea, not a layer number: layer 9 becomes 512. With no layer the mask
  // is 0.
  _lockLayer = layer >= 0 ? 1 << layer : 0;
}

void UserLockFishSelf::onLockStart(std::int32_t, const std::any&) {
  if (_status != LOCK_STATUS::Stop) return;
  Register(Event_GAME::UserTouchInput, ZvLib::OnEventFunc::Of<&UserLockFishSelf::OnClick>(this));
  if (ZvData::RoomUserPtr player = user()) player->isLocking(true);
  IUserInputMgr* in = InputMgr();
  // Saved before the event below and before the first lock turns auto-fire on, so that onLockEnd
  // can restore the player's own setting.
  _isAutoFire = in && in->autoFire();
  ZvLib::EventSystem::SendEvent(Event_GAME::autoFireAvailable, false);
  if (ISeatGunControl* gun = OwnGun()) gun->isLockFish(true);
  // From Idle on, LateUpdate looks for a fish by itself; a touch can choose one as well.
  _status = LOCK_STATUS::Idle;
}

void UserLockFishSelf::onLockEnd(std::int32_t, const std::any&) {
  // A skill that never started has nothing to end (no request, the auto-fire flag untouched).
  if (_status == LOCK_STATUS::Stop) return;
  UnRegister(Event_GAME::UserTouchInput, ZvLib::OnEventFunc::Of<&UserLockFishSelf::OnClick>(this));
  GameShootManager::Sender().sendLockFish(0);
  if (ZvData::RoomUserPtr player = user()) player->isLocking(false);
  UnLockFish();
  _status = LOCK_STATUS::Stop;
  if (IUserInputMgr* in = InputMgr()) in->setAutoFire(_isAutoFire);
  if (ISeatGunControl* gun = OwnGun()) gun->isLockFish(false);
  ZvLib::EventSystem::SendEvent(Event_GAME::autoFireAvailable, true);
}

bool UserLockFishSelf::LockFish(std::uint32_t fishId) {
  // The state first: a notice naming the own player while the skill is off shows nothing.
  if (_status == LOCK_STATUS::Stop) return false;
  if (!UserLockFishBase::LockFish(fishId)) return false;
  GameShootManager::Sender().sendLockFish(fishId);
  // Only the first lock after Idle aims the gun and starts auto-fire. Changing fish while in Lock
  // just sends the new id, and LateUpdate turns the gun.
  if (_status == LOCK_STATUS::Idle) {
    SetGunDirect();
    if (IUserInputMgr* in = InputMgr()) {
      in->setAutoFire(true);
      // The lock-on fires through the scene-end hold. Auto-fire that was on before the hold
      // stayed paused by it; the hold itself still stops every shot that is not the lock's.
      if (IUserInput* cur = in->curInput()) cur->resume();
    }
    _status = LOCK_STATUS::Lock;
  }
  return true;
}

void UserLockFishSelf::SetGunDirect() {
  engine::SceneObject* mark = _lockObj.get();
  if (!mark) return;
  const engine::Vector3 p = mark->transform()->position();
  if (ISeatGunControl* gun = OwnGun()) gun->setDirect(p.x, p.y, true);
}

// Idle tries a random fish every frame until a lock succeeds. When the held fish is lost, the
// state returns to Idle and the next LateUpdate chooses another; auto-fire is not touched in
// between.
void UserLockFishSelf::LateUpdate() {
  switch (_status) {
    case LOCK_STATUS::Idle:
      AutoLock();
      break;
    case LOCK_STATUS::Lock:
      if (CheckFish()) {
        SetGunDirect();
        OnMove();
      } else {
        if (ZvData::RoomUserPtr player = user()) player->lockFishId(0);
        ClearLock();
        _status = LOCK_STATUS::Idle;
      }
      break;
    case LOCK_STATUS::Stop:
      break;
  }
}

void UserLockFishSelf::AutoLock() { LockFish(GetAutoLockFish()); }

// Returns 0 when there is no fish to choose. LockFish refuses that id, so the state stays Idle and
// the search goes on next frame.
std::uint32_t UserLockFishSelf::GetAutoLockFish() {
  GameFishMgr* mgr = FishMgr();
  if (!mgr) return 0;
  mgr->getInFullscreenFish(_screenFish);
  if (_screenFish.empty()) return 0;
  GameFish* f = _screenFish[static_cast<std::size_t>(Pick(static_cast<int>(_screenFish.size())))];
  return f ? f->id() : 0;
}

// The lock holds while the room user's id still names the held living fish and the copies, found
// by the seat's layer mask, are in the area.
bool UserLockFishSelf::CheckFish() {
  ZvData::RoomUserPtr player = user();
  if (!player || player->lockFishId() == 0) return false;
  if (!HeldFishLives(player->lockFishId())) return false;
  // Keep the copies where the fish is before asking whether they are on the screen.
  OnMove();
  GameFishMgr* mgr = FishMgr();
  return mgr && mgr->FishIsInArea(_lockLayer);
}

std::uint32_t UserLockFishSelf::GetHeightScoreFish(const std::vector<GameFish*>& list) {
  GameFish* best = nullptr;
  std::int64_t bestScore = 0;
  for (GameFish* f : list) {
    if (!f || f->isDead()) continue;
    const auto& data = f->data();
    const std::int64_t score = data && data->config ? data->config->BaseScore() : 0;
    // The first living fish is taken whatever its score, so one without config, counted as 0, can
    // still win. On a tie the earlier one stays: scores 10, 50, 50 choose the second.
    if (!best || score > bestScore) {
      best = f;
      bestScore = score;
    }
  }
  return best ? best->id() : 0;
}

// A touch that meets no fish leaves the current lock as it is. Where fish overlap, the one with
// the highest base score is locked.
void UserLockFishSelf::OnClick(std::int32_t, const std::any& param) {
  if (_status == LOCK_STATUS::Stop) return;
  const auto* screen = std::any_cast<engine::Vector3>(&param);
  if (!screen) return;
  engine::Camera* cam = GlobalTool::GetCamera("BgCamera");
  if (!cam) return;
  const engine::Vector3 w = cam->ScreenToWorldPoint({screen->x, screen->y, 10});
  std::vector<engine::Collider2D*> hits;
  engine::Physics2D::OverlapPointAll({w.x, w.y}, engine::Physics2D::kAllLayers, hits);
  std::vector<GameFish*> fish;
  for (engine::Collider2D* c : hits) {
    engine::SceneObject* o = c->gameObject();
    if (!o->CompareTag("Fish") && !o->CompareTag("Property")) continue;
    if (GameFish* f = o->GetComponentInParent<GameFish>()) fish.push_back(f);
  }
  if (!fish.empty()) LockFish(GetHeightScoreFish(fish));
}

// The layer depends on the seat, so the mask and the mark are updated first. Locking the same fish
// again then rebuilds the copies on the mark's new layer.
void UserLockFishSelf::onChgSeat(std::int32_t, const std::any&) {
  ZvData::RoomUserPtr player = user();
  if (!player) return;
  const int layer = LockLayer(player->seat());
  _lockLayer = layer >= 0 ? 1 << layer : 0;
  SetLayer(layer);
  if (!player->isLeft() && player->lockFishId() != 0) LockFish(player->lockFishId());
}

// ---- UserLockFishOthers ----

void UserLockFishOthers::onStart() {
  _lockImageName = "LockEffect_other";
  Register(Event_GAME::CreateFishFinish, ZvLib::OnEventFunc::Of<&UserLockFishOthers::OnCreateFish>(this));
}

// Ends the lock when the player is unknown or has left, or when the stored id no longer matches
// the living fish held here.
void UserLockFishOthers::LateUpdate() {
  if (!_lockFishObj.get() && !_LockMain.get()) return;
  ZvData::RoomUserPtr player = user();
  if (!player || player->isLeft() || !HeldFishLives(player->lockFishId())) {
    UnLockFish();
    return;
  }
  OnMove();
}

// Handles a lock whose fish did not exist here yet: once a fish with the id stored on a locking
// player is created, the lock is shown on it.
void UserLockFishOthers::OnCreateFish(std::int32_t, const std::any& param) {
  const std::uint32_t id = ZvLib::EventParamOr<std::uint32_t>(param, 0);
  ZvData::RoomUserPtr player = user();
  if (id == 0 || !player || !player->isLocking() || player->isLeft() || id != player->lockFishId()) return;
  ZvLib::EventSystem::SendEvent(Event_GAME::LockSkillStart, LockFishData{player->uin(), 0});
  LockFish(id);
}

// ---- LockFishMgr ----

void LockFishMgr::onStart() {
  // Creates locks for players already seated; those who come later arrive through onJoin.
  InitUserList();
  Register(Event_GAME::userJoin, ZvLib::OnEventFunc::Of<&LockFishMgr::onJoin>(this));
  Register(Event_GAME::userLeave, ZvLib::OnEventFunc::Of<&LockFishMgr::onLeave>(this));
  Register(Event_GAME::LockSkillStart,
           ZvLib::OnEventFunc::Of<&LockFishMgr::UpdateLockStartFromService>(this));
  Register(Event_GAME::LockSkillEnd, ZvLib::OnEventFunc::Of<&LockFishMgr::UpdateLockEndFromService>(this));
}

void LockFishMgr::InitUserList() {
  ZvData::IRoomInfo* room = ZvData::DataGame::Instance()->room();
  for (UserSeat seat : {UserSeat::leftTop, UserSeat::leftBottom, UserSeat::rightBottom, UserSeat::rightTop})
    if (ZvData::RoomUserPtr u = room->getUserBySeat(seat)) CreateUser(u->uin());
}

// An existing lock for the same uin is removed first, so a repeated join leaves one object per
// player. A uin of 0 is ignored.
void LockFishMgr::CreateUser(std::uint32_t uin) {
  if (uin == 0) return;
  if (_userLock.count(uin)) RemoveUser(uin);
  engine::SceneObject* o = engine::SceneObject::Create("UserLock_" + std::to_string(uin), gameObject());
  o->SetLayer(gameObject()->layer());
  UserLockFishBase* lock = nullptr;
  if (uin == ZvData::DataUser::Instance()->uin())
    lock = o->AddComponent<UserLockFishSelf>();
  else
    lock = o->AddComponent<UserLockFishOthers>();
  lock->uin = uin;
  _userLock[uin].Reset(lock);
}

void LockFishMgr::RemoveUser(std::uint32_t uin) {
  auto it = _userLock.find(uin);
  if (it == _userLock.end()) return;
  UserLockFishBase* lock = it->second.get();
  _userLock.erase(it);
  if (lock) {
    lock->ClearLock();
    // Handed back before its holder goes, so the pool gets a live object.
    lock->ReleaseMark();
    engine::Destroy(lock->gameObject());
  }
}

UserLockFishBase* LockFishMgr::GetUserLock(std::uint32_t uin) {
  auto it = _userLock.find(uin);
  return it == _userLock.end() ? nullptr : it->second.get();
}

// The own uin is skipped here and in onLeave, so such a notice can neither replace nor remove the
// lock that runs the own skill.
void LockFishMgr::onJoin(std::int32_t, const std::any& param) {
  const std::uint32_t uin = ZvLib::EventParamOr<std::uint32_t>(param, 0);
  if (uin != 0 && uin != ZvData::DataUser::Instance()->uin()) CreateUser(uin);
}

void LockFishMgr::onLeave(std::int32_t, const std::any& param) {
  const std::uint32_t uin = ZvLib::EventParamOr<std::uint32_t>(param, 0);
  if (uin != 0 && uin != ZvData::DataUser::Instance()->uin()) RemoveUser(uin);
}

// Needs both a player and a fish id; a notice with fish id 0 is dropped and does not unlock
// anything.
void LockFishMgr::UpdateLockStartFromService(std::int32_t, const std::any& param) {
  const auto* data = std::any_cast<LockFishData>(&param);
  if (!data || data->uin == 0 || data->fishInsId == 0) return;
  if (UserLockFishBase* lock = GetUserLock(data->uin)) lock->LockFish(data->fishInsId);
}

void LockFishMgr::UpdateLockEndFromService(std::int32_t, const std::any& param) {
  const auto* data = std::any_cast<LockFishData>(&param);
  if (!data) return;
  if (UserLockFishBase* lock = GetUserLock(data->uin)) lock->UnLockFish();
}

// ---- SkillButton ----

void SkillButton::OnInitView() {
  engine::SceneObject* button = gameObject()->FindChild("Button");
  if (!button) return;
  if (auto* t = button->GetComponent<engine::ui::Toggle>()) {
    _toggle.Reset(t);
    // The listener holds a reference instead of a bare this, and does nothing once the button is
    // gone.
    engine::Ref<SkillButton> self(this);
    t->onValueChanged.AddListener([self](bool on) {
      if (SkillButton* b = self.get()) b->onValueChanged(on);
    });
  }
  if (engine::SceneObject* flash = gameObject()->FindChild("Button/flash")) {
    _flash.Reset(flash);
    // The listener reports changes only, so the flash is matched to the toggle's starting value
    // here.
    flash->SetActive(_toggle.get() && _toggle->isOn());
  }
}

// Off ends the skill. On starts it if the player can shoot, or if changePreGun succeeds; otherwise
// the toggle is put back and no event is sent.
void SkillButton::onValueChanged(bool on) {
  if (engine::SceneObject* flash = _flash.get()) flash->SetActive(on);
  if (!on) {
    ZvLib::EventSystem::SendEvent(Event_GAME::SelfLockSkillEnd);
    return;
  }
  ZvData::RoomUserPtr self = ZvData::DataGame::Instance()->room()->getSelf();
  if (!self || !self->canShoot()) {
    const bool cheaper = ChangeGunMgr::changePreGun();
    // Switches off the current source directly, so the panel's own auto-fire flag, which
    // onLockStart saves, keeps its value.
    if (IUserInputMgr* in = InputMgr())
      if (IUserInput* cur = in->curInput()) cur->setAutoFire(false);
    if (!cheaper) {
      // The skill cannot start: the toggle goes back off, and its end has nothing to send.
      if (engine::ui::Toggle* t = _toggle.get()) t->SetIsOnWithoutNotify(false);
      // The silent change above does not run this handler again, so the flash lit at the top has
      // to be put out here.
      if (engine::SceneObject* flash = _flash.get()) flash->SetActive(false);
      return;
    }
  }
  ZvLib::EventSystem::SendEvent(Event_GAME::SelfLockSkillStart);
}
