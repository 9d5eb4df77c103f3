// What every test of a program starts with (FreshProcess.cpp, compiled into each program): the
// state its tests share only because they run in one process, put back as a new client process
// has it. A test that plays two runs of one program calls it between them, as the next test does.
#pragma once

namespace fishtest {

void StartAsANewProcess();

}  // namespace fishtest
