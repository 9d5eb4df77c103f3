// The activity's two parameter texts (client and device, JSON objects), fetched once on first
// use and kept for the process's life, with lookups in them and the device description that
// the login request carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Singleton.h"

class ClientAndroid : public ZvLib::Singleton<ClientAndroid> {
 public:
  std::string ClientParam;
  std::string ClientDeviceParam;

  // The member as text; "" when missing or the parameters did not parse.
  std::string GetClientParam(std::string_view key) const;
  // The member as an integer (a JSON number, or a text parsed); 0 when missing or not one.
  std::int32_t GetClientParamint(std::string_view key) const;
  std::string GetClientDeviceParam(std::string_view key) const;
  // The device description: a JSON object text of texts in a fixed member order; "" when it
  // cannot be built.
  std::string GetClientDeviceInfo() const;

  // Unsigned decimal reads of the two objects (0 when missing or malformed).
  std::uint32_t GetClientParamUInt(std::string_view key) const;
  std::uint32_t GetClientDeviceParamUInt(std::string_view key) const;

 private:
  friend class ZvLib::Singleton<ClientAndroid>;
  ClientAndroid() = default;
  void Init() override;
};
