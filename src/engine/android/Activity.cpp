/*
 * Answers the app's named Android calls on a desktop machine by comparing the method name with a
 * fixed set and throwing for a name outside it. Calls that expect a later reply queue a message to
 * the receiver and method named in their first two arguments. Parameters are read from the
 * settings file on first need and then kept; mutex_ guards that loading, the clipboard and the
 * opener, while g_mutex guards the current activity. Browser and web-view calls pass through one
 * address check before anything is opened.
 */
#include "engine/android/Activity.h"

#include "engine/android/StandInFile.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/device/Crypto.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/Paths.h"

extern char** environ;

namespace engine::android {
namespace {

// Guards g_current, which stays null until the first Current() call builds the desktop activity.
std::mutex g_mutex;
std::shared_ptr<IActivity> g_current;

// Being noreturn lets functions with a return value end in this call without a return statement.
[[noreturn]] void Unknown(std::string_view method) {
  throw std::runtime_error("activity: no method " + std::string(method));
}

// The language of the user's locale as the device reports it ("zh", "en", "in" for Indonesian):
// LC_ALL, then LC_MESSAGES, then LANG; "" for the C locale or none.
std::string LocaleLanguage() {
  const char* value = nullptr;
  // A variable set to empty text counts as unset, so an empty LC_ALL falls through to LC_MESSAGES.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) {
      value = v;
      break;
    }
  if (!value) return {};
  std::string code(value);
  // Cuts off territory, encoding and modifier: "zh_CN.UTF-8" gives "zh", and "C.UTF-8" gives "C",
  // which is lowered and caught below. Without a separator the whole text stays.
  code = code.substr(0, code.find_first_of("_.@"));
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (code == "c" || code == "posix") return {};
  if (code == "id") return "in";  // the device's own code for Indonesian
  return code;
}

// Gives empty text for a missing argument, so callers need no size check. The empty text is static
// because a reference to it is returned.
const std::string& Arg(const std::vector<std::string>& args, std::size_t i) {
  static const std::string empty;
  return i < args.size() ? args[i] : empty;
}

nlohmann::ordered_json DefaultParams() {
  // Four random bytes give eight hex digits after "desktop-"; if the random source fails, the
  // account is "desktop-player".
  CryptoResult r = Crypto::RandomBytes(4);
  std::string account = "desktop-" + (r ? Crypto::HexLower(r.bytes) : std::string("player"));
  nlohmann::ordered_json doc;
  doc["client"] = {{"Vercode", "100006500"}, {"VerName", "0.9.4"}, {"Channel", "cf_gravelbloom_official"},
                   {"Source", "1002"},       {"TypeFlag", "0"},    {"PayFrom", "79"},
                   {"LoginType", "0"},       {"UseAccount", "0"},  {"AppName", DeviceInfo::ProductName()}};
  doc["device"] = {{"DeviceId", DeviceInfo::UniqueIdentifier()},
                   {"DeviceImei", ""},
                   {"DeviceImsi", ""},
                   {"DeviceHaveWlan0", "1"},
                   {"DeviceBrand", "desktop"},
                   {"DeviceModel", DeviceInfo::OperatingSystem()},
                   {"DeviceMemory", std::to_string(DeviceInfo::SystemMemorySizeMb())},
                   {"DeviceNetType", "1"},
                   {"DeviceNetTypeName", "WIFI"},
                   {"NetBuss", ""},
                   {"DeviceMacAddr", ""},
                   {"DevicePhone", ""}};
  doc["platformAccount"] = account;
  doc["payResult"] = "-1";
  return doc;
}

// A member that is not a string comes back as its JSON text, so a payResult written as the number
// -1 still reads "-1".
std::string MemberText(const nlohmann::ordered_json& doc, const char* key, const char* fallback) {
  auto it = doc.find(key);
  if (it == doc.end()) return fallback;
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

// Hands an address to the desktop's opener without a shell: the address is one argument and
// nothing in it is interpreted.
void SpawnXdgOpen(const std::string& url) {
  std::vector<std::string> argv = {"xdg-open", url};
  // These pointers refer to the strings in argv, which must stay alive and unchanged until the
  // spawn call returns. The closing null marks the end of the list for posix_spawnp.
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, raw.data(), environ);
  if (rc != 0) {
    Console::Warning("activity: xdg-open could not be started");
    return;
  }
  // Collects the child's exit status so it does not remain a zombie, on a detached thread so the
  // caller need not wait for the opener to finish.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace

bool IActivity::CallStaticBool(std::string_view method, const std::vector<std::string>&) { Unknown(method); }
void IActivity::CallInstance(std::string_view, std::string_view method, const std::vector<std::string>&) {
  Unknown(method);
}

DesktopActivity::DesktopActivity(std::string paramFile) : paramFile_(std::move(paramFile)) {}

void DesktopActivity::SetOpener(Opener opener) {
  std::lock_guard lock(mutex_);
  opener_ = std::move(opener);
}

bool DesktopActivity::IsWebUrl(std::string_view url) {
  auto starts = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return (starts("http://") && url.size() > 7) || (starts("https://") && url.size() > 8);
}

// The returned reference is used after the lock is released. That works because params_ is written
// only during the first load, so keep it unchanged afterwards.
const DesktopActivity::Params& DesktopActivity::LoadParams() {
  std::lock_guard lock(mutex_);
  if (loaded_) return params_;
  loaded_ = true;
  nlohmann::ordered_json doc = LoadStandInFile(paramFile_, "activity.json", "activity", DefaultParams);
  // A missing member or one of another type becomes "{}", so callers still receive the text of a
  // JSON object.
  auto object = [&](const char* key) {
    auto it = doc.find(key);
    return it != doc.end() && it->is_object() ? it->dump() : std::string("{}");
  };
  params_.client = object("client");
  params_.device = object("device");
  params_.platformAccount = MemberText(doc, "platformAccount", "");
  params_.payResult = MemberText(doc, "payResult", "-1");
  return params_;
}

void DesktopActivity::Open(const std::string& url) {
  if (!IsWebUrl(url)) {
    Console::Warning("activity: only http and https addresses are opened");
    return;
  }
  // Copied under the lock but called after its release, so an opener that calls back into this
  // activity does not deadlock on mutex_.
  Opener opener;
  {
    std::lock_guard lock(mutex_);
    opener = opener_;
  }
  if (opener)
    opener(url);
  else
    SpawnXdgOpen(url);
}

void DesktopActivity::CallStatic(std::string_view method, const std::vector<std::string>& args) {
  if (method == "CopyTextToClipboard") {
    std::lock_guard lock(mutex_);
    clipboard_ = args.empty() ? std::string() : args.front();
    return;
  }
  if (method == "InitSdk") {
    Console::Info("activity: InitSdk");
    return;
  }
  if (method == "Login") {
    // The platform account answers on the next frame, never inside the call.
    SendMessage(Arg(args, 0), Arg(args, 1), LoadParams().platformAccount);
    return;
  }
  if (method == "ChangeUser") {
    SendMessage(Arg(args, 0), Arg(args, 1), "");
    return;
  }
  if (method == "Pay") {
    SendMessage(Arg(args, 0), Arg(args, 1), LoadParams().payResult);
    return;
  }
  if (method == "Exit") {
    Application::Quit();
    return;
  }
  if (method == "UploadUserInfo") {
    // The role record names the player: only its member names and masked values are shown.
    nlohmann::ordered_json role = nlohmann::ordered_json::parse(Arg(args, 0), nullptr, false);
    std::string line = "activity: UploadUserInfo";
    if (role.is_object())
      for (auto it = role.begin(); it != role.end(); ++it)
        line += " " + it.key() + "=" + MaskForLog(it->is_string() ? it->get<std::string>() : it->dump());
    Console::Info(line);
    return;
  }
  if (method == "AutoUpdate") {
    Console::Info("activity: AutoUpdate " + MaskForLog(Arg(args, 0)));
    return;
  }
  if (method == "openBrowser" || method == "openNormalWebView" || method == "openWebView") {
    Open(Arg(args, 0));
    return;
  }
  if (method == "openH5WebView") {
    // The address is the PayUrl member of the third argument. Malformed JSON or a missing member
    // gives an empty address, which Open refuses with a warning.
    nlohmann::ordered_json data = nlohmann::ordered_json::parse(Arg(args, 2), nullptr, false);
    Open(data.is_object() ? MemberText(data, "PayUrl", "") : std::string());
    return;
  }
  Unknown(method);
}

std::string DesktopActivity::CallStaticString(std::string_view method, const std::vector<std::string>&) {
  if (method == "GetClipboardContent") {
    std::lock_guard lock(mutex_);
    return clipboard_;
  }
  if (method == "getLanguage") return LocaleLanguage();
  if (method == "GetClientParam") return LoadParams().client;
  if (method == "GetDeviceParam") return LoadParams().device;
  Unknown(method);
}

void DesktopActivity::CallInstance(std::string_view className, std::string_view method,
                                   const std::vector<std::string>& args) {
  // The desktop has no log bridge of its own: its events go to the console.
  if (className == kLogBridgeClass && method == "WriteEvent") {
    Console::Info("activity: WriteEvent " + Arg(args, 0));
    return;
  }
  Unknown(method);
}

bool DesktopActivity::CallStaticBool(std::string_view method, const std::vector<std::string>&) {
  if (method == "HaveLogin" || method == "HaveExit") return false;
  Unknown(method);
}

std::shared_ptr<IActivity> Activity::Current() {
  std::lock_guard lock(g_mutex);
  if (!g_current) g_current = std::make_shared<DesktopActivity>();
  return g_current;
}

// After a null, the next Current() builds a fresh DesktopActivity with an empty clipboard and
// parameters not yet loaded. Callers still holding the earlier pointer keep the old activity
// alive.
void Activity::SetCurrent(std::shared_ptr<IActivity> activity) {
  std::lock_guard lock(g_mutex);
  g_current = std::move(activity);
}

}  // namespace engine::android
