/*
 * Sends the queued after-login requests and strikes off the awaited answer ids until none is left
 * or the time runs out. OnLogin copies the configured ids into the optional that marks a running
 * wait, registers for packets and starts a per-frame timer. OnRecvPacket and CheckTimeout both
 * finish through EndWait and then send their event. The configured lists outlive the wait, so the
 * next login uses them again.
 */
#include "net/LoginPacketManager.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "framework/EventSystem.h"
#include "framework/ZvDebug.h"
#include "net/LoginEvents.h"

namespace ZvLib {

void LoginPacketManager::AddSendFactory(const std::string& key, std::unique_ptr<IReqMsgFactory> factory) {
  auto it =
      std::find_if(_waitSendMsg.begin(), _waitSendMsg.end(), [&](const auto& e) { return e.first == key; });
  // The first factory under a key stays; the new one is dropped.
  if (it != _waitSendMsg.end()) return;
  _waitSendMsg.emplace_back(key, std::move(factory));
}

void LoginPacketManager::RemoveSendFactory(const std::string& key) {
  std::erase_if(_waitSendMsg, [&](const auto& e) { return e.first == key; });
}

void LoginPacketManager::removeRecvMsg(int id) {
  // Removes one entry only, so an id added twice is still awaited once.
  auto it = std::find(_waitResponseList.begin(), _waitResponseList.end(), id);
  if (it != _waitResponseList.end()) _waitResponseList.erase(it);
}

std::vector<std::string> LoginPacketManager::SendKeys() const {
  std::vector<std::string> keys;
  for (const auto& e : _waitSendMsg) keys.push_back(e.first);
  return keys;
}

void LoginPacketManager::OnLogin() {
  ManagerBase::OnLogin();
  IPacketManager* packets = PacketManager::Instance();
  // Once per wait: a login whose earlier wait never ended must not be counted twice.
  packets->RemovePacketRecver(this);
  packets->AddPacketRecver(this);
  _waitResponseListCopy = _waitResponseList;
  waitStart_ = engine::Time::realtimeSinceStartup();
  StartTimer();
  for (const auto& [key, factory] : _waitSendMsg) {
    std::unique_ptr<ReqMsgBase> request = factory->GetMsg();
    if (!request->Send(ServerType::GAME_SERVER)) {
      engine::Console::Error(key + " send failed");
      // The remaining requests stay unsent, but the wait runs on until the answers or the time-out
      // end it.
      break;
    }
  }
}

bool LoginPacketManager::OnRecvPacket(int id, std::span<const std::uint8_t>) {
  // Between waits (before the first login, after Clear) a message changes nothing.
  if (!_waitResponseListCopy) return true;
  auto& awaited = *_waitResponseListCopy;
  // One arrival strikes off one entry: a list of 5, 5, 9 needs two messages with id 5. An empty
  // list is finished by the first packet of any id.
  auto it = std::find(awaited.begin(), awaited.end(), id);
  if (it != awaited.end()) awaited.erase(it);
  if (!awaited.empty()) return true;
  // The wait ends before the event goes out, so a handler that logs in again does not lose its new
  // wait.
  EndWait();
  EventSystem::SendEvent(Event_Login::LoginFinshed);
  return true;
}

bool LoginPacketManager::CheckTimeout() {
  if (!_waitResponseListCopy) return false;
  const double waited = engine::Time::realtimeSinceStartup() - waitStart_;
  if (waited * 1000.0 < static_cast<double>(waitTimeout_.count())) return false;
  std::string ids;
  for (int id : *_waitResponseListCopy) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  ZvDebug::ErrorF("login not finished: no answer {0} in {1} s", ids,
                  static_cast<double>(waitTimeout_.count()) / 1000.0);
  EndWait();
  EventSystem::SendEvent(Event_Login::LoginFailed);
  return true;
}

void LoginPacketManager::StartTimer() {
  // Keeps a single handler when a login starts during an earlier wait.
  StopTimer();
  if (!engine::Host::HasCurrent()) return;
  timerHost_ = &engine::Host::Current();
  // The tween phase runs once in every frame, after the timers.
  timerId_ = timerHost_->AddPhaseHandler(engine::FramePhase::Tweens, [this] { CheckTimeout(); });
}

void LoginPacketManager::StopTimer() {
  // A handler left on a host that is gone went with it.
  if (timerId_ != 0 && engine::Host::HasCurrent() && &engine::Host::Current() == timerHost_)
    timerHost_->RemovePhaseHandler(timerId_);
  timerHost_ = nullptr;
  timerId_ = 0;
}

void LoginPacketManager::EndWait() {
  _waitResponseListCopy.reset();
  StopTimer();
  if (PacketManager::IsCreatedInstance()) PacketManager::Instance()->RemovePacketRecver(this);
}

void LoginPacketManager::Clear() {
  ManagerBase::Clear();
  _waitResponseListCopy.reset();
  StopTimer();
}

void LoginPacketManager::Release() {
  ManagerBase::Release();
  _waitResponseList.clear();
}

}  // namespace ZvLib
