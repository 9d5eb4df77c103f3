// Small stateless helpers of the framework: MD5 text, readable byte sizes, clocks,
// enumeration lookups and address tests. The settings store is in SettingTool.h.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace ZvLib {

// One member of an enumeration as its table lists it: value, name and, where the
// enumeration carries one, a description.
template <typename E>
struct EnumMember {
  E value;
  const char* name;
  const char* description = nullptr;
};

// Specialised by an enumeration that EnumTool must know (ZV_ENUM_TABLE below), with a
// static `kMembers` array of EnumMember<E>.
template <typename E>
struct EnumTable;

template <typename E, typename = void>
struct HasEnumTable : std::false_type {};
template <typename E>
struct HasEnumTable<E, std::void_t<decltype(EnumTable<E>::kMembers)>> : std::true_type {};

class Utility {
 public:
  class SettingTool;

  // The MD5 digest of the text's bytes as 32 lower-case hex digits.
  static std::string GetMD5(std::string_view inputStr);

  // A byte count as readable text, the number written with `retainedDecimal` ("0.#" gives
  // "1.5KB", "512 B", "1MB").
  static std::string GetBytesReadable(std::int64_t i, std::string_view retainedDecimal);

  class DateTimeTool {
   public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    static std::int64_t TimeSpan();
    // 1970-01-01 00:00 UTC plus `timestamp` seconds, as the device's local date and time.
    static std::tm UnixTimestampToDateTime(std::int64_t timestamp);
    // The monotonic clock in ticks of 100 ns, the start value for TimePassed.
    static std::int64_t NowTicks();
    // Seconds since `startTime`, a value of NowTicks(). Measured on the monotonic clock so
    // that a change of the wall clock never distorts a duration.
    static float TimePassed(std::int64_t startTime);

    // The clocks read above: the wall clock in milliseconds since 1970 and the monotonic clock
    // in ticks of 100 ns. Null restores the system's (tests set fixed ones).
    using ClockSource = std::function<std::int64_t()>;
    static void SetClocks(ClockSource wallMs, ClockSource monotonicTicks);
  };

  class EnumTool {
   public:
    // The member's description when it has one, else its name; a value the table lacks
    // gives its number.
    template <typename E>
    requires std::is_enum_v<E>
    static std::string GetDescription(E value) {
      static_assert(HasEnumTable<E>::value, "EnumTool needs ZV_ENUM_TABLE for this enumeration");
      for (const auto& m : EnumTable<E>::kMembers) {
        if (m.value == value) return (m.description && *m.description) ? m.description : m.name;
      }
      return std::to_string(static_cast<long long>(value));
    }

    // The member whose integer is `value`, else `defaultValue`.
    template <typename T>
    requires std::is_enum_v<T>
    static T GetEnumValue(long long value, T defaultValue) {
      static_assert(HasEnumTable<T>::value, "EnumTool needs ZV_ENUM_TABLE for this enumeration");
      for (const auto& m : EnumTable<T>::kMembers) {
        if (static_cast<long long>(m.value) == value) return m.value;
      }
      return defaultValue;
    }

    // The member's name, or its number when the table lacks it.
    template <typename E>
    requires std::is_enum_v<E>
    static std::string GetName(E value) {
      static_assert(HasEnumTable<E>::value, "EnumTool needs ZV_ENUM_TABLE for this enumeration");
      for (const auto& m : EnumTable<E>::kMembers) {
        if (m.value == value) return m.name;
      }
      return std::to_string(static_cast<long long>(value));
    }
  };

  class NetTool {
   public:
    // The host CheckIsIPV6 resolves.
    static inline std::string TEST_WEBSITE = "www.example.com";

    // True for a text in IPv4 dotted form (four decimal parts, each 0 to 255).
    static bool IsIPV4(std::string_view text);
    // Always false: the server records rely on connecting over IPv4 addresses.
    static bool IsIPV6(std::string_view server);
    // Resolves TEST_WEBSITE; true when the first address is IPv6. A lookup failure logs an
    // error and gives false.
    static bool CheckIsIPV6();

    // What a host-name lookup gives: the address family of the first address (AF_INET,
    // AF_INET6), or an error text.
    struct Lookup {
      int family = 0;
      std::string error;
    };
    using Resolver = std::function<Lookup(const std::string& host)>;
    // The lookup CheckIsIPV6 uses; null restores the system resolver.
    static void SetResolver(Resolver resolver);
  };
};

}  // namespace ZvLib

// Declares the member table of an enumeration for EnumTool, at global scope (outside every
// namespace), after the enumeration:
//   ZV_ENUM_TABLE(ZvData::MailType, {ZvData::MailType::Unknow, "Unknow"}, {ZvData::MailType::Gift, "Gift",
//   "gift"});
#define ZV_ENUM_TABLE(E, ...)                                         \
  template <>                                                         \
  struct ZvLib::EnumTable<E> {                                        \
    static constexpr ZvLib::EnumMember<E> kMembers[] = {__VA_ARGS__}; \
  }
