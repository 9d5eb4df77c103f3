/*
 * Reads facts about the machine from /proc and uname, and keeps one device id per persistent
 * folder. The id is looked up in the test override, then in memory, then in its file, and is made
 * and written only if all three are empty; one mutex guards that whole path.
 */
#include "engine/device/DeviceInfo.h"

#include <sys/utsname.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/device/Crypto.h"
#include "engine/io/Paths.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::string g_id;
std::string g_testId;

// Anything but 32 lower-case hex digits, including a missing or damaged file, counts as no id, and
// UniqueIdentifier then makes a new one.
bool IsHexId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string ReadKeptId(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string id;
  in >> id;
  return IsHexId(id) ? id : std::string();
}

}  // namespace

std::string DeviceInfo::UniqueIdentifier() {
  std::lock_guard lock(g_mutex);
  if (!g_testId.empty()) return g_testId;
  if (!g_id.empty()) return g_id;
  std::filesystem::path file = std::filesystem::path(Paths::PersistentDir()) / "device-id";
  g_id = ReadKeptId(file);
  if (!g_id.empty()) return g_id;
  CryptoResult random = Crypto::RandomBytes(16);
  // Both sources give 16 bytes and so 32 digits. Without random bytes the digest of the file's
  // path is used, which is the same on each run.
  g_id = Crypto::HexLower(random ? random.bytes : Crypto::Md5(file.string()));
  // Written beside and renamed, so that a crash never leaves half an id that would change it.
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    // The inner scope closes the stream, and so flushes it, before the rename.
    std::ofstream out(temp, std::ios::trunc);
    out << g_id << "\n";
  }
  // With an error code the rename doesn't throw; if it fails, g_id still holds the id for this
  // run.
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  return g_id;
}

void DeviceInfo::SetUniqueIdentifierForTests(std::string id) {
  std::lock_guard lock(g_mutex);
  g_testId = std::move(id);
}

std::int64_t DeviceInfo::SystemMemorySizeMb() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::int64_t kb = 0;
  std::string unit;
  while (in >> key >> kb >> unit) {
    // The kernel gives kB: 16384000 becomes 16000.
    if (key == "MemTotal:") return kb / 1024;
  }
  return 0;
}

std::string DeviceInfo::ProcessorType() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    // "model name : X" gives "X"; the first processor listed decides.
    if (line.rfind("model name", 0) != 0) continue;
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::size_t b = line.find_first_not_of(" \t", colon + 1);
    return b == std::string::npos ? std::string() : line.substr(b);
  }
  return {};
}

std::string DeviceInfo::OperatingSystem() {
  struct utsname u {};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

std::string DeviceInfo::ProductName() { return "fishclient"; }

std::string MaskForLog(std::string_view value) {
  if (value.empty()) return {};
  // Whole UTF-8 characters only, so that a masked line stays valid text.
  std::size_t end = 0;
  // Each turn takes one lead byte and then its continuation bytes (10xxxxxx). "Änna" keeps 2 + 1 =
  // 3 bytes: "Än***".
  for (int kept = 0; kept < 2 && end < value.size(); ++kept) {
    ++end;
    while (end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(value.substr(0, end)) + "***";
}

}  // namespace engine
