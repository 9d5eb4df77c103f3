/*
 * Sets up a whole client run inside the test process: a temporary folder, a development server,
 * and the process-wide services the client looks up (paths, settings, key store, reachability,
 * activity), pointed at objects this run owns. The order is construction, StartServer, Begin, then
 * steps. StepUntil and StepFor come down to Step, which runs one host frame, puts the recording
 * box back in front and paces virtual against real time. Because those services are shared by the
 * process, the destructor takes them back, and two runs must not overlap.
 */
#include "DevClientRun.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "app/hall/HallController.h"
#include "app/login/LoginAccount.h"
#include "app/startup/MainController.h"
#include "app/startup/StartupRun.h"
#include "config/ClientInfo.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/KeyStore.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/testing/TestHost.h"
#include "framework/EventSystem.h"
#include "framework/ServiceSource.h"
#include "framework/Utility/SettingTool.h"
#include "net/LoginEvents.h"
#include "net/NetworkReachability.h"
#include "platform/client/ClientAndroid.h"
#include "platform/client/ClientConfigFile.h"
#include "platform/eventlog/EventLog.h"
#include "resources/LoadSceneManager.h"

namespace fishtest {

namespace fs = std::filesystem;

namespace {

// Keeps a run against a loopback server independent of the machine's real network state.
class AlwaysReachable : public ZvLib::INetworkReachability {
 public:
  bool IsReachable() override { return true; }
};
AlwaysReachable g_reachable;

// create_directory returns false for a folder that already exists, so the loop draws another
// number; a real failure throws instead of looping. The folder returned is therefore new and
// belongs to this run alone.
fs::path NewRunDir() {
  std::random_device rd;
  for (;;) {
    fs::path dir =
        fs::temp_directory_path() / ("fishrun-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    if (fs::create_directory(dir)) return dir;
  }
}

}  // namespace

// ---- the recording box ----

bool RecordingMessageBox::Shown::HasButton(const std::string& text) const {
  for (const Button& b : buttons)
    if (b.text == text) return true;
  return false;
}

// Runs after each frame and does nothing while this box is the registered one. That check also
// keeps inner_ from pointing at this box, which would make the forwarded calls recurse without
// end.
void RecordingMessageBox::Install() {
  ZvLib::IMessageBox* current = ZvLib::ServiceSource<ZvLib::IMessageBox>::Peek();
  if (current == this) return;
  inner_ = current;
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Register(this);
}

void RecordingMessageBox::hide() {
  if (inner_) inner_->hide();
}

// Buttons are prepared before the box is shown, so they gather in pending_ until the next show
// call takes them. The action is copied here before it is moved on to the inner box.
void RecordingMessageBox::setButton(ButtonType type, const std::string& text, std::function<void()> action) {
  pending_.push_back({type, text, action});
  if (inner_) inner_->setButton(type, text, std::move(action));
}

void RecordingMessageBox::showNotify(const std::string& content, const std::string& title, bool showClose,
                                     bool canClickBack) {
  shown_.push_back({content, std::move(pending_)});
  pending_.clear();
  if (inner_) inner_->showNotify(content, title, showClose, canClickBack);
}

// Recorded with one Confirm button whose text is empty, so Press("") runs its action. Buttons
// prepared earlier are dropped, not attached to this message.
void RecordingMessageBox::showMessageNotify(const std::string& text, std::function<void()> action) {
  shown_.push_back({text, {{ButtonType::Confirm, "", action}}});
  pending_.clear();
  if (inner_) inner_->showMessageNotify(text, std::move(action));
}

void RecordingMessageBox::SetContextFit(bool on) {
  if (inner_) inner_->SetContextFit(on);
}

bool RecordingMessageBox::Showed(const std::string& content) const {
  for (const Shown& s : shown_)
    if (s.content == content) return true;
  return false;
}

// Looks only at the newest box, even if it has been hidden since. The action is copied out because
// it may show another box, and growing shown_ can move the button it came from.
bool RecordingMessageBox::Press(const std::string& text) {
  if (shown_.empty()) return false;
  for (const Button& b : shown_.back().buttons) {
    if (b.text != text) continue;
    // As the box's own button does: hidden first, since the action may show the box again.
    const std::function<void()> action = b.action;
    hide();
    if (action) action();
    return true;
  }
  return false;
}

// ---- the run ----

DevClientRun::DevClientRun(devserver::DevConfig config, DevServerRunner::Mode mode)
    : dir_(NewRunDir()), capture_(std::make_unique<engine::Console::Capture>()) {
  // Naming a data folder keeps DevServerRunner from making a temporary one, so the server's files
  // go away with dir_.
  config.dataDir = (dir_ / "server").string();
  server_ = std::make_unique<DevServerRunner>(std::move(config), mode);
  fs::create_directories(dir_ / "data");
  engine::Paths::SetPackageDir((dir_ / "package").string());
  engine::Paths::SetPersistentDir((dir_ / "data").string());
  prefs_ = std::make_unique<engine::Prefs>((dir_ / "data" / "prefs.sqlite3").string());
  ZvLib::Utility::SettingTool::SetStore(prefs_.get());
  keys_ = std::make_unique<engine::KeyStore>((dir_ / "data" / "key").string());
  ZvLib::LoginAccount::SetKeyStore(keys_.get());
  ZvLib::NetworkReachability::Set(&g_reachable);
  activity_ = std::make_shared<engine::android::FakeActivity>();
  engine::android::Activity::SetCurrent(activity_);
  // One process may run several flows: nothing of an earlier one may carry over.
  ZvLib::MainController::ResetForTests();
  ZvLib::MainController::SetClientStarter(nullptr);
  ClientAndroid::DiscardInstanceForTests();
  ZvLib::LogManager::Instance()->ResetForTests();
  host_ = std::make_unique<engine::testing::TestHost>();
  // Read before any Jump raises the cap, as the value Step puts back.
  usualMaxDelta_ = host_->host().timeState().maximumDeltaTime;
  // One counter for each of the four login events. The handler's closure holds only a weak
  // reference to them, so it does not keep the counters alive by itself, and the range check keeps
  // other ids out of the array.
  loginEvents_ = std::shared_ptr<int[]>(new int[4]{});
  static const char kKey = 0;
  for (auto e : {Event_Login::connectSucc, Event_Login::LoginSucc, Event_Login::LoginFailed,
                 Event_Login::LoginFinshed}) {
    ZvLib::EventSystem::Register(
        e, ZvLib::OnEventFunc::Make(
               this, &kKey,
               [counts = std::weak_ptr<int[]>(loginEvents_)](std::int32_t id, const std::any&) {
                 if (auto c = counts.lock(); c && id >= 0 && id < 4) ++c[id];
               },
               loginEvents_));
  }
}

int DevClientRun::LoginEvents(int event) const { return event >= 0 && event < 4 ? loginEvents_[event] : 0; }

DevClientRun::~DevClientRun() {
  // The host goes first, while the server, stores and activity it may use still exist. The
  // services are unset before prefs_ and keys_ are destroyed, so no pointer to a dead store stays
  // registered, and the folder is removed after both stores are closed.
  host_.reset();
  server_.reset();
  // box_ is a member of this run and must not stay registered beyond it; a box someone else
  // registered is left alone.
  if (ZvLib::ServiceSource<ZvLib::IMessageBox>::Peek() == &box_)
    ZvLib::ServiceSource<ZvLib::IMessageBox>::Set({});
  engine::android::Activity::SetCurrent(nullptr);
  ZvLib::NetworkReachability::Set(nullptr);
  ZvLib::LoginAccount::SetKeyStore(nullptr);
  ZvLib::Utility::SettingTool::SetStore(nullptr);
  prefs_.reset();
  keys_.reset();
  engine::Paths::SetPackageDir("");
  engine::Paths::SetPersistentDir("");
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

// The server starts first because the package's configuration holds the ports it got.
bool DevClientRun::StartServer() {
  if (!server_->Start() || !server_->MakePackage((dir_ / "package").string())) {
    error_ = server_->error();
    return false;
  }
  return true;
}

// A null text leaves no file, while an empty string leaves an empty file.
void DevClientRun::WriteConfigFile(const std::string* text) {
  const fs::path file = dir_ / "package" / "assets" / ClientConfigFile::kAssetName;
  std::error_code ec;
  fs::remove(file, ec);
  if (text) std::ofstream(file, std::ios::binary | std::ios::trunc) << *text;
}

// Members are replaced whole, not merged inside: {"GameServerPorts": ["1"]} leaves that one port
// and keeps GameServer as it was.
bool DevClientRun::WriteConfigWith(const std::string& jsonMembers) {
  nlohmann::json config = nlohmann::json::parse(server_->ClientConfigJson());
  config.update(nlohmann::json::parse(jsonMembers));
  const ClientConfigFile::Written written = ClientConfigFile::Encipher(config.dump());
  if (!written.ok) {
    error_ = written.error;
    return false;
  }
  WriteConfigFile(&written.text);
  return true;
}

std::string DevClientRun::deviceId() const { return ZvLib::ClientInfo::Instance()->deviceId(); }

// The device id and the activity's answers are in place before BeginClientRun, so the client can
// ask for them from the start. Pacing starts at the present virtual time, which leaves earlier
// setup out of the count.
bool DevClientRun::Begin(std::vector<std::string> presses, Device device) {
  engine::DeviceInfo::SetUniqueIdentifierForTests(device.uniqueId);
  nlohmann::json client = {{"Vercode", std::to_string(device.verCode)},
                           {"VerName", "1.78"},
                           {"Channel", "e2e"},
                           {"Source", "3"},
                           {"TypeFlag", device.channelKit ? "1" : "0"},
                           {"PayFrom", "1"},
                           {"LoginType", std::to_string(device.loginType)},
                           {"UseAccount", device.useSdkAccount ? "1" : "0"},
                           {"AppName", "fish e2e"}};
  nlohmann::json dev = {
      {"DeviceImei", ""},      {"DeviceImsi", ""},     {"DeviceHaveWlan0", "0"},      {"DeviceBrand", "e2e"},
      {"DeviceModel", "loop"}, {"DeviceNetType", "1"}, {"DeviceNetTypeName", "wifi"}, {"NetBuss", ""},
      {"DeviceMacAddr", ""},   {"DevicePhone", ""}};
  activity_->SetString("GetClientParam", client.dump());
  activity_->SetString("GetDeviceParam", dev.dump());
  pace_.Start(host_->clock().Now());
  return ZvLib::BeginClientRun(presses);
}

void DevClientRun::Step() {
  host_->Step();
  // The frame just run has used the cap raised by Jump; restoring it here limits the long frame to
  // one.
  if (pendingJump_) {
    host_->host().timeStateMutable().maximumDeltaTime = usualMaxDelta_;
    pendingJump_ = false;
  }
  box_.Install();
  // Jumped time is taken out, so a jump costs no real waiting: started at 10 s, now at 75 s with
  // 60 s jumped, the pace sees 5 s.
  pace_.Wait(host_->clock().Now() - pace_.virtualStart() - jumped_);
}

// The condition is tested before each step, so one that already holds costs no frame, and once
// more after the deadline, since the last step may have met it.
bool DevClientRun::StepUntil(const std::function<bool()>& done, std::chrono::seconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    Step();
  }
  return done();
}

// Returns false if the default real-time deadline passes before the virtual time is reached.
bool DevClientRun::StepFor(double virtualSeconds) {
  const double end = host_->clock().Now() + virtualSeconds;
  return StepUntil([&] { return host_->clock().Now() >= end; });
}

// Jumps before the same frame add up: 30 s and then 60 s raise the cap by 90 s, and that one frame
// covers both.
void DevClientRun::Jump(double seconds) {
  host_->AdvanceClock(seconds);
  jumped_ += seconds;
  // The next frame is one long frame: its game time is the whole pause, not the usual cap.
  host_->host().timeStateMutable().maximumDeltaTime += seconds;
  pendingJump_ = true;
}

// Checks that the manager exists before reaching for it, so asking before the client has one gives
// NONE.
ZvLib::SCENE DevClientRun::Scene() {
  if (!ZvLib::LoadSceneManager::IsCreatedInstance()) return ZvLib::SCENE::NONE;
  ZvLib::ISceneManager* scenes = ZvLib::LoadSceneManager::Instance();
  return scenes ? scenes->curScene() : ZvLib::SCENE::NONE;
}

// The hall's flag and the current scene must agree. While they differ, as they may during a scene
// change, both InHall and InGame are false.
bool DevClientRun::InHall() { return HallController::IsInHall() && Scene() == ZvLib::SCENE::HALL; }
bool DevClientRun::InGame() { return Scene() == ZvLib::SCENE::GAME && !HallController::IsInHall(); }

}  // namespace fishtest
