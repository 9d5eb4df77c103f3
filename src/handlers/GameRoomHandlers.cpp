/*
 * Turns the messages of a running game room into changes of the game model, calls on the live
 * scene and events for the views. A handler decodes its message, writes the room or the timeline,
 * reaches the scene through a chain of null checks and raises its event last, so that listeners
 * read the updated model. While a join from inside a game is under way, room and scene answers go
 * to the join manager instead of being applied here. OnRecv returns true in all handlers, also
 * when a message is refused or concerns an unknown player.
 */
#include "handlers/GameRoomHandlers.h"

#include <cmath>
#include <ctime>
#include <memory>
#include <span>
#include <string>

#include "config/LanguageManager.h"
#include "data/DataGame.h"
#include "data/DataUser.h"
#include "data/GameSceneServices.h"
#include "data/RoomServices.h"
#include "engine/core/Console.h"
#include "engine/core/KeptBlocks.h"
#include "framework/Events.h"
#include "framework/GlobalTool.h"
#include "framework/IMainController.h"
#include "framework/ZvFormat.h"

namespace ZvPacket {

namespace {

using Button = ZvLib::IMessageBox::ButtonType;

// Null while no join service is registered, so callers test the result, unless InGameToJoin has
// just returned true.
IJoinGameManager* Join() { return ZvLib::ServiceSource<IJoinGameManager>::Get(); }
// True only if the join manager exists, which is why the handlers call Join()-> without a further
// check in the branch this guards.
bool InGameToJoin() {
  IJoinGameManager* join = Join();
  return join && join->isInGameToJoin();
}
std::string Text(std::int32_t key) { return ZvLib::LanguageManager::getValue(key); }
std::uint32_t OwnUin() { return ZvData::DataUser::Instance()->uin(); }
ZvData::DataGame* Game() { return ZvData::DataGame::Instance(); }

void HideBusy() { ZvLib::BusyOverlay::Hide(); }
void GoTuzi() {
  if (ZvLib::IShopEntry* shop = ZvLib::ServiceSource<ZvLib::IShopEntry>::Get()) shop->GoCharge();
}
void FastJoin() {
  if (IJoinGameManager* join = Join()) join->fastJoinGame();
}
void ShowTextBox(const std::string& text) { ZvLib::NotifyBox::ShowText(text); }
void ShowPlainBox(const std::string& text, std::function<void()> action = nullptr) {
  ZvLib::NotifyBox::ShowMessage(text, std::move(action));
}
// Sets one button of a message box. ShowNotify and RecvChangeSeat call it for each button they
// need before they open the box with ShowTextBox.
void PrepareButton(Button type, std::int32_t labelKey, std::function<void()> action) {
  ZvLib::NotifyBox::SetButton(type, labelKey, std::move(action));
}

// Local time as text, such as "2024-01-31 08:05:09": 19 characters and the terminator, which fit
// the buffer. localtime_r writes into the caller's struct rather than a shared static one.
std::string LocalTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof(buf), "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

// Builds a room player from one record of the entry answer. Level and VIP level are filled in for
// the own player alone, from DataUser; the other players keep what a new RoomUser holds. The gun
// type of the own player is derived from the same gunid that the record carries.
std::shared_ptr<ZvData::RoomUser> getuser(const FishStructs::GameUserData& entry) {
  auto user = std::make_shared<ZvData::RoomUser>();
  user->uin(entry.uin);
  user->name(entry.name);
  user->seat(SeatOf(entry.seatid));
  user->coin(entry.bullet);
  user->score(entry.score);
  user->gunid(entry.gunid);
  if (entry.uin == OwnUin()) {
    ZvData::DataUser* self = ZvData::DataUser::Instance();
    user->userLevel(self->level());
    user->vipLevel(self->vipLevel());
    user->gunType(GunTypeOf(entry.gunid));
    user->gunSkinType(SeatGunSkinType::None);
  }
  return user;
}

// Decodes the frame into one message object kept per message class, so that its lists keep
// their room from one message to the next (catch answers come several times a second), or into
// a fresh one while the kept one is in use by a handler further up.
template <typename M>
class KeptDecode {
 public:
  // The first decode of a message class on a thread binds to the kept object and marks it as in
  // use. A second one, made while the first is still alive, finds the mark and binds to its own
  // member, so it can't overwrite the lists the outer handler is still walking.
  explicit KeptDecode(std::span<const std::uint8_t> frame) : msg_(InUse() ? own_ : Kept()) {
    if (&msg_ == &Kept()) InUse() = true;
    FishStructs::ByteArray reader(frame, 0);
    msg_.getData(reader);
  }
  // Only the instance bound to the kept object clears the mark. A nested one leaves it set,
  // because the outer handler is still reading that object.
  ~KeptDecode() {
    if (&msg_ == &Kept()) InUse() = false;
  }
  // A copy would refer to the message of the instance it was copied from, and its destructor could
  // release the kept object too early.
  KeptDecode(const KeptDecode&) = delete;
  KeptDecode& operator=(const KeptDecode&) = delete;
  const M& operator*() const { return msg_; }
  const M* operator->() const { return &msg_; }

