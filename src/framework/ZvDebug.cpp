#include "framework/ZvDebug.h"

#include "engine/core/Console.h"

namespace ZvLib {

ZvDebug::ZvLogLevel ZvDebug::logLevel = ZvDebug::ZvLogLevel::Debug;

void ZvDebug::Log(int level, std::string_view msg, const engine::Object* context) {
  std::string text(msg);
  // NetWork and Info lines are coloured and then written as Debug lines, so they pass
  // only when the threshold admits both their own level and Debug.
  while (level <= static_cast<int>(logLevel)) {
    switch (level) {
      case 1:
        engine::Console::Error(text, context);
        return;
      case 2:
        engine::Console::Warning(text, context);
        return;
      case 4:
        text = "<color=green>" + text + "</color>";
        level = 16;
        continue;
      case 8:
        text = "<color=cyan>" + text + "</color>";
        level = 16;
        continue;
      case 16:
        engine::Console::Info(text, context);
        return;
      default:
        return;
    }
  }
}

}  // namespace ZvLib
