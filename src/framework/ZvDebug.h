// The system's leveled debug log over the host console. Callable from any thread.
#pragma once

#include <string>
#include <string_view>

#include "framework/ZvFormat.h"

namespace engine {
class Object;
}

namespace ZvLib {

class ZvDebug {
 public:
  enum class ZvLogLevel : int { Error = 1, Warn = 2, NetWork = 4, Info = 8, Debug = 16 };

  // The threshold. Set to Debug when first used; nothing in the system changes it
  // (tests may, to check the threshold rule).
  static ZvLogLevel logLevel;

  static void Log(int level, std::string_view msg, const engine::Object* context = nullptr);
  static void Log(ZvLogLevel level, std::string_view msg, const engine::Object* context = nullptr) {
    Log(static_cast<int>(level), msg, context);
  }

  static void Error(std::string_view msg, const engine::Object* context = nullptr) { Log(ZvLogLevel::Error, msg, context); }
  static void Warn(std::string_view msg, const engine::Object* context = nullptr) { Log(ZvLogLevel::Warn, msg, context); }
  static void NetWork(std::string_view msg, const engine::Object* context = nullptr) { Log(ZvLogLevel::NetWork, msg, context); }
  static void Info(std::string_view msg, const engine::Object* context = nullptr) { Log(ZvLogLevel::Info, msg, context); }
  static void Debug(std::string_view msg, const engine::Object* context = nullptr) { Log(ZvLogLevel::Debug, msg, context); }

  // Composite-format overloads: "{0}" ... filled from the arguments, logged without context.
  template <typename A, typename... Rest>
  static void ErrorF(std::string_view format, A&& a, Rest&&... rest) {
    Error(FormatText(format, std::forward<A>(a), std::forward<Rest>(rest)...));
  }
  template <typename A, typename... Rest>
  static void WarnF(std::string_view format, A&& a, Rest&&... rest) {
    Warn(FormatText(format, std::forward<A>(a), std::forward<Rest>(rest)...));
  }
  template <typename A, typename... Rest>
  static void NetWorkF(std::string_view format, A&& a, Rest&&... rest) {
    NetWork(FormatText(format, std::forward<A>(a), std::forward<Rest>(rest)...));
  }
  template <typename A, typename... Rest>
  static void InfoF(std::string_view format, A&& a, Rest&&... rest) {
    Info(FormatText(format, std::forward<A>(a), std::forward<Rest>(rest)...));
  }
  template <typename A, typename... Rest>
  static void DebugF(std::string_view format, A&& a, Rest&&... rest) {
    Debug(FormatText(format, std::forward<A>(a), std::forward<Rest>(rest)...));
  }
};

}  // namespace ZvLib
