/*
 * Prepares a client run in two steps: TakePressOption strips the press options from the arguments,
 * and BeginClientRun uses the collected names while bringing up the first scene. The names travel
 * through the caller, so the parsing must come first.
 */
#include "app/startup/StartupRun.h"

#include "app/startup/MainController.h"
#include "app/startup/PlatformWiring.h"
#include "app/startup/StartupServices.h"
#include "config/ClientInfo.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "framework/PoolManager.h"
#include "ui/ScaleView.h"
#include "ui/WidgetRegistration.h"

namespace ZvLib {

bool TakePressOption(std::vector<std::string>& args, std::vector<std::string>& names, std::string& error) {
  for (std::size_t i = 0; i < args.size();) {
    std::string value;
    if (args[i] == "--press") {
      if (i + 1 >= args.size()) {
        error = "--press needs button names";
        return false;
      }
      value = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    } else if (args[i].starts_with("--press=")) {
      // The prefix --press= is 8 characters long, so the value starts at index 8. The index i
      // stays put after an erase, because the next argument has moved into its place.
      value = args[i].substr(8);
      args.erase(args.begin() + static_cast<long>(i));
    } else {
      ++i;
      continue;
    }
    std::size_t start = 0;
    // Empty pieces are skipped: A,,B gives A and B. After a trailing comma start equals the size,
    // which substr still accepts and answers with an empty piece.
    for (std::size_t comma = value.find(','); start <= value.size(); comma = value.find(',', start)) {
      std::string name = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (!name.empty()) names.push_back(name);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (names.empty()) {
      error = "--press needs button names";
      return false;
    }
  }
  return true;
}

void RegisterAllComponents() {
  engine::RegisterUiComponents();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  RegisterPoolComponents();
  RegisterScreenComponents();
  RegisterWidgetComponents();
  RegisterAppComponents();
}

bool BeginClientRun(const std::vector<std::string>& presses) {
  // Component types must be registered before the load, since the scene's templates refer to them
  // by name.
  RegisterAllComponents();
  InstallPlatformWiring();
  if (!presses.empty()) AutoPress::Start(presses);
  return engine::SceneLoader::LoadSceneAsync("Scenes/Start", engine::LoadSceneMode::Single) != nullptr;
}

}  // namespace ZvLib
