/*
 * Holds the activity manager source and the UI sound player in function-local statics, so callers
 * get null or silence until a setter has filled them.
 */
#include "ui/IActivityGameManager.h"
#include "ui/UiSound.h"

namespace ZvLib {

namespace {
// Built on first use, so a setter that runs during static initialisation finds a finished object.
std::function<IActivityGameManager*()>& ActivitySource() {
  static std::function<IActivityGameManager*()> source;
  return source;
}
UiSound::Player& SoundPlayer() {
  static UiSound::Player player;
  return player;
}
}  // namespace

void IActivityGameManager::SetSource(std::function<IActivityGameManager*()> source) {
  ActivitySource() = std::move(source);
}

IActivityGameManager* IActivityGameManager::Get() {
  auto& source = ActivitySource();
  return source ? source() : nullptr;
}

void UiSound::SetPlayer(Player player) { SoundPlayer() = std::move(player); }

void UiSound::playUI(const std::string& name, float volumeFactor) {
  if (auto& player = SoundPlayer()) player(name, volumeFactor);
}

}  // namespace ZvLib
