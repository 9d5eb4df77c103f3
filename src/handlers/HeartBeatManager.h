// The heartbeat of a game room: once a second the client tells the game server it is alive
// and watches the echoes. When echoes stop it warns and stops the game's input, when they come
// back it resumes, and when they stay away long enough it leaves the room, drops the
// connection and offers the relogin. Application pause and resume are passed on to the server.
//
// Ages are measured on the host's monotonic clock: the wall-clock time the server echoes is
// only matched against the heartbeats this client sent, so a clock change or a bogus echo
// can neither trip nor disable the watch. Active only between entering and leaving a game.
// Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <utility>

#include "framework/ComponentManagerBase.h"

namespace ZvLib {

enum class HeartBeatStatus : std::int32_t { Pause = 0, Nomarl = 1, Warn = 2, Error = 3 };

class IHeartBeatManager : public IManager {
 public:
  virtual void resume() = 0;
  virtual void pause() = 0;
  virtual HeartBeatStatus status() const = 0;
};

class HeartBeatManager : public ComponentManagerBase<HeartBeatManager, IHeartBeatManager> {
 public:
  static constexpr const char* kName = "HeartBeatManager";
  static constexpr float MAX_WARN_TIME = 4.1f;
  static constexpr float MAX_ERROR_TIME = 18.0f;
  static constexpr float PER_SEND_TIME = 1.0f;
  static constexpr int kWarnText = 130384;
  static constexpr int kErrorText = 130226;
  // Heartbeats remembered for matching echoes (far more than can be unanswered before the
  // room is left).
  static constexpr std::size_t kSentKept = 64;

  void Init() override;
  void OnEnterGame() override;
  void OnLeaveGame() override;

  void resume() override;
  void pause() override;
  HeartBeatStatus status() const override { return _status; }
  std::int32_t index() const { return _index; }

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  void onRecvHeartBeat(int32_t id, const std::any& param);
  static double Now();
  static void SetGameInput(bool on);

  double _lastRecvTime = 0;  // monotonic seconds
  double _sendTime = 0;      // monotonic seconds of the last send
  bool sentOnce_ = false;
  std::int32_t _index = 0;
  HeartBeatStatus _status = HeartBeatStatus::Pause;
  // (ticks written into the message, monotonic send time), oldest first.
  std::deque<std::pair<std::int64_t, double>> sent_;
};

}  // namespace ZvLib
