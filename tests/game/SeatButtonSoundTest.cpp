// The seats' world-space buttons sound like every other button of the client: a touch on the
// own seat's "+" or "-" or on an empty seat's join button plays the click sound once, and a
// touch on the water plays none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "game/shooting/UserSeats.h"
#include "ui/UiSound.h"

namespace gametest {
namespace {

class SeatButtonSound : public InputWorld {
 protected:
  void SetUp() override {
    InputWorld::SetUp();
    ZvLib::UiSound::SetPlayer([this](const std::string& name, float) { sounds_.push_back(name); });
  }
  void TearDown() override {
    ZvLib::UiSound::SetPlayer({});
    InputWorld::TearDown();
  }
  void Tap(engine::Vector3 world) {
    input().BeginTouch(0, ToScreen(world));
    host_->Step();
    input().EndTouch(0, ToScreen(world));
    host_->Step(2);
  }

  std::vector<std::string> sounds_;
};

TEST_F(SeatButtonSound, EachSeatButtonPlaysTheClickSoundOnce) {
  engine::SceneObject* seats = engine::SceneObject::Find("UserSeatPanel");
  ASSERT_NE(seats, nullptr);
  for (const char* path : {"IconInfo/rightBottom/showUser/GunInfo/gunAdd", "IconInfo/rightBottom/showUser/GunInfo/gunSub",
                           "IconInfo/leftBottom/showJoin/BtnJoin"}) {
    SCOPED_TRACE(path);
    engine::SceneObject* button = seats->FindChild(path);
    ASSERT_NE(button, nullptr);
    const engine::Vector3 at = button->transform()->position();
    ASSERT_EQ(SeatButton::Under({at.x, at.y}), button->GetComponent<SeatButton>()) << "not shown where it is";
    sounds_.clear();
    Tap(at);
    EXPECT_EQ(sounds_, std::vector<std::string>{"ui/button"});
  }
  sounds_.clear();
  CountAttempts();
  Tap({1, 1, 0});
  EXPECT_GT(attempts_, 0);
  EXPECT_TRUE(sounds_.empty());
}

}  // namespace
}  // namespace gametest
