// The UI sound the widgets play (a button's click). The start-up wiring sets its player (the sound
// manager's UI player); until then the widgets play nothing.
#pragma once

#include <functional>
#include <string>

namespace ZvLib {

class UiSound {
 public:
  using Player = std::function<void(const std::string& name, float volumeFactor)>;
  static void SetPlayer(Player player);
  // Plays a UI sound by name ("ui/button") at the given volume factor, when a player is set.
  static void playUI(const std::string& name, float volumeFactor);
};

}  // namespace ZvLib
