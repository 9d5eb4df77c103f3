#include "app/hall/JoinGameManager.h"

#include "app/startup/LoadingIdle.h"
#include "config/LanguageManager.h"
#include "data/DataUser.h"
#include "data/GameSceneServices.h"
#include "data/MessageBox.h"
#include "framework/IMainController.h"
#include "framework/ServiceSource.h"
#include "framework/ZvDebug.h"
#include "handlers/GameRoomHandlers.h"
#include "handlers/GameRoomRequests.h"

namespace {

// "The request timed out.", as for the hall's other requests that get no answer in time.
constexpr int kTimeoutText = 130328;

bool GameAlive() { return ZvLib::ServiceSource<IGameController>::Peek() != nullptr; }

bool LoadingReady() {
  ZvLib::LoadingController* loading = ZvLib::LoadingController::Instance();
  return loading && loading->isInit();
}

}  // namespace

void JoinGameManager::RegisterService() {
  ZvLib::ServiceSource<IJoinGameManager>::Set(
      []() -> IJoinGameManager* { return static_cast<JoinGameManager*>(Instance()); },
      []() -> IJoinGameManager* {
        return IsCreatedInstance() ? static_cast<JoinGameManager*>(Instance()) : nullptr;
      });
}

void JoinGameManager::isInGameToJoin(bool value) {
  const bool wasPending = isInGameToJoin_;
  isInGameToJoin_ = value;
  if (wasPending && !value && ZvLib::LoadingController::Instance()) {
    // Refused while the loading scene waits: nothing will enter the room.
    Drop();
    BackToHall();
  }
}

void JoinGameManager::Drop() {
  roomMsg_.reset();
  sceneMsg_.reset();
  sceneRecvTime_ = 0;
}

void JoinGameManager::joinGame(std::uint32_t roomId) {
  Drop();
  ForgoNewUserEntry();
  isInGameToJoin_ = GameAlive();
  ZvPacket::ReqEnterGame().req(roomId);
}

void JoinGameManager::fastJoinGame() {
  Drop();
  ForgoNewUserEntry();
  isInGameToJoin_ = GameAlive();
  ZvPacket::ReqFastEnterRoom().req();
}

void JoinGameManager::ForgoNewUserEntry() {
  // A new account is sent into the experience room once, when the hall's first room list
  // arrives. Any entry asked before that uses it up: two crossing entry requests would leave
  // the first room's exit answer taking the player back to the hall.
  ZvData::DataUser::Instance()->isNewUser(false);
}

void JoinGameManager::onRecvRoomInfo(const FishStructs::IntoGameRespone& msg) {
  roomMsg_ = msg;
  TryEnter();
}

void JoinGameManager::onRecvSceneInfo(const FishStructs::SceneRespone& msg, std::int64_t recvTime) {
  sceneMsg_ = msg;
  sceneRecvTime_ = recvTime;
  TryEnter();
}

void JoinGameManager::TryEnter() {
  if (LoadingReady()) OnEnterGameRoom();
}

bool JoinGameManager::OnEnterGameRoom() {
  if (!roomMsg_ || !sceneMsg_) return false;
  ZvPacket::RecvEnterRoom().makeRoom(*roomMsg_);
  ZvPacket::RecvSceneInfo().makeScene(*sceneMsg_, sceneRecvTime_);
  isInGameToJoin_ = false;
  // The answers are spent: a later loading scene must not enter this room again.
  Drop();
  if (IMainController* main = IMainController::Get()) main->loadScene(ZvLib::SCENE::GAME);
  return true;
}

void JoinGameManager::ChangeTimedOut() {
  if (!isInGameToJoin_) return;
  isInGameToJoin_ = false;
  Drop();
  ZvLib::ZvDebug::Error("room change: no entry within the loading time limit");
  ZvLib::NotifyBox::ShowMessage(kTimeoutText, nullptr);
  BackToHall();
}

void JoinGameManager::BackToHall() {
  keepMessage_ = true;
  if (IMainController* main = IMainController::Get()) main->loadScene(ZvLib::SCENE::HALL);
}

bool JoinGameManager::TakeKeepMessage() {
  const bool keep = keepMessage_;
  keepMessage_ = false;
  return keep;
}

void JoinGameManager::Clear() {
  isInGameToJoin_ = false;
  keepMessage_ = false;
  Drop();
}

void JoinGameManager::Release() {
  Clear();
  ComponentManagerBase::Release();
}
