/*
 * Small helpers for hashing, byte counts, time and network checks. The two clocks and the host
 * resolver can be replaced: each lives in a static slot behind an accessor, and its users test the
 * slot first and fall back to the system's own call when it is empty. Elapsed time comes from the
 * monotonic slot, so adjusting the wall clock does not disturb it.
 */
#include "framework/Utility/Utility.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include "engine/device/Crypto.h"
#include "framework/ZvDebug.h"
#include "framework/ZvFormat.h"

namespace ZvLib {

std::string Utility::GetMD5(std::string_view inputStr) { return engine::Crypto::Md5Hex(inputStr); }

std::string Utility::GetBytesReadable(std::int64_t i, std::string_view retainedDecimal) {
  std::string sign = i < 0 ? "-" : "";
  // The magnitude of the most negative count does not fit: it is taken as the largest.
  std::uint64_t size =
      i < 0 ? (i == INT64_MIN ? static_cast<std::uint64_t>(INT64_MAX) : static_cast<std::uint64_t>(-i))
            : static_cast<std::uint64_t>(i);
  const char* suffix = nullptr;
  std::uint64_t readable = 0;
  if (size >= (1ULL << 60)) {
    suffix = "EB";
    readable = size >> 50;
  } else if (size >= (1ULL << 50)) {
    suffix = "PB";
    readable = size >> 40;
  } else if (size >= (1ULL << 40)) {
    suffix = "TB";
    readable = size >> 30;
  } else if (size >= (1ULL << 30)) {
    suffix = "GB";
    readable = size >> 20;
  } else if (size >= (1ULL << 20)) {
    suffix = "MB";
    readable = size >> 10;
  } else if (size >= 1024) {
    suffix = "KB";
    readable = size;
  } else {
    // Counts below 1024 are whole bytes, so retainedDecimal plays no part here.
    return FormatArg(static_cast<std::int64_t>(size)).ToString(sign + "0 B");
  }
  // Each branch shifted by 10 bits less than its unit, so this last division yields the fraction.
  // For 1572864 bytes, the MB branch gives 1572864 >> 10 = 1536, and 1536 / 1024 = 1.5.
  double value = static_cast<double>(readable) / 1024.0;
  return sign + FormatArg(value).ToString(retainedDecimal) + suffix;
}

namespace {
// Function-local statics are built on first use, so the slots work even when called during static
// initialisation.
Utility::DateTimeTool::ClockSource& WallClock() {
  static Utility::DateTimeTool::ClockSource clock;
  return clock;
}
Utility::DateTimeTool::ClockSource& MonotonicClock() {
  static Utility::DateTimeTool::ClockSource clock;
  return clock;
}
Utility::NetTool::Resolver& HostResolver() {
  static Utility::NetTool::Resolver resolver;
  return resolver;
}

Utility::NetTool::Lookup SystemLookup(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  int rc = getaddrinfo(host.c_str(), nullptr, &hints, &result);
  // A failed lookup leaves no address list to free, so returning early leaks nothing.
  if (rc != 0) return {0, gai_strerror(rc)};
  Utility::NetTool::Lookup out;
  // Just the first address counts, in the order the system's resolver prefers; the family is
  // copied out before the list is freed.
  out.family = result ? result->ai_family : 0;
  freeaddrinfo(result);
  return out;
}
}  // namespace

void Utility::DateTimeTool::SetClocks(ClockSource wallMs, ClockSource monotonicTicks) {
  WallClock() = std::move(wallMs);
  MonotonicClock() = std::move(monotonicTicks);
}

std::int64_t Utility::DateTimeTool::TimeSpan() {
  if (auto& clock = WallClock()) return clock();
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

// Takes seconds, whereas TimeSpan gives milliseconds, so divide by 1000 before passing one to the
// other. The result is in the local time zone.
std::tm Utility::DateTimeTool::UnixTimestampToDateTime(std::int64_t timestamp) {
  std::time_t t = static_cast<std::time_t>(timestamp);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::int64_t Utility::DateTimeTool::NowTicks() {
  if (auto& clock = MonotonicClock()) return clock();
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  // One tick is 100 ns, so a second has 10000000 ticks; TimePassed divides by that, and 25000000
  // ticks become 2.5 seconds.
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

float Utility::DateTimeTool::TimePassed(std::int64_t startTime) {
  return static_cast<float>(static_cast<double>(NowTicks() - startTime) / 10000000.0);
}

bool Utility::NetTool::IsIPV4(std::string_view text) {
  if (text.empty() || text.size() > 15) return false;
  std::string copy(text);
  in_addr addr{};
  return inet_pton(AF_INET, copy.c_str(), &addr) == 1;
}

bool Utility::NetTool::IsIPV6(std::string_view) { return false; }

void Utility::NetTool::SetResolver(Resolver resolver) { HostResolver() = std::move(resolver); }

bool Utility::NetTool::CheckIsIPV6() {
  Lookup found = HostResolver() ? HostResolver()(TEST_WEBSITE) : SystemLookup(TEST_WEBSITE);
  // A failed lookup and a first address of another family both return false; the log entry tells
  // them apart.
  if (!found.error.empty()) {
    ZvDebug::Error(found.error);
    return false;
  }
  return found.family == AF_INET6;
}

}  // namespace ZvLib
