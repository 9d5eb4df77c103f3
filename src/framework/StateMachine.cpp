#include "framework/StateMachine.h"

namespace ZvLib {

void StateMachine::onChageState(std::shared_ptr<CState> state) {
  if (!state || state == _CurState) return;
  // Emptied before the old state's OnExit: a handler the leaving state adds is kept for the
  // next state.
  _eventFuncList.clear();
  // Keeps the old state alive through its OnExit even if that hook drops its last owner.
  std::shared_ptr<CState> previous = _CurState;
  if (previous) previous->OnExit();
  state->machine_ = self_;
  _CurState = state;
  state->OnInit();
  state->OnEnter();
}

}  // namespace ZvLib
