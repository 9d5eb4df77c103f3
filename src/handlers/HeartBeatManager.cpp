/*
 * Watches the game connection by sending numbered beats and measuring the time since the newest
 * beat known to be echoed. Update drives the states: long silence leads from Nomarl to Warn, which
 * blocks input, and then to Error, which leaves the room and disconnects. An echo in time leads
 * back through resume. OnEnterGame and OnLeaveGame switch the watch on and off.
 */
#include "handlers/HeartBeatManager.h"

#include <fmt/format.h>

#include "data/MessageBox.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "framework/Events.h"
#include "handlers/GameRoomRequests.h"
#include "handlers/HeartBeatRequests.h"
#include "net/ConnectManager.h"
#include "net/LoginServices.h"
#include "net/ReqMsgBase.h"
#include "protocol/Messages.h"

namespace ZvLib {
namespace {

constexpr const char* kFullName = "ZvLib.HeartBeatManager";

}  // namespace

double HeartBeatManager::Now() { return engine::Time::realtimeAsDouble(); }

void HeartBeatManager::SetGameInput(bool on) {
  if (IUserInputMgr* input = LoginServices::gameInput()) {
    if (on) {
      input->resume();
    } else {
      input->pause();
    }
  }
}

void HeartBeatManager::Init() {
  ComponentManagerBase::Init();
  _status = HeartBeatStatus::Pause;
  Register(Event_Commen::recvHeartBeat, OnEventFunc::Of<&HeartBeatManager::onRecvHeartBeat>(this));
  gameObject()->SetActive(false);
}

void HeartBeatManager::OnEnterGame() {
  gameObject()->SetActive(true);
  // Starts the count afresh, so time spent outside the game is not taken for silence.
  _lastRecvTime = Now();
  _status = HeartBeatStatus::Nomarl;
}

// Unlike pause, tells the server nothing and leaves the input alone.
void HeartBeatManager::OnLeaveGame() {
  gameObject()->SetActive(false);
  _status = HeartBeatStatus::Pause;
}

void HeartBeatManager::resume() {
  _status = HeartBeatStatus::Nomarl;
  _lastRecvTime = Now();
  ZvPacket::ReqHeartBeatResume::sendRequest();
  SetGameInput(true);
}

void HeartBeatManager::pause() {
  _status = HeartBeatStatus::Pause;
  ZvPacket::ReqHeartBeatPause::sendRequest();
  SetGameInput(false);
}

// Counts from when the echoed beat was sent, not from when the echo came: sent at 100 s and echoed
// at 103 s gives 100, so a slow line shows as silence.
void HeartBeatManager::onRecvHeartBeat(int32_t, const std::any& param) {
  const auto* echoed = EventParam<std::int64_t>(param);
  if (!echoed) return;
  for (const auto& [ticks, sentAt] : sent_) {
    if (ticks != *echoed) continue;
    // Late echoes of older beats must not move the time back, for example behind a resume.
    if (sentAt >= _lastRecvTime) _lastRecvTime = sentAt;
    return;
  }
  // Not a time this client sent (or one too old to remember): it proves nothing.
}

void HeartBeatManager::Update() {
  if (_status == HeartBeatStatus::Pause || _status == HeartBeatStatus::Error) return;
  const double now = Now();
  // Subtracting as doubles first keeps the precision that large clock values would lose as floats.
  const float e = static_cast<float>(now - _lastRecvTime);
  if (e > MAX_WARN_TIME && _status == HeartBeatStatus::Nomarl) {
    _status = HeartBeatStatus::Warn;
    NotifyBox::ShowText(kWarnText);
    SetGameInput(false);
  } else if (_status == HeartBeatStatus::Warn) {
    // Only an echo processed since the warning can bring the silence back under the limit.
    if (e < MAX_WARN_TIME) {
      resume();
      NotifyBox::Hide();
    } else if (e > MAX_ERROR_TIME) {
      // Set first, so that later updates return early and the steps below run once.
      _status = HeartBeatStatus::Error;
      // Has to precede the disconnect, which closes the way to the server.
      ZvPacket::ReqQuitRoom::sendRequest();
      if (IConnectManager* connect = ConnectManager::Instance()) connect->Disconnect(ServerType::GAME_SERVER);
      NotifyBox::ShowMessage(kErrorText, [] {
        if (ILoginManager* login = LoginServices::loginManager()) login->AutoRelogin();
      });
    }
  }
  if (!sentOnce_ || static_cast<float>(now - _sendTime) > PER_SEND_TIME) {
    const std::int64_t ticks = ZvPacket::ReqHeartBeat::sendRequest(_index);
    ++_index;
    _sendTime = now;
    sentOnce_ = true;
    // The returned ticks are the key by which onRecvHeartBeat finds the sending time.
    sent_.emplace_back(ticks, now);
    if (sent_.size() > kSentKept) sent_.pop_front();
  }
}

void HeartBeatManager::OnApplicationPause(bool paused) {
  // Outside a game the object is inactive, and no pause or resume may be sent.
  if (!isActiveAndEnabled()) return;
  engine::Console::Info(fmt::format("{} OnApplicationPause {}", kFullName, paused));
  if (paused) {
    pause();
  } else {
    resume();
  }
}

void HeartBeatManager::OnApplicationFocus(bool focused) {
  if (!isActiveAndEnabled()) return;
  engine::Console::Info(fmt::format("{} OnApplicationFocus {}", kFullName, focused));
}

}  // namespace ZvLib
