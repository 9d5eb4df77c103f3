/*
 * Builds and sends the three heartbeat messages to the game server. Each constructor creates its
 * message and the send moves it out, so the empty pointer left behind turns a second send on the
 * same object into a no-op. The ticks the heartbeat returns are what its caller matches the echo
 * against.
 */
#include "handlers/HeartBeatRequests.h"

#include <chrono>
#include <ctime>

#include "data/DataUser.h"

namespace ZvPacket {
namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

std::uint32_t OwnUin() { return ZvData::DataUser::Instance()->uin(); }

}  // namespace

std::int64_t LocalClockTicks() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  const auto sinceEpoch =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
  // tm_gmtoff is the zone's offset east of UTC in seconds, daylight saving included: at UTC+8 it
  // is 28800, which adds 288000000000 ticks.
  return kUnixEpochTicks + sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * 10000000LL;
}

ReqHeartBeat::ReqHeartBeat() : _msg(std::make_unique<FishStructs::ClientHeartbeatRequest>()) {}

std::int64_t ReqHeartBeat::sendReq(std::int32_t index) {
  const std::int64_t ticks = LocalClockTicks();
  if (!_msg) return ticks;  // this object has sent already
  _msg->time = ticks;
  _msg->field1 = index;
  _msg->field2 = 0;
  Send(std::move(_msg), ZvLib::ServerType::GAME_SERVER);
  return ticks;
}

ReqHeartBeatPause::ReqHeartBeatPause() : _msg(std::make_unique<FishStructs::protoPauseHeartbeatRequest>()) {
  _msg->uin = OwnUin();
}

void ReqHeartBeatPause::sendReq() {
  if (_msg) Send(std::move(_msg), ZvLib::ServerType::GAME_SERVER);
}

ReqHeartBeatResume::ReqHeartBeatResume()
    : _msg(std::make_unique<FishStructs::protoResumeHeartbeatRequest>()) {
  _msg->uin = OwnUin();
}

void ReqHeartBeatResume::sendReq() {
  if (_msg) Send(std::move(_msg), ZvLib::ServerType::GAME_SERVER);
}

}  // namespace ZvPacket
