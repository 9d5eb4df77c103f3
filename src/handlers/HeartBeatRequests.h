// The heartbeat's requests: the heartbeat itself (10098, which carries the local time of its
// sending and a running index, both echoed by the server), the pause (10312) and the resume
// (10313). Each object serves one send.
#pragma once

#include <cstdint>
#include <memory>

#include "net/ReqMsgBase.h"
#include "protocol/Messages.h"

namespace ZvPacket {

// The local wall clock (local time, not UTC) in ticks of 100 ns since 0001-01-01, the unit
// the server echoes back.
std::int64_t LocalClockTicks();

class ReqHeartBeat : public ZvLib::ReqMsgBase {
 public:
  ReqHeartBeat();
  // Writes the time and the index, sends; returns the ticks written.
  std::int64_t sendReq(std::int32_t index);
  static std::int64_t sendRequest(std::int32_t index) { return ReqHeartBeat().sendReq(index); }

 private:
  std::unique_ptr<FishStructs::ClientHeartbeatRequest> _msg;
};

class ReqHeartBeatPause : public ZvLib::ReqMsgBase {
 public:
  ReqHeartBeatPause();
  void sendReq();
  static void sendRequest() { ReqHeartBeatPause().sendReq(); }

 private:
  std::unique_ptr<FishStructs::protoPauseHeartbeatRequest> _msg;
};

class ReqHeartBeatResume : public ZvLib::ReqMsgBase {
 public:
  ReqHeartBeatResume();
  void sendReq();
  static void sendRequest() { ReqHeartBeatResume().sendReq(); }

 private:
  std::unique_ptr<FishStructs::protoResumeHeartbeatRequest> _msg;
};

}  // namespace ZvPacket
