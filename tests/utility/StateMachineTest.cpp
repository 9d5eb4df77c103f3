/*
 * Checks how a state machine changes states and sends enum-keyed events to handlers. A change to a
 * different state empties the handler table, runs the old state's OnExit, then the new state's
 * OnInit and OnEnter, so states register their handlers on entry. A state registers through the
 * machine it was entered on, and that link ends when the machine is destroyed. Hooks and handlers
 * append to a local log or set a flag, which the tests then compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/StateMachine.h"

using ZvLib::CState;
using ZvLib::StateMachine;

namespace {

enum class InputEvent { Down = 3, Up = 4 };
// Shares the number 3 with InputEvent::Down, to show that the enumeration's type is part of an
// event's key.
enum class OtherEvent { Three = 3 };

struct Context {
  std::vector<std::string> log;
};

// Writes its hooks and the Down event to a log it holds by reference, which must outlive the
// state.
class LoggingState : public CState {
 public:
  LoggingState(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void OnInit() override { log_.push_back(name_ + ".OnInit"); }
  void OnEnter() override {
    log_.push_back(name_ + ".OnEnter");
    // Registered again on each entry, since a state change empties the table. The payload must be
    // an int: any_cast throws on another type.
    addFunc(InputEvent::Down, [this](const std::any& p) {
      log_.push_back(name_ + ".Down " + std::to_string(std::any_cast<int>(p)));
    });
  }
  void OnUpdate() override { log_.push_back(name_ + ".OnUpdate"); }
  void OnExit() override { log_.push_back(name_ + ".OnExit"); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

}  // namespace

TEST(StateMachine, NewMachineDoesNothing) {
  StateMachine machine(std::make_shared<Context>());
  machine.OnEvent(InputEvent::Down, 1);
  machine.UpdateState();
  EXPECT_EQ(machine.getCurState<CState>(), nullptr);
  EXPECT_NE(machine.getContext<Context>(), nullptr);
  // Asking for a type other than the stored one gives null instead of a wrongly typed pointer.
  EXPECT_EQ(machine.getContext<std::string>(), nullptr);
  machine.onChageState(nullptr);
  EXPECT_EQ(machine.getCurState<CState>(), nullptr);

  Context owner;
  StateMachine borrowed(&owner);
  EXPECT_EQ(borrowed.getContext<Context>(), &owner);
  EXPECT_EQ(StateMachine().getContext<Context>(), nullptr);
}

TEST(StateMachine, HooksRunInOrderAndHandlersBelongToTheCurrentState) {
  std::vector<std::string> log;
  StateMachine machine;
  auto a = std::make_shared<LoggingState>("A", log);
  auto b = std::make_shared<LoggingState>("B", log);
  machine.onChageState(a);
  machine.UpdateState();
  machine.OnEvent(InputEvent::Down, 1);
  machine.onChageState(a);  // already current: no hook, handlers kept
  machine.OnEvent(InputEvent::Down, 2);
  machine.onChageState(b);
  machine.OnEvent(InputEvent::Down, 3);
  machine.onChageState(a);  // entered again: OnInit runs again
  EXPECT_EQ(log, (std::vector<std::string>{"A.OnInit", "A.OnEnter", "A.OnUpdate", "A.Down 1", "A.Down 2", "A.OnExit",
                                           "B.OnInit", "B.OnEnter", "B.Down 3", "B.OnExit", "A.OnInit", "A.OnEnter"}));
  EXPECT_EQ(machine.getCurState<LoggingState>(), a.get());
  EXPECT_EQ(a->theMachine(), &machine);
  EXPECT_EQ(b->theMachine(), &machine);  // kept after leaving
}

TEST(StateMachine, KeysAreEnumTypeAndValueAndTheLaterHandlerWins) {
  std::vector<std::string> calls;
  StateMachine machine;
  auto s = std::make_shared<CState>(7);
  machine.onChageState(s);
  EXPECT_EQ(s->id, 7);
  machine.addEventFunc(InputEvent::Down, [&](const std::any&) { calls.push_back("first"); });
  // Same type and value as the line above, so it replaces that handler: Down yields one call,
  // "second".
  machine.addEventFunc(InputEvent::Down, [&](const std::any&) { calls.push_back("second"); });
  machine.OnEvent(InputEvent::Down);
  machine.OnEvent(OtherEvent::Three);  // same number, other enumeration
  machine.OnEvent(InputEvent::Up);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST(StateMachine, AddFuncBeforeAnyEntryDoesNothing) {
  StateMachine machine;
  auto entered = std::make_shared<CState>();
  machine.onChageState(entered);
  CState never;
  bool called = false;
  // This state was not entered on a machine, so it has no table to register in, and the Down sent
  // to the other state's machine finds no handler.
  never.addFunc(InputEvent::Down, [&](const std::any&) { called = true; });
  machine.OnEvent(InputEvent::Down);
  EXPECT_FALSE(called);
  EXPECT_EQ(never.theMachine(), nullptr);
}

TEST(StateMachine, HandlerAddedWhileLeavingStaysForTheNextState) {
  // The table is emptied before OnExit runs, so what OnExit adds survives into the next state. The
  // lambda copies the flag pointer and not this, as the test keeps no pointer of its own to the
  // Leaving object.
  struct Leaving : CState {
    bool* flag;
    explicit Leaving(bool* f) : flag(f) {}
    void OnExit() override { addFunc(InputEvent::Up, [f = flag](const std::any&) { *f = true; }); }
  };
  bool called = false;
  StateMachine machine;
  machine.onChageState(std::make_shared<Leaving>(&called));
  machine.onChageState(std::make_shared<CState>());
  machine.OnEvent(InputEvent::Up);
  EXPECT_TRUE(called);
}

TEST(StateMachine, HandlerMayChangeStateWhileItRuns) {
  std::vector<std::string> log;
  StateMachine machine;
  auto next = std::make_shared<LoggingState>("Next", log);
  struct Switching : CState {
    std::shared_ptr<CState> target;
    void OnEnter() override {
      addFunc(InputEvent::Down, [this](const std::any&) {
        auto keep = target;  // the state change empties the table holding this lambda
        theMachine()->onChageState(keep);
      });
    }
  };
  auto first = std::make_shared<Switching>();
  first->target = next;
  machine.onChageState(first);
  machine.OnEvent(InputEvent::Down);
  EXPECT_EQ(machine.getCurState<LoggingState>(), next.get());
  // The first Down only made the switch; this one reaches the handler that Next registered on
  // entry and logs "Next.Down 5".
  machine.OnEvent(InputEvent::Down, 5);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Next.Down 5");
}

TEST(StateMachine, StatesOutlivingTheirMachineNoLongerReachIt) {
  auto state = std::make_shared<CState>();
  {
    StateMachine machine;
    machine.onChageState(state);
    EXPECT_NE(state->theMachine(), nullptr);
  }
  EXPECT_EQ(state->theMachine(), nullptr);
  state->addFunc(InputEvent::Down, [](const std::any&) {});  // harmless
}

TEST(StateMachine, ExceptionInOnExitLeavesTheOldStateWithAnEmptyTable) {
  struct Throwing : CState {
    void OnExit() override { throw std::runtime_error("exit"); }
  };
  bool called = false;
  StateMachine machine;
  auto old = std::make_shared<Throwing>();
  machine.onChageState(old);
  machine.addEventFunc(InputEvent::Down, [&](const std::any&) { called = true; });
  EXPECT_THROW(machine.onChageState(std::make_shared<CState>()), std::runtime_error);
  // The table was emptied before OnExit threw, and the new state was not installed: the old state
  // stays current, but the handler added for it is gone.
  EXPECT_EQ(machine.getCurState<Throwing>(), old.get());
  machine.OnEvent(InputEvent::Down);
  EXPECT_FALSE(called);
}
