// The requests of the hall and of the update server: room list, mail, notices and switches
// (update server), wealth rank, coin gifts, red dots and game records. A request object serves
// one send. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/PlatformServices.h"
#include "data/DataRoomList.h"
#include "net/ReqMsgBase.h"
#include "protocol/Messages.h"
#include "handlers/HallServices.h"

namespace ZvPacket {

class ReqRoomList : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqRoomList";
  ReqRoomList();
  bool getList(std::uint32_t area_typeid, std::uint32_t game_typeid);
  // The first known area of that kind (from the login answer); nothing is sent without one.
  bool getList(ZvData::ROOM_TYPE type);

 private:
  std::unique_ptr<FishStructs::RoomListRequest> _roomList;
};

class ReqMailList : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqMailList";
  // Builds the message with the own uin; the after-login step sends it as it is.
  ReqMailList();
  // Shows the busy overlay for up to 10 s, then sends.
  bool req();
};

class ReqReadMail : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqReadMail";
  bool req(std::uint32_t mailID);
};

class ReqMailReward : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqMailReward";
  bool req(std::int32_t mailId);
};

class ReqNotice : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqNotice";
  // To the update server: the current language's number and the client's channel.
  bool req();
};

class ReqUpdateSwitchFlag : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqUpdateSwitchFlag";
  // To the update server: channel, source and version code.
  bool req();
};

class ReqRankList : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqRankList";
  bool req(ZvData::RankType type);
};

class ReqPresentCoin : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqPresentCoin";
  // The bank password travels as entered (never logged).
  bool req(std::uint32_t targetUin, std::int64_t coin, const std::string& passwd);
};

class ReqPresentCond : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqPresentCond";
  bool Request();
};

class ReqPresentRecord : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqPresentRecord";
  bool req(ZvData::PresentRecodeType type);
};

class ReqRedDotInfo : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqRedDotInfo";
  bool Req();
};

class ReqSetRedDotStatus : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqSetRedDotStatus";
  bool Req(std::int32_t type, std::int32_t id, std::int32_t status, std::int32_t clearFlag);
};

class ReqFishMatchInfo : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqFishMatchInfo";
  bool req(const std::string& MatchId);
};

class ReqFishMatchResult : public ZvLib::ReqMsgBase {
 public:
  static constexpr const char* kFullName = "ZvPacket.ReqFishMatchResult";
  // Pages count from 0.
  bool req(std::uint32_t nPage);
};

// The requests the configuration and data layer sends (PlatformServices::SetRequests): the
// language-string request of the login messages and the switch request above.
class DataRequestSender : public ZvLib::IDataRequests {
 public:
  void ReqLanguageString(std::uint32_t languageId) override;
  void ReqUpdateSwitchFlag() override;
};

}  // namespace ZvPacket
