// What the hall handlers hand their answers to: the hall managers of the start-up, login and
// hall layer (mail, rank, game records, the end of the update check) and the red-dot manager's
// answers, each found through ZvLib::ServiceSource<Interface>, which the implementer sets at
// start-up (the account manager is found through ZvLib::LoginServices). Without a registered
// manager a handler updates only the models and raises its events. Also the records those
// handlers build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ServiceSource.h"
#include "framework/EventSystem.h"
#include "protocol/Messages.h"
#include "handlers/LoginEnums.h"

namespace ZvData {

enum class PresentRecodeType : std::int32_t {
  Type_Receive_Gold = 0,
  Type_Give_Gold = 1,
  Type_Receive = 5,
  Type_Give = 6
};
enum class RankType : std::int32_t {
  Yin = 0,
  GAIN = 10,
  MORMAL = 20,
  ALL = 21,
  GOLD = 30,
  TICKET = 31,
  LEVEL = 32
};

// An opened mail.
struct CurrentMailInfo {
  std::int32_t mailType = 0;  // a ZvData::MailType value
  std::int32_t id = 0;
  std::string content;
  std::int64_t coin = 0;  // coins are 64-bit everywhere else, so a big refund keeps its value
  std::int32_t ticket = 0;
  std::int32_t money = 0;
  std::string items;  // id:count pairs separated by ";", as received
};

// The rules of giving coins.
struct PresentPropsCondition {
  std::uint32_t vip = 0;
  std::int64_t presentLimitEveryTime = 0;  // the most coins per gift
  std::uint32_t type = 0;
  std::uint32_t reverse2 = 0;  // the tax per ten thousand
  std::int64_t reverse1 = 0;   // the fewest coins per gift
  std::uint32_t level = 0;
  std::uint32_t totalRecharge = 0;  // the recharge total required
};

struct PresentPropsRecordInfo {
  std::uint32_t uin = 0;
  std::string nick;
  std::uint32_t time = 0;  // seconds since 1970
  std::int64_t num = 0;
  std::uint32_t itemTypeId = 0;
  std::string param;
  PresentRecodeType recordType = PresentRecodeType::Type_Receive;
};

struct PresentPropsInfo {
  PresentRecodeType recordType = PresentRecodeType::Type_Receive;
  std::vector<PresentPropsRecordInfo> infoList;
};

}  // namespace ZvData

class IMailManager {
 public:
  virtual ~IMailManager() = default;
  // Rebuilds the mail list model from the list answer.
  virtual void SetMailList(const std::vector<FishStructs::NewMailInfo>& mailList) = 0;
  // Appends pushed mails.
  virtual void OnRecvNewMail(const std::vector<FishStructs::NewMailInfo>& mailList) = 0;
  virtual void OnRecvReadMailRsp(const ZvData::CurrentMailInfo& info) = 0;
  virtual void OnRecvMailRewardRsp(std::int32_t result) = 0;
};

class IRankManager {
 public:
  virtual ~IRankManager() = default;
  virtual void RecvRankList(const std::vector<FishStructs::WealthRankInfo>& infoList, std::int32_t type) = 0;
};

class IReportManager {
 public:
  virtual ~IReportManager() = default;
  virtual void ReportListDataRes(const FishStructs::protoFishMatchResultResponseV2& msg) = 0;
  virtual void ReportDetailDataRes(const FishStructs::protoFishMatchInfoResponse& msg) = 0;
};

namespace ZvLib {

// The end of the update-server check (the update manager of the start-up flow, whose other
// operations the connection side reaches through LoginServices).
class IUpdateCheckEnd {
 public:
  virtual ~IUpdateCheckEnd() = default;
  // Ends the check (status finished, Event_Update readSucc).
  virtual void finish() = 0;
};

// The red-dot manager's server answers.
class IRedDotReplies {
 public:
  virtual ~IRedDotReplies() = default;
  virtual void RecvRedDotInfo(const std::vector<FishStructs::RedPointInfo>& redPointStatus) = 0;
  virtual void RecvSetRedDotStatus(std::uint32_t result) = 0;
};

}  // namespace ZvLib
