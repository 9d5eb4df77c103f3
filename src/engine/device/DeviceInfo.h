// Facts about the machine the client runs on, as the system reads them from its host: a
// unique device id (random, made once and kept in the persistent folder), the memory size,
// the processor and the operating system; and the masking of personal values for log lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class DeviceInfo {
 public:
  // 32 lower-case hex digits, random on first use and kept in "<persistent>/device-id" so that
  // the servers know this machine by the same id on every run.
  static std::string UniqueIdentifier();
  // Tests: a fixed id in place of the kept one (empty: the kept one again).
  static void SetUniqueIdentifierForTests(std::string id);

  // Physical memory in megabytes (0 when unknown).
  static std::int64_t SystemMemorySizeMb();
  // The processor's model name ("" when unknown).
  static std::string ProcessorType();
  // The operating system's name and release, e.g. "Linux 6.1.0-18-amd64".
  static std::string OperatingSystem();
  // The product's name as the host reports it.
  static std::string ProductName();
};

// A personal or secret value as log lines show it: its first two characters, then "***"
// ("" stays ""). Nothing longer ever reaches the log.
std::string MaskForLog(std::string_view value);

}  // namespace engine
