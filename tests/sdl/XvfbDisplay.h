// An X display for the window tests: the one in DISPLAY when it is set and answers (xvfb-run -a sets it),
// else an Xvfb started for this test program on a display number the server picks itself
// (-displayfd), stopped when the program ends. Without either the window tests skip.
#pragma once

#include <sys/types.h>

#include <string>

#include <gtest/gtest.h>

namespace sdltest {

class XvfbDisplay : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
  // The display the tests use, or empty when there is none.
  static const std::string& display();

 private:
  void HoldConnection();

  pid_t server_ = -1;
  void* x11_ = nullptr;         // dlopen handle of the X library
  void* connection_ = nullptr;  // the held X connection
};

}  // namespace sdltest
