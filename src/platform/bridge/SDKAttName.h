// The keys of the channel kit's platform data.
#pragma once

namespace ZvLib {

// Names the entries that ClientConfigHandle::doHandle looks up in the channel kit's platform data.
// Most keys with "C_" go on to the client configuration, where doHandle cuts the prefix by moving
// the pointer two characters on, so "C_UpdateServer" is stored as "UpdateServer". A key that takes
// that path must keep a prefix of exactly two characters. The values doHandle reads under
// unprefixed keys go to the client information instead.
class SDKAttName {
 public:
  static constexpr const char* SOURCE = "Source";
  static constexpr const char* CHANNEL = "Channel";
  // Compared as text: "true" switches debugging on, while "True" or "1" leaves it off.
  static constexpr const char* IS_DEBUG = "debug";
  static constexpr const char* LOGIN_TYPE = "LoginType";
  static constexpr const char* IS_USE_SDK_ACCOUNT = "isUseSDKAccount";
  static constexpr const char* FIRST_SDK_TUZI_FROM = "firstSdkPayFrom";
  static constexpr const char* SECOND_SDK_TUZI_FROM = "secondSdkPayFrom";
  static constexpr const char* UPDATE_SERVER = "C_UpdateServer";
  static constexpr const char* UPDATE_SERVER_1 = "C_UpdateServer_1";
  static constexpr const char* UPDATE_SERVER_PORTS = "C_UpdateServerPorts";
  static constexpr const char* GAME_SERVER = "C_GameServer";
  static constexpr const char* GAME_SERVER_1 = "C_GameServer_1";
  static constexpr const char* GAME_SERVER_PORTS = "C_GameServerPorts";
  static constexpr const char* RECHARGE_SERVER = "C_RechargeServer";
  static constexpr const char* RECHARGE_SERVER_1 = "C_RechargeServer_1";
  static constexpr const char* RECHARGE_SERVER_HTTPS = "C_RechargeServerHttps";
  static constexpr const char* RECHARGE_SERVER_HTTPS_1 = "C_RechargeServerHttps_1";
  static constexpr const char* MALL_SERVER = "C_MallServer";
  static constexpr const char* MALL_SERVER_PORT = "C_MallServerPort";
  static constexpr const char* COPY_RIGHT = "C_CopyRight";
  static constexpr const char* DEFAULT_YUN_FLAG = "C_DefaultYunFlag";
  static constexpr const char* DEFAULT_YUN_GROUP_NAME = "C_DefaultYunGroupName";
  static constexpr const char* UPLOAD_HEAD_IMAGE = "C_UploadHeadImage";
  // Read and stored as an integer, unlike the text entries around it.
  static constexpr const char* UI_TYPE = "C_UIType";
  static constexpr const char* SHARE_GAME_SERVER = "C_ShareGameServer";
  static constexpr const char* SHARE_VIEW_SERVER = "C_ShareViewServer";
  static constexpr const char* WECHAT_LOGIN_SERVER = "C_WeChatLoginServer";
  static constexpr const char* IS_SHARE_PACKAGE = "C_IsSharePackage";
  static constexpr const char* SERVICE_ONLINE = "C_ServiceOnline";
  static constexpr const char* TRACK_EVENT_SERVER = "C_TrackEventServer";
  // Keeps its prefix: the value goes to the client information, so no configuration key is cut
  // from it.
  static constexpr const char* PAY_CHANNEL_NAME = "C_PayChannelName";
  static constexpr const char* PAYMENT_LIMIT = "C_PaymentLimit";
};

}  // namespace ZvLib
