// The unattended presses of fishclient's --press option: each named button once, in order, once
// it can be pressed; "+N" holds the next press for N seconds of game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup/StartupServices.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Selectable.h"

namespace {

TEST(AutoPress, PressesInOrderWaitsForAHiddenButtonAndHoldsForAPause) {
  std::vector<std::string> pressed;
  engine::testing::TestHost host;
  auto button = [&](const char* name) {
    engine::SceneObject* obj = engine::SceneObject::Create(name);
    obj->AddComponent<engine::ui::Button>()->onClick.AddListener(
        [&pressed, name] { pressed.push_back(name); });
    return obj;
  };
  button("First");
  engine::SceneObject* later = button("Later");
  later->SetActive(false);
  button("Last");
  ZvLib::AutoPress::Start({"First", "Later", "+2", "Last"});

  host.Step(5);
  EXPECT_EQ(pressed, std::vector<std::string>({"First"})) << "a hidden button is waited for, not skipped";
  later->SetActive(true);
  host.Step(2);
  EXPECT_EQ(pressed, std::vector<std::string>({"First", "Later"}));
  host.Step(static_cast<int>(1.5 / host.delta()));
  EXPECT_EQ(pressed.size(), 2u) << "pressed before the pause was over";
  host.Step(static_cast<int>(1.0 / host.delta()));
  EXPECT_EQ(pressed, std::vector<std::string>({"First", "Later", "Last"}));
}

}  // namespace
