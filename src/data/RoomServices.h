// What the room model and the room and hall handlers need of the UI toolkit, the payment side
// and the hall's room-entry manager, which all live in libraries above this one. Each
// implementer registers itself with ZvLib::ServiceSource<Interface>::Set at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/ServiceSource.h"

namespace FishStructs {
class IntoGameRespone;
class SceneRespone;
}  // namespace FishStructs

namespace ZvLib {

// The global message box (the toolkit's MessageNotify).
class IMessageBox {
 public:
  enum class ButtonType : std::int32_t { OK = 0, Cancel = 1, Confirm = 2 };

  virtual ~IMessageBox() = default;
  // Prepares one button for the next show; an empty text leaves it hidden. `action` may be empty.
  virtual void setButton(ButtonType type, const std::string& text, std::function<void()> action) = 0;
  // Hides the busy overlay and shows the box with the buttons prepared since its last show.
  virtual void showNotify(const std::string& content, const std::string& title, bool showClose,
                          bool canClickBack) = 0;
  // Shows the text with one Confirm button labelled with the OK text, running `action` on it.
  virtual void showMessageNotify(const std::string& text, std::function<void()> action) = 0;
  // Best-fit sizing of the content.
  virtual void SetContextFit(bool on) = 0;
  // Closes the box when it shows.
  virtual void hide() {}
};

// The global busy overlay (the toolkit's WaitWindow).
class IBusyOverlay {
 public:
  virtual ~IBusyOverlay() = default;
  // 0 seconds or less: no time-out; else it hides itself after that time and calls `action`.
  virtual void show(float seconds, bool showTime, std::function<void()> action) = 0;
  virtual void hide() = 0;
};

// The way into the coin shop (the payment manager's GoCharge: opens the shop window, closing the
// current one).
class IShopEntry {
 public:
  virtual ~IShopEntry() = default;
  virtual bool GoCharge() = 0;
};

}  // namespace ZvLib

// The hall's room-entry manager (a component manager of the hall). ServiceSource's `existing`
// source must not create it: the room model asks whether it exists.
class IJoinGameManager {
 public:
  virtual ~IJoinGameManager() = default;
  // Whether the pending room entry was asked while a game scene was loaded; the room-entry and
  // scene answers are then held for the loading scene.
  virtual bool isInGameToJoin() const = 0;
  virtual void isInGameToJoin(bool value) = 0;
  virtual void joinGame(std::uint32_t roomId) = 0;
  virtual void fastJoinGame() = 0;
  // Holds a decoded room-entry answer until the loading scene is up.
  virtual void onRecvRoomInfo(const FishStructs::IntoGameRespone& msg) = 0;
  // Holds a decoded scene answer with the scene clock's reading when it arrived (ticks of
  // 100 ns, ZvData::SceneInfo::NowTicks), which becomes the timeline's receive time when the
  // scene is built later (ZvPacket::RecvSceneInfo::makeScene(msg, recvTime)), so that the wait
  // on the loading scene does not put the new scene behind the server.
  virtual void onRecvSceneInfo(const FishStructs::SceneRespone& msg, std::int64_t recvTime) = 0;
  virtual bool OnEnterGameRoom() = 0;
};
