/*
 * Each function forwards straight to the settings tool and keeps no state; saving picks the tool's
 * overload by argument type.
 */
#include "config/LocalSettings.h"

#include <string>

#include "framework/Utility/SettingTool.h"

namespace ZvLib::LocalSettings {

int ReadInt(std::string_view key, int defaultValue) { return Utility::SettingTool::ReadInt(key, defaultValue); }
// The braces select the signed 32-bit overload and refuse to compile if the conversion could
// narrow.
bool SaveInt(std::string_view key, int value) { return Utility::SettingTool::Save(key, std::int32_t{value}); }
bool SaveUInt(std::string_view key, std::uint32_t value) { return Utility::SettingTool::Save(key, value); }
bool HasKey(std::string_view key) { return Utility::SettingTool::HasKey(key); }
void DeleteKey(std::string_view key) { Utility::SettingTool::DeleteKey(key); }

}  // namespace ZvLib::LocalSettings
