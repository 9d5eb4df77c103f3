// The receive handlers of the hall and of the update server. Each decodes its whole message
// first (a frame too short throws before anything changes; the dispatcher logs and drops it),
// fills the data models or hands the decoded message to a hall manager, and raises the events
// the windows listen to. Main thread only.
#pragma once

#include <cstdint>

#include "net/LoginPacketManager.h"
#include "net/PacketManager.h"
#include "protocol/Messages.h"

namespace ZvPacket {

// The kinds of message 110029.
enum class SystemBroadcastType : std::uint32_t {
  Type_Trumpet = 0,
  Type_ExchangeBarbette = 1,
  Type_GiveBarbette = 2,
  Type_Hall = 3,
  Type_HallAndExchange = 4,
  Type_Vip = 5,
  Type_BoCake = 6,
};

#define ZV_HALL_HANDLER(Name)              \
  class Name : public ZvLib::RecvMsgBase { \
   public:                                 \
    bool OnRecv() override;                \
  };

ZV_HALL_HANDLER(RespRoomList)
ZV_HALL_HANDLER(RecvMailList)
ZV_HALL_HANDLER(RecvNewMail)
ZV_HALL_HANDLER(RecvReadMail)
ZV_HALL_HANDLER(RecvMailReward)
ZV_HALL_HANDLER(RecvNoticeResp)
ZV_HALL_HANDLER(RecvUpdateSwitchResp)
ZV_HALL_HANDLER(RecvSystemBroadcastRespone)
ZV_HALL_HANDLER(RecvBroadcastFish)
ZV_HALL_HANDLER(RecvRankList)
ZV_HALL_HANDLER(RecvPresentCoin)
ZV_HALL_HANDLER(RecvPresentCond)
ZV_HALL_HANDLER(RecvPresentRecord)
ZV_HALL_HANDLER(RecvRedDotInfo)
ZV_HALL_HANDLER(RecvSetRedDotStatus)
ZV_HALL_HANDLER(RecvFishMatchInfo)
ZV_HALL_HANDLER(RecvFishMatchResult)
ZV_HALL_HANDLER(RecvRechargeEx)

#undef ZV_HALL_HANDLER

// Bound to no message id; receiving does nothing.
class RecvSystemUnifyBroadCast : public ZvLib::RecvMsgBase {
 public:
  bool OnRecv() override { return true; }
};

// Registered by id in handlers/PacketRegistration.h.

}  // namespace ZvPacket
