// The start-up wiring: one parameterless step per feature and kind of registration (windows,
// managers, error texts, receive handlers, requests sent after login, answers awaited before
// login counts as finished). MainControllerInit::afterInit runs every step of kSteps, in the
// table's order, on one ModuleDefine, once the platform side is initialised.
//
// A feature joins the start-up by adding a member and a row of kSteps; the row's place
// decides when it runs. A feature of a library that cannot be named here (the game scene,
// the hall windows) adds its work after a step with AddFeatureStep instead.
//
// Running the wiring again (after a language restart) registers the same things again and
// leaves one of each: a window or handler registered under an existing name replaces the
// earlier one, and an awaited answer is registered once.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ZvLib {

class IPacketManager;
class ILoginPacketManager;

class ModuleDefine {
 public:
  void Account_InitRegisterWindow();
  void Account_InitRegisterPacket();
  void Account_InitRegisterErrorcode() {}
  void Account_AddSendPacketAfterLogin();
  void Account_AddRecvPacketBeforeLoginFinished();
  void Agreement_InitRegisterWindow();
  void Bank_InitRegisterWindow();
  void Bank_InitRegisterPacket();
  void Help_InitRegisterWindow();
  void Mail_InitRegisterWindow();
  void Mail_InitRegisterPacket();
  void Mail_AddSendPacketAfterLogin();
  void Mall_InitRegisterWindow();
  void InitStartWindow() {}
  void InitManagerAfterStartFrame();
  void InitDataAfterStartFrame() {}
  void InitRegisterWindow() {}
  void InitRegisterPacket();
  void InitRegisterErrorcode();
  void AddSendPacketAfterLogin();
  void AddRecvPacketBeforeLoginFinished() {}
  void NewBroadcast_InitRegisterPacket();
  void Notice_InitDataAfterStartFrame() {}
  void Notice_InitRegisterWindow();
  void Notice_InitRegisterPacket();
  void Rank_InitRegisterWindow();
  void Rank_InitRegisterPacket();
  void Rank_AddSendPacketAfterLogin() {}
  void Report_InitDataAfterStartFrame() {}
  void Report_InitRegisterWindow();
  void Report_InitRegisterPacket();
  void Report_AddSendPacketAfterLogin() {}
  void Setting_InitRegisterWindow();
  void GameScene_InitRegisterWindow() {}
  void GameScene_InitRegisterPacket();

  struct Step {
    std::string_view name;
    void (ModuleDefine::*run)();
  };
  static const std::array<Step, 35> kSteps;

  // Work of a higher feature that runs right after the named step, in the order added. Adding
  // the same key again replaces the earlier work (so a re-run start-up keeps one of each).
  static void AddFeatureStep(std::string_view afterStep, std::string_view key, std::function<void()> work);
  static void RemoveFeatureStep(std::string_view key);
  // Runs the features added after a step (the runner calls it after each step).
  static void RunFeatures(std::string_view afterStep);
  // The keys of the features added after a step, in their order.
  static std::vector<std::string> FeatureKeys(std::string_view afterStep);

 private:
  IPacketManager& packetMgr();
  ILoginPacketManager& loginPacketMgr();
  IPacketManager* packets_ = nullptr;
  ILoginPacketManager* loginPackets_ = nullptr;
};

}  // namespace ZvLib
