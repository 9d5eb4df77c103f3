/*
 * Checks, charges, numbers and sends the own player's shots, and turns a burst net into a hit
 * request. A shot runs from reqShoot through canShoot and shoot to the gun, which gives the bullet
 * the same order number the server received. When that bullet bursts, reqCatch collects the fish
 * into a ReqHitFishs and sends it with this number. Requests leave through a replaceable sender,
 * which the gun change code shares.
 */
#include "game/shooting/GameShootManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "config/LanguageManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "data/RoomServices.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "game/fish/GameFish.h"
#include "game/fish/GameFishMgr.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/shooting/SeatGun.h"
#include "handlers/GameRoomRequests.h"

namespace {

// The default sender: it builds a fresh request for each call and passes on whether the send
// succeeded.
class NetShotSender final : public IShotSender {
 public:
  bool sendShoot(float x, float y, std::uint32_t order) override {
    return ZvPacket::ReqShoot().req(x, y, order);
  }
  bool sendHit(std::unique_ptr<FishStructs::HitFishRequest> req) override {
    ZvLib::ReqMsgBase base;
    return base.Send(std::move(req), ZvLib::ServerType::GAME_SERVER);
  }
  bool sendChangeGun(std::uint32_t gunId) override { return ZvPacket::ReqChangeGun().send(gunId); }
  bool sendChangeSeat(std::uint32_t roomId, std::uint32_t tableId, std::uint8_t seatId) override {
    return ZvPacket::ReqChangeSeat().send(roomId, tableId, seatId);
  }
  bool sendLockFish(std::uint32_t fishId) override { return ZvPacket::ReqLockFish().Req(fishId); }
};

ZvLib::IMessageBox* MsgBox() { return ZvLib::ServiceSource<ZvLib::IMessageBox>::Get(); }

// Null while there is no game scene; canShoot then counts 0 bullets in flight.
IGameBulletMgr* Bullets() {
  GameSceneMgr* scene = GameController::getSceneMgrStatic();
  return scene ? dynamic_cast<IGameBulletMgr*>(scene->BulletMgr()) : nullptr;
}

GameFishMgr* Fishes() {
  GameSceneMgr* scene = GameController::getSceneMgrStatic();
  return scene ? scene->FishMgrImpl() : nullptr;
}

}  // namespace

// ---- ReqHitFishs ----

ReqHitFishs::ReqHitFishs() : _req(std::make_unique<FishStructs::HitFishRequest>()) {}

void ReqHitFishs::Append(std::vector<FishStructs::FishData>& list, std::uint32_t id) {
  FishStructs::FishData d;
  d.fishid = id;
  list.push_back(d);
}

void ReqHitFishs::addFish(GameFish* fish) {
  // The limit counts fish entered from the net, not ids listed. A type bomb that names twelve
  // targets still uses one of the five entries.
  if (!fish || !fish->data() || _count >= s_maxCatchFishCount || !_req) return;
  const std::uint32_t id = fish->id();
  // A fish with several colliders under the net is still one entry.
  if (std::find(_entered.begin(), _entered.end(), id) != _entered.end()) return;
  GameFishMgr* fishes = Fishes();
  switch (fish->fishType()) {
    case FishType::Normal:
    case FishType::Group:
      Append(_req->fishdata, id);
      break;
    case FishType::TypeBomb:
      // The bomb's own id and the ids of its targets go into separate fields.
      _req->fishtypedata = id;
      if (fishes && fish->data()->config)
        for (GameFish* f : fishes->getTypeFishes(fish->data()->config->Target()))
          Append(_req->fishtypeid, f->id());
      break;
    case FishType::Fullscreen: {
      _req->fishscreendata = id;
      if (fishes) {
        std::vector<GameFish*> all;
        fishes->getInFullscreenFish(all);
        // Ids are entered once even if the list names a fish twice: 7, 7, 9 becomes 7, 9.
        std::vector<std::uint32_t> seen;
        for (GameFish* f : all) {
          if (std::find(seen.begin(), seen.end(), f->id()) != seen.end()) continue;
          seen.push_back(f->id());
          Append(_req->fishdata, f->id());
        }
      }
      break;
    }
    case FishType::FreezenBomb:
      _req->fishscreendata = id;
      break;
    case FishType::Card:
    case FishType::Chest:
    case FishType::Guessing:
    case FishType::RedBag:
    case FishType::Boat:
      _req->fishbilldata = id;
      break;
    default:
      // Leaves before the bookkeeping below, so an ignored kind does not use up an entry.
      return;
  }
  _entered.push_back(id);
  ++_count;
}

bool ReqHitFishs::sendReq(std::uint32_t order, IShotSender& sender) {
  if (_count <= 0 || !_req) return false;
  _req->uin = ZvData::DataUser::Instance()->uin();
  _req->is_robot = 0;
  _req->order = order;
  // The request is moved out here, so one object sends at most once: a later addFish or sendReq
  // finds it null and returns. req() must not be called after this.
  return sender.sendHit(std::move(_req));
}

// ---- GameShootManager ----

GameShootManager::GameShootManager() : _sender(std::make_unique<NetShotSender>()) {}

void GameShootManager::setSender(std::unique_ptr<IShotSender> sender) {
  // The sender is never null, which is why the code below calls it without a check.
  _sender = sender ? std::move(sender) : std::make_unique<NetShotSender>();
}

IShotSender& GameShootManager::Sender() { return *static_cast<GameShootManager*>(Instance())->_sender; }

