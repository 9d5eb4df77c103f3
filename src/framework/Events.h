// The framework's shared event enumerations. Other enumerations are defined by the features
// that raise them, each declared with ZV_EVENT_ENUM (framework/EventSystem.h).
#pragma once

#include <cstdint>

#include "framework/EventSystem.h"

enum class Event_Frame : int32_t {
  OnRelease = 0,  // no parameter
};

enum class Event_UI : int32_t {
  recvMailList = 0,
  recvReadMail = 1,
  recvPropsCDResponse = 2,
  recvReqCancelTuziNotify = 3,
  recvReqQueryRechargeItemNotify = 4,
  recvItemCompoundNotify = 5,
  recvPresentBarbetteCondNotify = 6,
  recvUserNickNotify = 7,
  recvUserInfoNotify = 8,
  recvPresentBarbetteCheckNotify = 9,
  recvPresentBarbetteNotify = 10,
  recvPresentBarbetteRecordNotify = 11,
  recvSelectGiveIdNotify = 12,
  recvUserGunEquipList = 13,
  recvEquippingItem = 14,
  recvConfirmReward = 15,
  OnRecvArenaRankInfo = 16,
  OnRecvWealthRankInfo = 17,
  OnResetPwdSuccess = 18,
  OnRegisterAccountSuccess = 19,
  recvUserChangeHead = 20,
  OnRecvAuthenticationStatus = 21,
  OnButtonActiveChange = 22,
  OnSelectAccount = 23,
  OnRecvRankData = 24,
  NotifySkillTipsClick = 25,
  NotifyFirstRechargeSuccess = 26,
  OnRecvH5GameFunc = 27,
  NotifyCloseH5Game = 28,
  NotifySizeChange = 29,
  EVT_REFRESH_REPORTLIST = 30,
  EVT_REFRESH_REPORTDETAIL = 31,
  EVT_PRESENT_PROPS_RECORD_RET = 32,
  EVT_PRESENT_PROPS_RET = 33,  // parameter: int32_t result code
  OnSelectedLanguage = 34,
};

enum class Event_Commen : int32_t {
  recvItemInfo = 0,
  recvDictCommen = 1,
  recvReward = 2,
  recvUserLevel = 3,
  recvMatchStatus = 4,
  recvCoinChange = 5,        // no parameter
  recvUpdateAccountInfo = 6,  // no parameter, or the kind of account change
  recvAutographInfo = 7,
  recvSendBroad = 8,
  recvTrumpetBroad = 9,
  recvTuziCheck = 10,
  recvHeartBeat = 11,  // parameter: int64_t server time
  recvSyncScene = 12,
  recvShopItemInfo = 13,
  recvRechargeEx = 14,  // parameter: the decoded recharge confirmation
  updateRedDot = 15,    // no parameter, or int32_t red-dot type
};

// Holder of the connection events (parameter: the server's ZvLib::ServInfo).
class Events {
 public:
  enum class EventsNetState : int32_t { Connect = 0, Disconnect = 1, ConnectFailed = 2 };
};

ZV_EVENT_ENUM(Event_Frame, "Event_Frame")
ZV_EVENT_ENUM(Event_UI, "Event_UI")
ZV_EVENT_ENUM(Event_Commen, "Event_Commen")
ZV_EVENT_ENUM(Events::EventsNetState, "Events+EventsNetState")
