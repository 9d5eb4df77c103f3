// The input sources' states: each state's answer to down, hold, up, pause, resume, auto-fire on
// and off and a balance refusal, as a table of event scripts. A "frame" runs the source's state
// update once (the panel's touch reader stays out of it).
#include <gtest/gtest.h>

#include <sstream>

#include "InputFixture.h"

namespace gametest {
namespace {

using State = IUserInput::State;
using RESULT = IGameShootManager::RESULT;

class InputStates : public InputWorld {
 protected:
  void Run(UserInputBase& src, const std::string& script) {
    std::istringstream in(script);
    const engine::Vector3 p{640, 300, 0};
    for (std::string op; in >> op;) {
      if (op == "init")
        src.Init();
      else if (op == "down")
        src.down(p);
      else if (op == "press")
        src.press(p);
      else if (op == "up")
        src.up();
      else if (op == "pause")
        src.pause();
      else if (op == "resume")
        src.resume();
      else if (op == "auto+")
        src.setAutoFire(true);
      else if (op == "auto-")
        src.setAutoFire(false);
      else if (op == "stopauto")
        src.OnEvent(UserInputEvent::StopAuto);
      else if (op == "initauto")
        src.OnEvent(UserInputEvent::InitAuto);
      else if (op == "disable")
        src.clear();
      else if (op == "frame")
        src.machine().UpdateState();
      else
        ADD_FAILURE() << "unknown step " << op;
    }
  }
};

TEST_F(InputStates, EachStateAnswersItsEventsAsTheTableSays) {
  struct Case {
    const char* script;
    RESULT result;
    int attempts;
    State state;
    std::vector<std::string> events;  // autoFire (6) raised by the source
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      // Never initialised: nothing fires.
      {"down press frame up frame", RESULT::Succ, 0, State::Disable, {}, {}},
      // Idle: a down is one attempt, an up nothing; a press changes to Press without an attempt.
      {"init down up frame", RESULT::Succ, 1, State::Idle, {}, {}},
      {"init press", RESULT::Succ, 0, State::Press, {}, {}},
      {"init press frame frame frame", RESULT::Succ, 3, State::Press, {}, {}},
      {"init pause down", RESULT::Succ, 1, State::Idle, {}, {}},
      // Press: a pause stops the per-frame attempts until a resume or a new hold.
      {"init press pause frame frame", RESULT::Succ, 0, State::Press, {}, {}},
      {"init press pause frame resume frame", RESULT::Succ, 1, State::Press, {}, {}},
      {"init press pause up press frame", RESULT::Succ, 1, State::Press, {}, {}},
      {"init press up frame down", RESULT::Succ, 1, State::Idle, {}, {}},
      // Auto-fire: every frame, touches make no extra attempt, off leaves Idle (also from Press).
      {"init auto+ frame frame down press", RESULT::Succ, 2, State::AutoFire, {"6 on"}, {}},
      {"init press frame auto- frame", RESULT::Succ, 1, State::Idle, {"6 off"}, {}},
      {"init auto+ pause frame frame resume frame", RESULT::Succ, 1, State::AutoFire, {"6 on"}, {}},
      {"init auto+ stopauto frame initauto frame", RESULT::Succ, 1, State::AutoFire, {"6 on"}, {}},
      // Disable from any state; only Init leaves it.
      {"init press disable frame down press", RESULT::Succ, 0, State::Disable, {}, {}},
      {"init disable down press frame", RESULT::Succ, 0, State::Disable, {}, {}},
      {"init auto+ disable frame init down", RESULT::Succ, 1, State::Idle, {"6 on"}, {}},
      // Other refusals change nothing.
      {"init press frame frame", RESULT::ColdTime, 2, State::Press, {}, {}},
      // A balance refusal asks for the cheaper gun and switches auto-fire off (Idle).
      {"init auto+ frame frame", RESULT::NotEnoughBalance, 1, State::Idle, {"6 on", "6 off"}, {"gun 1"}},
      {"init press frame frame", RESULT::NotEnoughBalance, 1, State::Idle, {"6 off"}, {"gun 1"}},
  };
  UserInputBase* src = panel_->touchInput();
  ASSERT_NE(src, nullptr);
  ASSERT_EQ(panel_->curInput(), src);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    src->state(State::Disable);
    ChangeGunMgr::reset();
    sender_->requests.clear();
    events_.clear();
    attempts_ = 0;
    CountAttempts(c.result);
    Run(*src, c.script);
    EXPECT_EQ(attempts_, c.attempts);
    EXPECT_EQ(src->state(), c.state);
    EXPECT_EQ(events_, c.events);
    EXPECT_EQ(sender_->requests, c.requests);
    // The panel's own flag is the player's choice; a source's switch-off leaves it.
    EXPECT_FALSE(panel_->autoFire());
  }
}

TEST_F(InputStates, OnTheLowestGunABalanceRefusalStopsAutoFireAndAsksForNothing) {
  own_->gunid(1);
  CountAttempts(RESULT::NotEnoughBalance);
  UserInputBase* src = panel_->touchInput();
  src->setAutoFire(true);
  src->machine().UpdateState();
  EXPECT_EQ(src->state(), State::Idle);
  EXPECT_TRUE(sender_->requests.empty());
}

}  // namespace
}  // namespace gametest
