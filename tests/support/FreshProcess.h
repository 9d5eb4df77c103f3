// What every test of a program starts with (FreshProcess.cpp, compiled into each program): the
// state its tests share only because they run in one process, put back as a new client process
// has it. A test that plays two runs of one program calls it between them, as the next test does.
#pragma once

#include "framework/Manager.h"

namespace fishtest {

void StartAsANewProcess();

// Makes the next Instance of a manager a new one; the old one stays alive, retired, and no
// longer hears the lifecycle broadcasts.
template <typename T>
void DiscardManager() {
  if (T::IsCreatedInstance()) ZvLib::Manager::Instance()->MgrFunc()->RemoveManager(T::Instance());
  T::DiscardInstanceForTests();
}

}  // namespace fishtest
