// What the start-up puts in place for the lower libraries: the message box they show through
// (over the toolkit's MessageNotify), the forwarding of their server requests (language texts,
// the feature switches), the toolkit services of the room and hall code, the account record,
// the login manager; and the component types of the start-up, login and hall scenes.
#pragma once

#include <string>
#include <vector>

#include "framework/ZvBehaviour.h"

namespace ZvLib {

// Idempotent; the main controller calls it when it starts.
void InstallStartupServices();
// Registers the scene components ("MainController", "LogoController", ...) for templates.
void RegisterAppComponents();

// Presses each named button once, in order, as soon as it is active and can be pressed (for
// unattended runs); an entry "+N" waits N seconds of game time before the next press. Lives on
// its own object kept across scene loads.
class AutoPress : public ZvBehaviour {
 public:
  static constexpr const char* kName = "AutoPress";
  static AutoPress* Start(std::vector<std::string> names);
  const std::vector<std::string>& pending() const { return names_; }

 protected:
  void Update() override;

 private:
  std::vector<std::string> names_;
  float pauseEnd_ = -1;
};

}  // namespace ZvLib
