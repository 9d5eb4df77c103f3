/*
 * Runs the update-server check as a small state machine. The connection callbacks only record a
 * status; Watch polls it and is the one that acts on failure, through GiveUp, RetryLater and a new
 * connect(). Both endings, finish() and the last GiveUp, set checkOver_ and send readSucc, which
 * releases the update scene.
 */
#include "app/startup/UpdateManager.h"

#include "app/startup/UpdateEvents.h"
#include "app/startup/UpdateScene.h"
#include "config/ClientInfo.h"
#include "data/DataSwitch.h"
#include "framework/IMainController.h"
#include "framework/ZvDebug.h"
#include "handlers/HallRequests.h"
#include "net/ConnectManager.h"
#include "net/NotifyBox.h"

namespace ZvLib {

void UpdateManager::onAwake() {
  ComponentManagerBase::onAwake();
  LoginServices::SetUpdateManager(this);
  ServiceSource<IUpdateCheckEnd>::Set(
      [] { return static_cast<IUpdateCheckEnd*>(UpdateManager::Instance()); });
}

void UpdateManager::onDestroy() {
  // Withdraws the registration only if it is still this object's, so a successor that has
  // registered itself stays in place.
  if (LoginServices::updateManager() == this) LoginServices::SetUpdateManager(nullptr);
  ComponentManagerBase::onDestroy();
}

void UpdateManager::Clear() {
  status_ = STATUS::Idle;
  rCount_ = 0;
}

void UpdateManager::connect() {
  bShowUpdate_ = false;
  status_ = STATUS::Connting;
  ZvDebug::Debug("连接Update服务端");
  IConnectManager* connect = ConnectManager::Instance();
  // A refusal is only recorded here. Watch finds it at its first poll, a second later, so
  // immediate and late failures take the same path.
  if (!connect || !connect->Connect(ServerType::UPDATE_SERVER, true)) status_ = STATUS::ConntFailed;
  StartRoutine(Watch());
}

void UpdateManager::OnConnect(const ServInfo& info) {
  // Connections to other server types must not change the state of this check.
  if (info.nType != ServerType::UPDATE_SERVER) return;
  status_ = STATUS::Reading;
  ZvDebug::Debug("connect update Server Succ");
  if (ISwitchManager* switches = SwitchManager::Instance()) switches->ReqUpdateServer();
  ZvPacket::ReqNotice().req();
  EventSystem::SendEvent(Event_Update::connectSucc);
}

void UpdateManager::OnDisconnect(const ServInfo& info) {
  if (info.nType == ServerType::UPDATE_SERVER) status_ = STATUS::DisConnect;
}

void UpdateManager::OnConnectFailed(const ServInfo& info) {
  if (info.nType == ServerType::UPDATE_SERVER) status_ = STATUS::ConntFailed;
}

void UpdateManager::finish() {
  rCount_ = 0;
  status_ = STATUS::Finish;
  checkOver_ = true;
  EventSystem::SendEvent(Event_Update::readSucc);
}

engine::Routine UpdateManager::Watch() {
  int polls = 0;
  for (;;) {
    co_await engine::WaitForSeconds{1.0f};
    ++polls;
    if (status_ == STATUS::Finish) co_return;
    // Polls are a second apart and the comparison is strict, so with kMaxPolls at 10 the attempt
    // is given up at the 11th poll.
    const bool failed = status_ == STATUS::DisConnect || status_ == STATUS::ConntFailed || polls > kMaxPolls;
    if (!failed) continue;
    if (bShowUpdate_) co_return;
    GiveUp();
    co_return;
  }
}

// One failed attempt: the other address, and either one more try or the end of the check.
void UpdateManager::GiveUp() {
  UpdateController::ShowStatusText(kFailedText);
  if (IConnectManager* connect = ConnectManager::Instance()) {
    connect->SwitchServerIndex(ServerType::UPDATE_SERVER);
    connect->Disconnect(ServerType::UPDATE_SERVER);
  }
  // rCount_ counts retries begun: the first failure sees 0 and the second sees 1, so both try
  // again; the third sees 2 and ends the check. The status keeps its failure value then, which is
  // why listeners need checkOver(). connect() must not reset the count, as each retry passes
  // through it.
  if (rCount_ > 1) {
    checkOver_ = true;
    EventSystem::SendEvent(Event_Update::readSucc);
    return;
  }
  StartRoutine(RetryLater());
}

engine::Routine UpdateManager::RetryLater() {
  co_await engine::WaitForSeconds{1.0f};
  ++rCount_;
  connect();
}

void UpdateManager::UpateVersion(std::uint32_t verCode, const std::string& url) {
  if (ClientInfo::Instance()->verCode() >= verCode || url.empty()) {
    finish();
    return;
  }
  bShowUpdate_ = true;
  if (IMainController* main = IMainController::Get()) main->JumpErrorScene(nullptr);
  // Nothing calls this; the prompt shows without a browser hand-off, which needs a checked URL.
  NotifyBox::ShowText("检测到新版本");
}

}  // namespace ZvLib
