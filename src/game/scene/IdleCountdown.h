// The idle countdown: a player who neither shoots nor presses a button for 60 seconds sees a
// text counting the seconds left until 120 seconds after the last action; any action removes
// it at once. The client itself does nothing when the count reaches zero (the server decides).
//
// Both watch the own shooting rules' last-shot time, which the game start, every own shot and
// every button click in the game set. Times are on the monotonic clock of the shooting rules,
// so a change of the device clock never shows the countdown early. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

class CountDownMgr : public engine::Component {
 public:
  // Seconds without action before the countdown shows.
  static float s_timeout;
  static constexpr const char* kItemPath = "GameScene/CountDown/CountDownItem";
  static constexpr std::uint32_t kPoolCapacity = 20;

  bool isShowing() const { return isShowing_; }
  // False when a newer last-shot time came (it is recorded); else whether the idle limit has
  // passed since the last one seen.
  bool canShow();
  void show(bool beShow);

 protected:
  void Update() override;

 private:
  void add();
  void remove();

  bool isShowing_ = false;
  std::int64_t _lastShootTime = 0;
};

class CountDownItem : public engine::Component {
 public:
  // Seconds after the last action at which the count reads 0.
  static constexpr float kEnd = 120.0f;
  static constexpr float kRefresh = 0.5f;
  // Language keys: the sentence ({0} the idle limit, {1} the seconds left) and the unit.
  static constexpr std::int32_t kSentence = 130392;
  static constexpr std::int32_t kUnit = 130023;
  static constexpr const char* kColour = "ff6f6f";

  engine::ui::Text* label() const { return label_.get(); }
  // The text for `secondsLeft` (below 0 reads 0).
  static std::string getStr(float secondsLeft);
  void refresh();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::ui::Text> label_;
  int timer_ = 0;
};