std::int64_t GameShootManager::NowTicks() {
  // Seconds to ticks: 1.5 s becomes 15000000.
  return static_cast<std::int64_t>(engine::Time::realtimeAsDouble() * 10000000.0);
}

// Starts the cool-down at once, so the first shot of a game has to wait for it too. Numbering
// restarts at 1 because reqCatch treats order 0 as a bullet that is not the own player's. Dropping
// the kept user makes self() look it up again and take the cool-down from its gun.
void GameShootManager::initGame() {
  _lastShootTime = NowTicks();
  _self.reset();
  _bullerIndex = 1;
  _haveWarn = false;
  ChangeGunMgr::reset();
}

std::shared_ptr<ZvData::IRoomUser> GameShootManager::self() {
  if (!_self) {
    _self = ZvData::DataGame::Instance()->room()->getSelf();
    // The cool-down follows the gun the own player holds when first found in a game.
    if (_self && _self->curGun()) _coldTime = static_cast<float>(_self->curGun()->Gun_Speed()) * 0.001f;
  }
  return _self;
}

// Blocks at MAX_COUNT and frees only below MIN_COUNT, so the answer does not flicker around one
// limit. Rising to 50 blocks, falling to 45 still blocks, and 39 frees. The warning is shown once
// per blocked spell and hidden when the block ends.
bool GameShootManager::checkExceedMax(std::int32_t count) {
  if (count >= MAX_COUNT) {
    _isExceedMax = true;
    if (!_haveWarn) {
      if (ZvLib::IMessageBox* box = MsgBox()) {
        box->setButton(ZvLib::IMessageBox::ButtonType::Confirm,
                       ZvLib::LanguageManager::getValue(ZvLib::LanguageKeyDefine::Confirm), nullptr);
        box->showNotify(ZvLib::LanguageManager::getValue(kExceedMaxText), "", false, true);
      }
      _haveWarn = true;
    }
  } else if (count < MIN_COUNT && _isExceedMax) {
    _isExceedMax = false;
    _haveWarn = false;
    if (ZvLib::IMessageBox* box = MsgBox()) box->hide();
  }
  return _isExceedMax;
}

GameShootManager::RESULT GameShootManager::canShoot() {
  // The subtraction is done in 64-bit integers and only the small difference becomes a float; a
  // float could not hold the full tick values exactly.
  const float since = static_cast<float>(NowTicks() - _lastShootTime) / 10000000.0f;
  if (since < _coldTime) return RESULT::ColdTime;
  IGameBulletMgr* bullets = Bullets();
  if (checkExceedMax(bullets ? bullets->getSelfCount() : 0)) return RESULT::ExceedMax;
  auto user = self();
  if (!user || !user->curGun()) return RESULT::Error;
  if (!user->canShoot()) return RESULT::NotEnoughBalance;
  return RESULT::Succ;
}

bool GameShootManager::shoot(float x, float y, std::uint32_t& order) {
  auto user = self();
  // The user's shoot() makes the charge. When it yields 0 or less, no number is used, no cool-down
  // starts and nothing is sent.
  if (!user || user->shoot() <= 0) return false;
  _lastShootTime = NowTicks();
  order = _bullerIndex++;
  _sender->sendShoot(x, y, order);
  return true;
}

// The shot is charged and sent before the gun fires, because the bullet needs the order number
// that shoot() hands out. A missing seat or gun is thrown before the charge, so the player does
// not pay for it. The score is refreshed last to show the balance after the charge.
GameShootManager::RESULT GameShootManager::reqShoot() {
  const RESULT checked = canShoot();
  if (checked != RESULT::Succ) return checked;
  try {
    ISeatInfo* seat = GameController::getSelfSeat();
    if (!seat) throw std::runtime_error("no own seat");
    auto* gun = dynamic_cast<ISeatGunControl*>(seat->theGun());
    if (!gun) throw std::runtime_error("no gun on the own seat");
    const engine::Vector3 dir = gun->getDirect();
    std::uint32_t order = 0;
    if (!shoot(dir.x, dir.y, order)) return RESULT::Error;
    gun->shoot(order);
    seat->showUserScore(_self);
  } catch (const std::exception& e) {
    engine::Console::Error(e.what());
    return RESULT::Error;
  }
  return RESULT::Succ;
}

void GameShootManager::reqCatch(const engine::Vector3& position, std::uint32_t order,
                                std::uint32_t lockFishId) {
  if (order == 0 || !GameController::Instance()) return;
  GameFishMgr* fishes = Fishes();
  if (!fishes) return;
  ReqHitFishs req;
  GameFish* locked = lockFishId != 0 ? fishes->findFish(lockFishId, false) : nullptr;
  // A living locked fish is hit alone, wherever the net opened. If it is gone or dead, the net
  // catches by its circle like any other.
  if (locked && locked->FishObj() && !locked->isDead()) {
    locked->onHurt();
    req.addFish(locked);
  } else {
    fishes->getInCircleFish(_inNet, position, _netRadius);
    if (_inNet.empty()) return;
    // Colliders of one fish come one after another in no promised order: each fish flashes once.
    std::vector<GameFish*> seen;
    for (GameFish* f : _inNet) {
      if (std::find(seen.begin(), seen.end(), f) != seen.end()) continue;
      seen.push_back(f);
      // Every fish under the net flashes, even those that addFish leaves out once five are
      // entered.
      f->onHurt();
      req.addFish(f);
    }
  }
  req.sendReq(order, *_sender);
}
