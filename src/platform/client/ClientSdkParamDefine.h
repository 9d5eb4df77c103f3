// The key names of the activity's client and device parameter objects and of the web payment
// data.
#pragma once

// Holds the exact JSON member names that ClientManager and ClientAndroid pass to the parameter
// lookups. A name that does not match the activity's text raises no error: the lookup gives "" or
// 0, so a changed value here shows only as a default.
class ClientSdkParamDefine {
 public:
  // Client parameters.
  static constexpr const char* VERCODE = "Vercode";
  static constexpr const char* VERNAME = "VerName";
  static constexpr const char* CHANNEL = "Channel";
  static constexpr const char* SOURCE = "Source";
  // A value of 1 turns the channel kit on, and ClientManager then leaves the four keys below
  // unread.
  static constexpr const char* TYPE_FLAG = "TypeFlag";
  static constexpr const char* PAYIFROM = "PayFrom";
  static constexpr const char* LoginType = "LoginType";
  static constexpr const char* USE_SDK_ACCOUNT = "UseAccount";
  static constexpr const char* APPNAME = "AppName";
  // Device parameters.
  static constexpr const char* DEVICE_ID = "DeviceId";
  static constexpr const char* DEVICE_IMEI = "DeviceImei";
  static constexpr const char* DEVICE_IMSI = "DeviceImsi";
  // ClientManager takes 1 as mobile; the device description carries the same value as "simulator".
  static constexpr const char* DEVICE_HAVE_WLAN0 = "DeviceHaveWlan0";
  static constexpr const char* DEVICE_BRAND = "DeviceBrand";
  static constexpr const char* DEVICE_MODEL = "DeviceModel";
  static constexpr const char* DEVICE_MEMORY = "DeviceMemory";
  static constexpr const char* DEVICE_NET_TYPE = "DeviceNetType";
  static constexpr const char* DEVICE_NET_TYPE_NAME = "DeviceNetTypeName";
  // The key has no "Device" prefix, unlike the other device keys.
  static constexpr const char* DEVICE_NET_BUSS = "NetBuss";
  static constexpr const char* DEVICE_MAC_ADDR = "DeviceMacAddr";
  static constexpr const char* DEVICE_PHONE = "DevicePhone";
  // Web payment data.
  static constexpr const char* SuccessUrl = "SuccessUrl";
  static constexpr const char* FailUrl = "FailUrl";
  static constexpr const char* TuziUrl = "PayUrl";
};
