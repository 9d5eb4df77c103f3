// The few settings-store calls of the data and configuration layer, in one place: the saved
// language choice and the cached feature switches. Everything goes through the framework's
// settings tool; a missing key logs the store's warning and gives the default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ZvLib::LocalSettings {

int ReadInt(std::string_view key, int defaultValue);
// False when the value cannot be stored (an empty key, or a store failure).
bool SaveInt(std::string_view key, int value);
// An unsigned value is stored whole; reading it back as an integer gives its low 32 bits.
bool SaveUInt(std::string_view key, std::uint32_t value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);

}  // namespace ZvLib::LocalSettings
