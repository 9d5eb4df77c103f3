/*
 * Keeps nlohmann's parse exceptions from reaching the caller; empty and malformed text both give
 * nullopt, but only malformed text logs.
 */
#include "framework/JsonExtension.h"

#include "engine/core/Console.h"

std::optional<JsonExtension::JsonData> JsonExtension::ToJsonData(std::string_view text) {
  if (text.empty()) return std::nullopt;
  try {
    return JsonData::parse(text);
  } catch (const nlohmann::json::exception& e) {
    engine::Console::Error(std::string("ToJsonData error:") + e.what());
    return std::nullopt;
  }
}
