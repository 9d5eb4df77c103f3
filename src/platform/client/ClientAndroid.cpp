#include "platform/client/ClientAndroid.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/android/Activity.h"
#include "engine/device/DeviceInfo.h"
#include "framework/JsonExtension.h"
#include "framework/Utility/Utility.h"
#include "framework/ZvDebug.h"
#include "platform/client/ClientSdkParamDefine.h"

namespace {

// The parameter dump names its keys only: the device object holds the IMEI, IMSI, MAC address
// and phone number, which never reach the log.
std::string KeyNames(const std::string& text) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return text.empty() ? "(empty)" : "(not a JSON object)";
  std::string out;
  for (auto it = doc.begin(); it != doc.end(); ++it) out += (out.empty() ? "" : ",") + it.key();
  return "[" + out + "]";
}

// A failing activity call leaves its parameters empty: start-up goes on with the defaults
// rather than stopping on the start scene with nothing shown.
std::string Fetch(const char* method) {
  try {
    return engine::android::Activity::Current()->CallStaticString(method, {});
  } catch (const std::exception& e) {
    ZvLib::ZvDebug::Error(std::string("ClientAndroid: the activity's ") + method + " failed: " + e.what());
  }
  return {};
}

// Parsed again on every lookup, as the texts are the only state. Quietly: a parser message
// quotes the text, and the device text must not reach the log.
std::optional<JsonExtension::JsonData> Parse(const std::string& text) {
  if (text.empty()) return std::nullopt;
  JsonExtension::JsonData doc = JsonExtension::JsonData::parse(text, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

}  // namespace

void ClientAndroid::Init() {
  ClientParam = Fetch("GetClientParam");
  ZvLib::ZvDebug::Info("ClientParam:" + KeyNames(ClientParam));
  ClientDeviceParam = Fetch("GetDeviceParam");
  ZvLib::ZvDebug::Info("ClientDeviceParam:" + KeyNames(ClientDeviceParam));
}

std::string ClientAndroid::GetClientParam(std::string_view key) const {
  return JsonExtension::GetString(Parse(ClientParam), key);
}

std::int32_t ClientAndroid::GetClientParamint(std::string_view key) const {
  return JsonExtension::GetInt(Parse(ClientParam), key);
}

std::string ClientAndroid::GetClientDeviceParam(std::string_view key) const {
  return JsonExtension::GetString(Parse(ClientDeviceParam), key);
}

std::uint32_t ClientAndroid::GetClientParamUInt(std::string_view key) const {
  return JsonExtension::GetUInt(Parse(ClientParam), key);
}

std::uint32_t ClientAndroid::GetClientDeviceParamUInt(std::string_view key) const {
  return JsonExtension::GetUInt(Parse(ClientDeviceParam), key);
}

std::string ClientAndroid::GetClientDeviceInfo() const {
  using P = ClientSdkParamDefine;
  try {
    nlohmann::ordered_json info;
    info["imei"] = GetClientDeviceParam(P::DEVICE_IMEI);
    info["imsi"] = GetClientDeviceParam(P::DEVICE_IMSI);
    info["verCode"] = GetClientParam(P::VERCODE);
    info["ver_name"] = GetClientParam(P::VERNAME);
    info["simulator"] = GetClientDeviceParam(P::DEVICE_HAVE_WLAN0);
    info["device_brand"] = GetClientDeviceParam(P::DEVICE_BRAND);
    info["device_model"] = GetClientDeviceParam(P::DEVICE_MODEL);
    info["device_memory"] =
        ZvLib::Utility::GetBytesReadable(engine::DeviceInfo::SystemMemorySizeMb() * 1048576, "0.### ");
    info["net_type"] = GetClientDeviceParam(P::DEVICE_NET_TYPE);
    info["net_type_name"] = GetClientDeviceParam(P::DEVICE_NET_TYPE_NAME);
    info["net_buss"] = GetClientDeviceParam(P::DEVICE_NET_BUSS);
    info["mac_addr"] = GetClientDeviceParam(P::DEVICE_MAC_ADDR);
    info["serial_number"] = "";
    info["cpu_name"] = engine::DeviceInfo::ProcessorType();
    info["os_ver"] = engine::DeviceInfo::OperatingSystem();
    info["sim_serial"] = "";
    info["phone"] = GetClientDeviceParam(P::DEVICE_PHONE);
    // Replacement characters keep a parameter that is not valid UTF-8 from failing the text.
    return info.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  } catch (const std::exception& e) {
    ZvLib::ZvDebug::Error(std::string("GetClientDeviceInfo: ") + e.what());
  }
  return {};
}
