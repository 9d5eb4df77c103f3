// What the hall handlers hand their answers to: the hall managers of the start-up, login and
// hall layer (mail, rank, game records, account, update check) and the red-dot manager of the
// toolkit, each found through ZvLib::ServiceSource<Interface>, which the implementer sets at
// start-up. Without a registered manager a handler updates only the models and raises its
// events. Also the records those handlers build and the hall's event enumeration.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/ServiceSource.h"
#include "framework/EventSystem.h"
#include "protocol/Messages.h"

namespace ZvData {

enum class PresentRecodeType : std::int32_t { Type_Receive_Gold = 0, Type_Give_Gold = 1, Type_Receive = 5, Type_Give = 6 };
enum class RankType : std::int32_t { Yin = 0, GAIN = 10, MORMAL = 20, ALL = 21, GOLD = 30, TICKET = 31, LEVEL = 32 };

// An opened mail.
struct CurrentMailInfo {
  std::int32_t mailType = 0;  // a ZvData::MailType value
  std::int32_t id = 0;
  std::string content;
  std::int32_t coin = 0;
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

enum class Event_Hall : std::int32_t {
  recvRoomList = 0,
  recvAuthenticationStatus = 1,
  recUserHead = 2,
  recUserNickChged = 3,
  recvAdNotify = 4,
  recvMatchList = 5,
  recvMatchSignUp = 6,
  recvMatchDetailRank = 7,
  recvMatchDetailReward = 8,
  recvUploadCheck = 9,
};
ZV_EVENT_ENUM(Event_Hall, "Event_Hall")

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

// The account manager: keeps the user model current.
class IAccountManger {
 public:
  virtual ~IAccountManger() = default;
  virtual void RecvInfo(const FishStructs::LoginRespone& msg) = 0;
  virtual bool IsSelf(std::uint32_t uin) = 0;
  // Sets the user's coins and raises Event_Commen recvCoinChange.
  virtual void SetCoin(std::int64_t coin) = 0;
  virtual void SetBankCoin(std::int64_t bankCoin) = 0;
  virtual void SetIcon(const std::string& icon) = 0;
  virtual void SetAccessToken(const std::string& token) = 0;
  virtual void SetUserCurrencyRespone(const FishStructs::UserCurrencyRespone& msg) = 0;
  virtual void OnUpdateUserInfo(std::int32_t kind) = 0;
  virtual std::string getHeadImage() = 0;
  virtual void isVerify(bool value) = 0;
};

// The update-server check.
class IUpdateManager {
 public:
  virtual ~IUpdateManager() = default;
  virtual void connect() = 0;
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
