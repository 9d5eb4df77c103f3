/*
 * Reads and writes keyed settings through the one store that Store() returns. The Save overloads
 * for wide integers, doubles and bools turn the value into text and pass it on to the text
 * overloads, and each write ends in Commit, which also saves the store. Both reader classes share
 * the ReadXxxWith helpers and differ in the warning function they hand over.
 */
#include "framework/Utility/SettingTool.h"

#include "engine/core/Console.h"
#include "engine/io/Prefs.h"
#include "framework/ZvDebug.h"
#include "framework/ZvFormat.h"

namespace ZvLib {
namespace {

// Borrowed, not owned: whoever sets a store must keep it alive until another one, or null,
// replaces it.
engine::Prefs* g_store = nullptr;

using Warn = void (*)(const std::string&);

void WarnDebug(const std::string& text) { ZvDebug::Warn(text); }
void WarnConsole(const std::string& text) { engine::Console::Warning(text); }

// The && stops at a refused write, so the store is saved only after a successful one, and true
// means that both steps worked.
bool Commit(bool written) { return written && Utility::SettingTool::Store().Save(); }

// The typed reads; `warn` writes the missing-key line.
std::int32_t ReadIntWith(std::string_view key, std::int32_t def, Warn warn) {
  if (key.empty()) return def;
  // The cast through uint32 keeps the low 32 bits, so 4294967295 saved as unsigned reads back as
  // -1.
  if (auto v = Utility::SettingTool::Store().GetInt(key)) return static_cast<std::int32_t>(static_cast<std::uint32_t>(*v));
  warn(FormatText("key {0} no existe!", key));
  return def;
}

float ReadFloatWith(std::string_view key, float def, Warn warn) {
  if (key.empty()) return def;
  if (auto v = Utility::SettingTool::Store().GetFloat(key)) return *v;
  warn(FormatText("key {0} no existe!", key));
  return def;
}

std::string ReadStringWith(std::string_view key, std::string_view def, Warn warn) {
  if (key.empty()) return std::string(def);
  if (auto v = Utility::SettingTool::Store().GetString(key)) return *v;
  warn(FormatText("key {0} no existe!", key));
  return std::string(def);
}

}  // namespace

void Utility::SettingTool::SetStore(engine::Prefs* store) { g_store = store; }

engine::Prefs& Utility::SettingTool::Store() { return g_store ? *g_store : engine::Prefs::Instance(); }

bool Utility::SettingTool::Save(std::string_view key, std::int32_t value) {
  if (key.empty()) return false;
  return Commit(Store().SetInt(key, value));
}

bool Utility::SettingTool::Save(std::string_view key, std::uint32_t value) {
  if (key.empty()) return false;
  return Commit(Store().SetInt(key, static_cast<std::int64_t>(value)));
}

bool Utility::SettingTool::Save(std::string_view key, float value) {
  if (key.empty()) return false;
  return Commit(Store().SetFloat(key, value));
}

// Both literals decay to const char*, which selects that overload; passing the bool itself on
// would call this function again without end.
bool Utility::SettingTool::Save(std::string_view key, bool value) { return Save(key, value ? "True" : "False"); }

// The entry is kept as text, so it has to be read back with ReadString and parsed; ReadInt would
// give its default.
bool Utility::SettingTool::Save(std::string_view key, std::int64_t value) { return Save(key, std::to_string(value)); }

bool Utility::SettingTool::Save(std::string_view key, std::uint64_t value) { return Save(key, std::to_string(value)); }

bool Utility::SettingTool::Save(std::string_view key, double value) { return Save(key, FormatArg(value).ToString()); }

bool Utility::SettingTool::Save(std::string_view key, std::string_view value) {
  if (key.empty()) return false;
  return Commit(Store().SetString(key, value));
}

std::int32_t Utility::SettingTool::ReadInt(std::string_view key, std::int32_t defaultValue) {
  return ReadIntWith(key, defaultValue, WarnDebug);
}

float Utility::SettingTool::ReadFloat(std::string_view key, float defaultValue) {
  return ReadFloatWith(key, defaultValue, WarnDebug);
}

std::string Utility::SettingTool::ReadString(std::string_view key, std::string_view defaultValue) {
  return ReadStringWith(key, defaultValue, WarnDebug);
}

bool Utility::SettingTool::DeleteKey(std::string_view key) {
  if (key.empty()) return false;
  // The result is taken before the save and tells whether the key was deleted, not whether the
  // save succeeded.
  bool deleted = Store().DeleteKey(key);
  Store().Save();
  return deleted;
}

bool Utility::SettingTool::HasKey(std::string_view key) { return !key.empty() && Store().HasKey(key); }

void Utility::SettingTool::Clear() {
  Store().DeleteAll();
  Store().Save();
}

}  // namespace ZvLib

// This is the global class, not the one nested in Utility. The helpers sit in an unnamed namespace
// inside ZvLib, so the ZvLib:: prefix reaches them from here, but from no other source file.
std::int32_t SettingTool::readInt(std::string_view key, std::int32_t defaultValue) {
  return ZvLib::ReadIntWith(key, defaultValue, ZvLib::WarnConsole);
}

float SettingTool::readFloat(std::string_view key, float defaultValue) {
  return ZvLib::ReadFloatWith(key, defaultValue, ZvLib::WarnConsole);
}

std::string SettingTool::readString(std::string_view key, std::string_view defaultValue) {
  return ZvLib::ReadStringWith(key, defaultValue, ZvLib::WarnConsole);
}