 private:
  // One object per message class and thread: each instantiation of the template has its own
  // static, so two message classes never share storage.
  static M& Kept() {
    thread_local M kept;
    return kept;
  }
  static bool& InUse() {
    thread_local bool inUse = false;
    return inUse;
  }
  // Must stay declared before msg_: members are constructed in the order of declaration, and msg_
  // may be bound to this one.
  M own_;
  M& msg_;
};

// Level of a gun from its config row. An id without a row counts as level 1, so a catch with an
// unknown gun still plays its effects.
std::int32_t GunLevelOf(std::uint32_t gunid) {
  auto row = ZvDict::DictManager::Instance()->getConfigById<ZvDict::tDictGun>(
      ZvDict::tDictGun::ItemDefine::Gun_ID, gunid);
  return row ? row->Gun_level() : 1;
}

}  // namespace

// ---- Room entry ---------------------------------------------------------------------------

bool RecvEnterRoom::OnRecv() {
  FishStructs::IntoGameRespone msg(msgdata);
  // Any flag other than Succ is a refusal. The join flag is dropped after the notice, so that
  // later answers take the ordinary path again instead of going to the join manager.
  if (msg.intoroom_flag != static_cast<std::int16_t>(ErrorType::Succ)) {
    ShowNotify(msg);
    if (IJoinGameManager* join = Join()) join->isInGameToJoin(false);
    return true;
  }
  if (InGameToJoin()) {
    Join()->onRecvRoomInfo(msg);
    return true;
  }
  // The room is filled before the scene change is requested, so the next scene finds its players
  // in the model.
  makeRoom(msg);
  if (IMainController* main = IMainController::Get()) main->goNextScene();
  return true;
}

void RecvEnterRoom::makeRoom(const FishStructs::IntoGameRespone& msg) {
  ZvData::IRoomInfo* room = Game()->room();
  room->roomId(msg.room_id);
  room->leftTime(msg.lefttime);
  for (const auto& entry : msg.userdata) room->addUser(getuser(entry));
}

// Maps the refusal code to a box. Refusals the player can act on get Cancel and an OK that opens
// the shop or starts a fast join; most others get a plain text. TableNotExist has no case of its
// own and ends in the default, as do unknown codes.
void RecvEnterRoom::ShowNotify(const FishStructs::IntoGameRespone& msg) {
  // Copied out because the button action of SeatDisable runs later, when the message no longer
  // exists; the lambda captures this value, not the message.
  const std::uint32_t roomId = msg.room_id;
  switch (static_cast<ErrorType>(msg.intoroom_flag)) {
    case ErrorType::CoinLimit:
      PrepareButton(Button::Cancel, ZvLib::LanguageKeyDefine::Cancel, nullptr);
      PrepareButton(Button::OK, 171020100, GoTuzi);
      ShowTextBox(ZvLib::FormatText(Text(171030000),
                                    GlobalTool::formateMoney(msg.maxscore, GlobalTool::TypeChinessForShort)));
      return;
    case ErrorType::NoChance:
      ShowPlainBox(Text(130366));
      return;
    case ErrorType::SeatDisable:
      ShowPlainBox(Text(130447), [roomId] {
        if (IJoinGameManager* join = Join()) join->joinGame(roomId);
      });
      return;
    case ErrorType::DiamondLimit:
      ShowPlainBox(Text(171127011));
      return;
    case ErrorType::LackOfTicket:
      ShowPlainBox(Text(171127014));
      return;
    case ErrorType::LevelLimit:
      PrepareButton(Button::Cancel, ZvLib::LanguageKeyDefine::Cancel, nullptr);
      PrepareButton(Button::OK, 150806, FastJoin);
      ShowTextBox(Text(171127002));
      return;
    case ErrorType::VipLimit:
      PrepareButton(Button::Cancel, ZvLib::LanguageKeyDefine::Cancel, nullptr);
      PrepareButton(Button::OK, 171020100, GoTuzi);
      ShowTextBox(Text(171127003));
      return;
    case ErrorType::RoomUnOpen:
      ShowPlainBox(ZvLib::FormatText(Text(171127017)));
      return;
    case ErrorType::LackOfItem:
      PrepareButton(Button::Cancel, ZvLib::LanguageKeyDefine::Cancel, nullptr);
      PrepareButton(Button::OK, 150806, FastJoin);
      ShowTextBox(Text(171127013));
      return;
    case ErrorType::TooManyCoin:
      ShowPlainBox(Text(180228001));
      return;
    case ErrorType::ExperienceTimeout:
      PrepareButton(Button::Cancel, ZvLib::LanguageKeyDefine::Cancel, nullptr);
      PrepareButton(Button::OK, 171020100, GoTuzi);
      ShowTextBox(Text(200429001));
      ZvLib::NotifyBox::SetContextFit(true);
      return;
    default:
      // No box for these codes; the busy overlay of the entry request still has to go.
      HideBusy();
      return;
  }
}

// ---- Leaving ------------------------------------------------------------------------------

bool RecvQuitRoom::OnRecv() {
  FishStructs::OutGameRespone msg(msgdata);
  engine::Console::Info(LocalTimeText() +
                        "++++++++++++++++++++++++++++++收到离开房间协议 uin:" + std::to_string(msg.uin));
  ZvData::DataGame* game = Game();
  // The own player leaving ends the room. During a join from inside a game the data is reset and
  // the loading scene follows; otherwise the model is marked as quit and the hall is loaded. For
  // another player only the record is removed.
  if (msg.uin == OwnUin()) {
    IMainController* main = IMainController::Get();
    if (InGameToJoin()) {
      game->ResetData();
      if (main) main->loadScene(ZvLib::SCENE::LOADING);
    } else {
      game->isQuit(true);
      if (main) main->loadScene(ZvLib::SCENE::HALL);
    }
    return true;
  }
  game->userLeave(msg.uin);
  return true;
}

// ---- Scene timeline -----------------------------------------------------------------------

RecvSceneInfo::RecvSceneInfo() : _scene(ZvData::DataGame::Instance()->scene()) {}

bool RecvSceneInfo::OnRecv() {
  const KeptDecode<FishStructs::SceneRespone> decoded(msgdata);
  const FishStructs::SceneRespone& msg = *decoded;
  if (InGameToJoin()) {
    // The arrival time goes along with the answer, because the elapsed time in it is counted up to
    // that moment, however long the answer is held.
    Join()->onRecvSceneInfo(msg, ZvData::SceneInfo::NowTicks());
    return true;
  }
  makeScene(msg);
  return true;
}

void RecvSceneInfo::makeScene(const FishStructs::SceneRespone& msg) {
  makeScene(msg, ZvData::SceneInfo::NowTicks());
}

// The order matters: Clear comes first, since all that follows fills the timeline anew, and
// useTime must be set before readSceneConfig, which leaves out shoals that are already over by
// that time. The message counts in milliseconds and the timeline in seconds, so a usetime of 12500
// becomes 12.5.
void RecvSceneInfo::makeScene(const FishStructs::SceneRespone& msg, std::int64_t recvTime) {
  _scene->Clear();
  _scene->recvTime(recvTime);
  _scene->id(msg.sceneid);
  _scene->useTime(static_cast<float>(msg.usetime) / 1000.0f);
  for (const auto& fish : msg.fishdata) _scene->addDeadFish(fish.fishid);
  readSceneConfig(_scene->id());
  // Raised also when the scene's row is missing, so that the old scene's fish are released.
  ZvLib::EventSystem::SendEvent(Event_GAME::sceneChange);
}

// Total time and background are already written when a missing shoal group makes this return
// false. makeScene ignores the result and raises its event in both cases.
bool RecvSceneInfo::readSceneConfig(std::uint32_t id) {
  auto* dict = ZvDict::DictManager::Instance();
  auto row = dict->getConfigById<ZvDict::tDictScene>(ZvDict::tDictScene::ItemDefine::SceneID, id);
  if (!row) return false;
  _scene->totolTime(static_cast<float>(row->TotalTime()));
  _scene->backPic(row->BackgroundID());
  // The table's own group, not a copy of it.
  const auto groups = dict->getDictDictList<ZvDict::tDictSceneShoal>(ZvDict::tDictSceneShoal::ItemDefine::SceneID);
  const auto shoals = groups->find(id);
  if (shoals == groups->end() || shoals->second.empty()) return false;
  for (const auto& shoal : shoals->second) readFormationList(shoal);
  return true;
}

void RecvSceneInfo::readFormationList(const ZvData::ShoalRow& row) {
  if (!row || row->Formation().empty()) return;
  // The negated comparison also rejects NaN, which a plain "<= 0" would let through. Infinity
  // needs the second test, as it would give a duration of 0.
  if (!(row->PerSpeed() > 0.0f) || !std::isfinite(row->PerSpeed())) {
    // A shoal without a crossing speed would never finish and never be skipped.
    ZvLib::ZvDebug::Warn("tDictSceneShoal scene " + std::to_string(row->SceneID()) + " shoal " +
                         std::to_string(row->ShoalID()) + ": PerSpeed is not above 0; shoal skipped");
    return;
  }
  // PerSpeed is the share of the crossing done per second: 0.05 gives 20 seconds. With a Delay of
  // 10 such a shoal is over after 30 seconds, so it is left out once useTime is above 30, as when
  // a player enters late.
  const float duration = 1.0f / row->PerSpeed();
  if (_scene->useTime() > duration + row->Delay()) return;
  // From the kept blocks, like the formations and fish the shoal builds later.
  auto shoal = std::allocate_shared<ZvData::ShoalInfo>(engine::KeptAllocator<ZvData::ShoalInfo>{});
  shoal->duration(duration);
  shoal->config(row);
  shoal->setId(static_cast<std::uint32_t>(row->ShoalID()));
  _scene->addShoal(shoal);
}

bool RecvSceneState::OnRecv() {
  FishStructs::SceneStateRespone msg(msgdata);
  ZvData::ISceneInfo* scene = Game()->scene();
  // A state notice for another scene than the current one is ignored, so it can't freeze or shift
  // the wrong timeline.
  if (msg.sceneid != scene->id()) return true;
  if (msg.state == 0) {
    scene->isFrozen(true);
    ZvLib::EventSystem::SendEvent(Event_GAME::ScenePause);
    return true;
  }
  scene->isFrozen(false);
  // Elapsed time and the moment it was measured belong together: both are replaced before the
  // event, so the time spent frozen isn't counted as scene time.
  scene->useTime(static_cast<float>(msg.usetime) / 1000.0f);
  scene->recvTime(ZvData::SceneInfo::NowTicks());
  ZvLib::EventSystem::SendEvent(Event_GAME::SceneResume);
  return true;
}

// ---- Shots and catches --------------------------------------------------------------------

bool RecvUserShoot::OnRecv() {
  FishStructs::ShootRespone msg(msgdata);
  auto user = Game()->room()->getUserByUin(msg.uin);
  if (!user) return true;
  user->shoot();
  // The shot is drawn only where the player's seat is shown; the balance changed either way.
  IGameController* controller = IGameController::Get();
  // Null outside the game scene or when the player has no seat view; the balance event below is
  // raised all the same.
  ISeatInfo* seat = controller ? controller->getUserSeat(msg.uin) : nullptr;
  if (ISeatGunMgr* gun = seat ? seat->theGun() : nullptr) {
    // The direction arrives in ten-thousandths, so an x of 5000 becomes 0.5. It is set before the
    // shot so that the gun fires along it.
    gun->setDirect(
        engine::Vector3(static_cast<float>(msg.x) / 10000.0f, static_cast<float>(msg.y) / 10000.0f, 0),
        false);
    gun->shoot(0);
  }
  ZvLib::EventSystem::SendEvent(Event_GAME::userChgBalance, msg.uin);
  return true;
}

// The model is credited first and the seat then shows the new balance. Without a game scene the
// credit still counts; an unknown player is skipped.
void RecvCatchFish::ShowUserScore(std::uint32_t uin, std::uint32_t score) {
  auto user = Game()->room()->getUserByUin(uin);
  if (!user) return;
  user->addBalance(score);
  if (IGameController* controller = IGameController::Get()) {
    if (ISeatInfo* seat = controller->getUserSeat(uin)) seat->showUserScore(user);
  }
}

bool RecvCatchFish::OnRecv() {
  const KeptDecode<FishStructs::HitFishRespone> decoded(msgdata);
  const FishStructs::HitFishRespone& msg = *decoded;
  // The total of the message is credited once, here. The scores of the single fish below go only
  // to their catch effects and are not added to the balance again.
  ShowUserScore(msg.uin, msg.score);
  const std::int32_t gunLevel = GunLevelOf(msg.gunid);
  ZvData::ISceneInfo* scene = Game()->scene();
  for (const auto& entry : msg.fishdata) {
    // Noted in the timeline before the scene is looked at, so the fish counts as dead even if
    // there is no fish manager or the fish isn't on screen.
    scene->addDeadFish(entry.fishid);
    IGameController* controller = IGameController::Get();
    IGameSceneMgr* sceneMgr = controller ? controller->getSceneMgr() : nullptr;
    IGameFishMgr* fishMgr = sceneMgr ? sceneMgr->FishMgr() : nullptr;
    if (!fishMgr) continue;
    if (IGameFish* fish = fishMgr->getFish(entry.fishid, false)) {
      // A Fullscreen fish shows the total of the whole catch, other fish their own share: with a
      // total of 500 and an entry of 100, it gets 500 and a normal one 100.
      const std::uint32_t s = fish->fishType() == FishType::Fullscreen ? msg.score : entry.score;
      fish->onCatch(msg.uin, s, gunLevel);
    }
  }
  IGameController* controller = IGameController::Get();
  IGameSceneMgr* sceneMgr = controller ? controller->getSceneMgr() : nullptr;
  if (ICoinColumnMgr* column = sceneMgr ? sceneMgr->CoinColumnMgr() : nullptr)
    column->playEffect(msg.uin, static_cast<std::int32_t>(msg.score), gunLevel);
  return true;
}

// ---- Players ------------------------------------------------------------------------------

bool RecvUserJoin::OnRecv() {
  FishStructs::PlayerJoinRespone msg(msgdata);
  auto user = std::make_shared<ZvData::RoomUser>();
  user->uin(msg.uin);
  user->name(msg.name);
  user->seat(SeatOf(msg.seatid));
  user->gunid(static_cast<std::uint32_t>(msg.gunid));
  user->coin(msg.bullet);
  // The notice's score field carries the VIP level; the player's score stays 0.
  user->vipLevel(msg.score);
  // A player on that seat is gone (the server gave the seat away); never a second own record.
  if (!Game()->userJoin(user)) return true;
  ZvLib::EventSystem::SendEvent(Event_GAME::userJoin, msg.uin);
  return true;
}

bool RecvUserChangeInfo::OnRecv() {
  FishStructs::PlayerInfoChangeRespone msg(msgdata);
  auto user = Game()->room()->getUserByUin(msg.uin);
  if (!user) return true;
  // The old values are taken before the record is overwritten, and the events follow once all
  // three fields are new. Each event is raised only for a real change, so a notice that repeats
  // the known values raises none.
  const std::uint32_t oldGun = user->gunid();
  const bool sameBalance = user->coin() == msg.bullet && user->score() == msg.score;
  user->gunid(msg.gunid);
  user->coin(msg.bullet);
  user->score(msg.score);
  if (oldGun != msg.gunid) ZvLib::EventSystem::SendEvent(Event_GAME::userChgGun, msg.uin);
  if (!sameBalance) ZvLib::EventSystem::SendEvent(Event_GAME::userChgBalance, msg.uin);
  return true;
}

bool RecvChangeSeat::OnRecv() {
  FishStructs::ChangeSeatRespone msg(msgdata);
  if (msg.result != 0) {
    PrepareButton(Button::Confirm, ZvLib::LanguageKeyDefine::Confirm, nullptr);
    ShowTextBox(Text(150124));
    return true;
  }
  // The payload is the raw seat number as std::uint8_t, not a UserSeat; a listener that reads it
  // with std::any_cast must ask for exactly that type.
  ZvLib::EventSystem::SendEvent(Event_GAME::userChgSeat, static_cast<std::uint8_t>(msg.seatId));
  return true;
}

bool RecvLockFishStartNotify::OnRecv() {
  FishStructs::protoUserTrackFishNotifySync msg(msgdata);
  // Only other players' records are written here; the event below goes out for the own player too.
  if (auto user = Game()->room()->getUserByUin(msg.uin); user && msg.uin != OwnUin()) {
    user->isLocking(true);
    user->lockFishId(msg.fishInsId);
  }
  const LockFishData data{msg.uin, msg.fishInsId};
  // A notice with fish id 0 names no target and is announced as the end of the lock.
  ZvLib::EventSystem::SendEvent(msg.fishInsId != 0 ? Event_GAME::LockSkillStart : Event_GAME::LockSkillEnd,
                                data);
  return true;
}

bool RecvLockFishEndNotify::OnRecv() {
  FishStructs::protoUserTrackSkillEndNotify msg(msgdata);
  if (auto user = Game()->room()->getUserByUin(msg.uin); user && msg.uin != OwnUin()) {
    user->isLocking(false);
    user->lockFishId(0);
  }
  // Carries the same LockFishData as the start notice, with fish id 0, so listeners read one
  // payload type for both.
  ZvLib::EventSystem::SendEvent(Event_GAME::LockSkillEnd, LockFishData{msg.uin, 0});
  return true;
}

bool RecvSkillCDTimeNotify::OnRecv() {
  FishStructs::protoUserSkillDurationNotify msg(msgdata);
  ZvLib::EventSystem::SendEvent(Event_UI::recvPropsCDResponse, msg);
  return true;
}

bool RecvUserGainMoneyNotify::OnRecv() {
  FishStructs::protoUserGainMoneyNotify msg(msgdata);
  // The running sum covers the own player's gains only, while the effect event is raised for every
  // player's.
  if (msg.uin == OwnUin()) {
    ZvData::DataGame* game = Game();
    game->gainMoney(game->gainMoney() + msg.money);  // wraps at 2^32
  }
  ZvLib::EventSystem::SendEvent(Event_GAME::FishDiamondEffectNotify, msg);
  return true;
}

// ---- Energy gun ---------------------------------------------------------------------------

bool RecvEnergyGun::OnRecv() {
  FishStructs::protoDoubleRewardNotice msg(msgdata);
  const UserSeat seatPos = SeatOf(msg.seatId);
  IGameController* controller = IGameController::Get();
  ISeatInfo* seat = controller ? controller->getUserSeat(seatPos) : nullptr;
  // A seat was found only if the controller exists, so the code below uses the controller without
  // testing it again.
  if (!seat) return true;
  ISeatGunMgr* gun = seat->theGun();
  if (msg.timeLeft > 0) {
    IShowTextMgr* texts = controller->showTextMgr();
    if (IShowSeatNotifyMgr* energy = texts ? texts->energyMgr() : nullptr)
      energy->show(Game()->room()->getUserBySeat(seatPos));
    if (gun) gun->changeSeatGun(SeatGunType::Energy);
  } else if (gun && gun->curSeatGunType() == SeatGunType::Energy) {
    // Reached only while the energy gun is on, so a repeated end notice neither switches the gun
    // again nor removes the effect twice.
    gun->changeSeatGun(gun->preSeatGunType());
    IGameSceneMgr* sceneMgr = controller->getSceneMgr();
    if (IEnergyEffectMgr* effects = sceneMgr ? sceneMgr->EnergyEffectMgr() : nullptr)
      effects->disappear(seat);
  }
  // The division is done in integers before the cast and drops the remainder: a timeLeft of 4500
  // gives 4.
  if (gun) gun->setDuration(static_cast<float>(msg.timeLeft / 1000));
  return true;
}

bool RecvEnergyGunReady::OnRecv() {
  FishStructs::protoDoubleRewardReady msg(msgdata);
  IGameController* controller = IGameController::Get();
  ISeatInfo* seat = controller ? controller->getUserSeat(SeatOf(msg.seatId)) : nullptr;
  if (!seat) return true;
  IGameSceneMgr* sceneMgr = controller->getSceneMgr();
  IGameFishMgr* fishMgr = sceneMgr ? sceneMgr->FishMgr() : nullptr;
  IGameFish* fish = fishMgr ? fishMgr->getFish(msg.fishInsId, false) : nullptr;
  if (!fish) return true;
  // The scene manager needs no test here: without it there would be no fish, and the method would
  // have returned above.
  if (IEnergyEffectMgr* effects = sceneMgr->EnergyEffectMgr())
    effects->appear(fish->position(), seat->gunPoint());
  return true;
}

}  // namespace ZvPacket
