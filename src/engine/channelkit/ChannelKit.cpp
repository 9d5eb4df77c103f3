/*
 * Keeps the listener registry and event dispatch that channel kits share, the slot holding the
 * current kit, and a desktop kit driven by a JSON file. A desktop login or payment reads the
 * file's values through Load, queues an event with RaiseNextFrame, and Dispatch hands it to the
 * listeners a frame later, after the call has returned. The mutex guards the instance slot alone;
 * listener lists and loaded data have no lock, so a kit is to be used from one thread.
 */
#include "engine/channelkit/ChannelKit.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/android/FrameDelay.h"
#include "engine/android/StandInFile.h"
#include "engine/core/Console.h"
#include "engine/core/Host.h"
#include "engine/device/Crypto.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/Paths.h"

namespace engine::channelkit {
namespace {

std::mutex g_mutex;
std::shared_ptr<IChannelKit> g_instance;

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char holding a UTF-8 byte can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string ChannelSdkEvent::Get(std::string_view key) const {
  auto it = data.find(key);
  return it == data.end() ? std::string() : it->second;
}

std::string PlatformData::getString(std::string_view key) const {
  auto it = data_.find(key);
  return it == data_.end() ? std::string() : it->second;
}

std::int32_t PlatformData::getInt(std::string_view key) const {
  std::string text = getString(key);
  std::int32_t value = 0;
  // The whole text must be digits with an optional minus: "18081" gives 18081, while "80,81" stops
  // at the comma and gives 0. Empty text, a leading space or plus sign, and values beyond 32 bits
  // give 0 too.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || p != text.data() + text.size()) return 0;
  return value;
}

bool PlatformData::getBool(std::string_view key, bool defaultValue) const {
  auto it = data_.find(key);
  if (it == data_.end()) return defaultValue;
  std::string v = Lower(it->second);
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  return defaultValue;
}

void IChannelKit::addListener(ChannelSdkEventType type, Listener listener) {
  // The callable sits behind a shared pointer so that Dispatch copies handles, not functions;
  // state kept inside a listener carries over from one event to the next.
  listeners_.push_back({type, std::make_shared<Listener>(std::move(listener))});
}

void IChannelKit::removeListeners(ChannelSdkEventType type) {
  std::erase_if(listeners_, [type](const Entry& e) { return e.type == type; });
}

std::size_t IChannelKit::listenerCount(ChannelSdkEventType type) const {
  std::size_t n = 0;
  for (const auto& e : listeners_) n += e.type == type ? 1 : 0;
  return n;
}

void IChannelKit::Dispatch(const ChannelSdkEvent& event) {
  // The set is fixed when the event starts; the shared handles keep each callable alive even
  // when a listener drops its kind's listeners while it runs.
  std::vector<std::shared_ptr<Listener>> snapshot;
  for (const auto& e : listeners_)
    if (e.type == event.type) snapshot.push_back(e.fn);
  // A listener added during this loop waits for the next event. An exception from one listener
  // leaves Dispatch and skips the rest.
  for (const auto& fn : snapshot) (*fn)(event);
}

std::shared_ptr<IChannelKit> ChannelKit::Instance() {
  std::lock_guard lock(g_mutex);
  // Creation happens under the lock, so two threads asking first cannot build two kits.
  if (!g_instance) g_instance = std::make_shared<DesktopChannelKit>();
  return g_instance;
}

void ChannelKit::SetInstance(std::shared_ptr<IChannelKit> kit) {
  std::lock_guard lock(g_mutex);
  // Listeners do not move to the new kit; they must be added again. The old kit may be destroyed
  // here with the lock held, so a kit's destructor must not call Instance or SetInstance.
  g_instance = std::move(kit);
}

DesktopChannelKit::DesktopChannelKit(std::string dataFile) : dataFile_(std::move(dataFile)) {}

const Data& DesktopChannelKit::Load() {
  if (loaded_) return data_;
  // Set before the read, so if loading throws, later calls return the empty map instead of trying
  // again.
  loaded_ = true;
  nlohmann::ordered_json doc = LoadStandInFile(dataFile_, "channelkit.json", "channel kit", [] {
    // Four bytes become eight hex digits after "kit-"; if no random bytes are to be had, the id is
    // "kit-player".
    CryptoResult r = Crypto::RandomBytes(4);
    return nlohmann::ordered_json{
        {"Source", "1002"},
        {"Channel", "cf_gravelbloom_official"},
        {"debug", "true"},
        {"app_name", DeviceInfo::ProductName()},
        {"isGameOrder", "false"},
        {"LoginType", "0"},
        {"isUseSDKAccount", "true"},
        {"firstSdkPayFrom", "79"},
        {"cp_id", ""},
        {"channel_id", "0"},
        {"C_GameServer", "127.0.0.1"},
        {"C_GameServerPorts", "18081"},
        {"C_UpdateServer", "127.0.0.1"},
        {"C_UpdateServerPorts", "8081"},
        {"C_PaymentLimit", "true"},
        {"user_id", "kit-" + (r ? Crypto::HexLower(r.bytes) : std::string("player"))},
        {"payResult", "1"}};
  });
  // Strings are stored without their JSON quotes and other values as JSON text, so a hand-edited 1
  // or true becomes "1" or "true" and still reads correctly through getInt and getBool.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    data_[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
  return data_;
}

void DesktopChannelKit::RaiseNextFrame(ChannelSdkEventType type, Data data) {
  // The kit can be replaced and freed before the frame comes. The weak pointer expires with it,
  // and is tested before the captured this is touched.
  std::weak_ptr<bool> alive = alive_;
  FrameDelay::After(1, [this, alive, type, data = std::move(data)] {
    if (alive.expired()) return;
    Dispatch(ChannelSdkEvent{type, data});
  });
}

void DesktopChannelKit::init() {
  Load();
  // Since the event comes a frame later, listeners added right after init returns still receive
  // it.
  RaiseNextFrame(ChannelSdkEventType::EVENT_INIT_FINISH, {});
}

void DesktopChannelKit::login(const Data&) {
  // The lookup is guarded because at() throws on a missing key; without "user_id" the login still
  // succeeds, with an empty id.
  RaiseNextFrame(ChannelSdkEventType::EVENT_LOGIN_SUCCESS,
                 {{"user_id", Load().count("user_id") ? Load().at("user_id") : ""}});
}

void DesktopChannelKit::logout() {
  RaiseNextFrame(ChannelSdkEventType::EVENT_LOGOUT, {{"isNeedLoginNow", "false"}});
}

void DesktopChannelKit::updateRoleData(const Data& data) {
  std::string line = "channel kit: role data";
  for (const auto& [k, v] : data) line += " " + k + "=" + MaskForLog(v);
  Console::Info(line);
}

void DesktopChannelKit::exitGame() { Application::Quit(); }

PlatformData DesktopChannelKit::platformData() { return PlatformData(Load()); }

void DesktopChannelKit::payItem(const Data&) {
  // Load returns the same map each time, which is what makes comparing this iterator with a later
  // Load().end() valid.
  auto it = Load().find("payResult");
  RaiseNextFrame(
      ChannelSdkEventType::EVENT_TUZI_RESULT,
      {{"pay_result", it == Load().end() ? std::string("1") : it->second}, {"pay_result_reason", "desktop"}});
}

void DesktopChannelKit::eventLoggerSend(const std::string& name, const std::string& key, const Data* data) {
  // Logs the number of members, not their values. Null data leaves the count out, while an empty
  // map shows "(0 members)".
  Console::Info("channel kit: event " + name + (key.empty() ? std::string() : " " + key) +
                (data ? " (" + std::to_string(data->size()) + " members)" : std::string()));
}

}  // namespace engine::channelkit
