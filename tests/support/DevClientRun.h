// The client's own libraries run from the start scene against the development server on
// loopback, as fishclient runs them, for end-to-end tests in one process: a package folder with
// the enciphered configuration for the server's ports, a scripted activity, settings and key
// stores of their own, and a headless host on a virtual clock.
//
// Each frame advances the virtual clock by one frame time and then gives the network threads a
// short real pause. Virtual time is paced to stay within a fixed multiple of real time, so a
// slow machine never makes a time-out fire that the server would have beaten; a test that wants
// a time-out to fire jumps the clock on purpose. Every wait has a real-time deadline.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevServer.h"
#include "Pace.h"
#include "data/MessageBox.h"
#include "engine/android/FakeActivity.h"
#include "engine/core/Console.h"
#include "framework/SceneId.h"

namespace engine {
class Prefs;
class KeyStore;
namespace testing {
class TestHost;
}
}  // namespace engine

namespace fishtest {

// Stands between the client and its message box: forwards every call and keeps what was shown
// with the buttons prepared for it, so that a test can read a box and press its buttons.
class RecordingMessageBox : public ZvLib::IMessageBox {
 public:
  struct Button {
    ButtonType type = ButtonType::OK;
    std::string text;
    std::function<void()> action;
  };
  struct Shown {
    std::string content;
    std::vector<Button> buttons;
    bool HasButton(const std::string& text) const;
  };

  void hide() override;
  void setButton(ButtonType type, const std::string& text, std::function<void()> action) override;
  void showNotify(const std::string& content, const std::string& title, bool showClose,
                  bool canClickBack) override;
  void showMessageNotify(const std::string& text, std::function<void()> action) override;
  void SetContextFit(bool on) override;

  // Puts this box in place in front of whatever box is registered (again after a restart).
  void Install();
  const std::vector<Shown>& shown() const { return shown_; }
  bool Showed(const std::string& content) const;
  // Runs the action of the last shown box's button with this text; false when there is none.
  bool Press(const std::string& text);

 private:
  ZvLib::IMessageBox* inner_ = nullptr;
  std::vector<Button> pending_;
  std::vector<Shown> shown_;
};

// The activity's client parameters (login type and so on) and the device's unique id.
struct RunDevice {
  int loginType = 0;
  bool useSdkAccount = false;  // "UseAccount"
  bool channelKit = false;     // "TypeFlag": the channel kit's road
  std::string uniqueId = "e2e0device0unique";
  int verCode = 178;
};

class DevClientRun {
 public:
  using Device = RunDevice;
  static constexpr std::chrono::seconds kDeadline = Pace::kHangDeadline;
  static constexpr double kPace = Pace::kPace;

  explicit DevClientRun(devserver::DevConfig config = {},
                        DevServerRunner::Mode mode = DevServerRunner::Mode::InProcess);
  ~DevClientRun();
  DevClientRun(const DevClientRun&) = delete;
  DevClientRun& operator=(const DevClientRun&) = delete;

  // Starts the server and writes the package; false with the reason in error().
  bool StartServer();
  // Replaces the package's configuration file with these bytes (none at all when `text` is null).
  void WriteConfigFile(const std::string* text);
  // Writes the configuration for the server with members changed (JSON object text merged in).
  bool WriteConfigWith(const std::string& jsonMembers);
  // The start scene with the presses; the activity answers from `device`.
  bool Begin(std::vector<std::string> presses = {"EnterGame"}, Device device = {});

  void Step();
  // Steps until the condition holds; false at the real-time deadline.
  bool StepUntil(const std::function<bool()>& done, std::chrono::seconds deadline = kDeadline);
  // Steps for this much virtual time (paced as every frame is).
  bool StepFor(double virtualSeconds);
  // Moves the virtual clock on between two frames: the next frame is one long frame whose game
  // time is the whole pause (as a frame stalled by a slow load).
  void Jump(double seconds);

  // How often the client raised this login event (connectSucc 0 ... LoginFinshed 3) so far.
  int LoginEvents(int event) const;

  static ZvLib::SCENE Scene();
  static bool InHall();
  static bool InGame();

  DevServerRunner& server() { return *server_; }
  engine::android::FakeActivity& activity() { return *activity_; }
  RecordingMessageBox& box() { return box_; }
  engine::testing::TestHost& host() { return *host_; }
  const engine::Console::Capture& log() const { return *capture_; }
  const std::filesystem::path& dir() const { return dir_; }
  const std::string& error() const { return error_; }
  std::string deviceId() const;

 private:
  std::filesystem::path dir_;
  std::string error_;
  std::unique_ptr<engine::Console::Capture> capture_;
  std::unique_ptr<DevServerRunner> server_;
  std::unique_ptr<engine::Prefs> prefs_;
  std::unique_ptr<engine::KeyStore> keys_;
  std::shared_ptr<engine::android::FakeActivity> activity_;
  RecordingMessageBox box_;
  std::shared_ptr<int[]> loginEvents_;
  Pace pace_;
  double jumped_ = 0;
  bool pendingJump_ = false;
  double usualMaxDelta_ = 0;  // the host's cap of a frame's game time, restored after a long frame
  std::unique_ptr<engine::testing::TestHost> host_;
};

}  // namespace fishtest
