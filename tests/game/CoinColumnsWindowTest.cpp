// The coin columns of a room with four players, read from the drawn frame on a 4:3, a 16:9 and
// a wide phone screen: four columns at each seat, the oldest the tallest, are drawn whole inside
// the screen and clear of the room's buttons, in their order beside the seat.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../sdl/FramePixels.h"
#include "ShapedClientWindow.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/CoinEffects.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/shooting/UserSeats.h"
#include "ui/ScreenInfo.h"

namespace {

using namespace engine;
using gamewindow::Shape;
using gamewindow::ShapeName;
using sdltest::Box;

Box Union(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

std::string Describe(const Box& b) {
  return std::to_string(b.x0) + ".." + std::to_string(b.x1) + " x " + std::to_string(b.y0) + ".." +
         std::to_string(b.y1);
}

class CoinColumnScreens : public gamewindow::ShapedClientWindow {
 protected:
  void SetUp() override {
    // Every seat taken; the bots hold their fire, so that no catch of theirs adds a column.
    server_.mutableConfig().botCount = 3;
    server_.mutableConfig().botShotSeconds = 3600;
    ShapedClientWindow::SetUp();
  }
  // Frames of a tenth of a second.
  void Tenths(int n) {
    for (int i = 0; i < n; ++i) {
      clock_->Advance(0.1);
      host_->Step();
    }
  }
};

// Four columns at every seat, the oldest the tallest: each column's coins and plate lie inside
// the screen and clear of the room's buttons (the menu's list unfolded), each drawn whole where
// it lies, the newest nearest the seat's gun and each older one a step further out; on a screen
// wider than 16:9, where the row fits, it stands at the seat's column point.
TEST_P(CoinColumnScreens, FourColumnsAtEverySeatStandInsideTheScreenAndClearOfTheButtons) {
  const Shape shape = GetParam();
  Open(shape.width, shape.height);
  if (!Opened()) return;
  ReachTheHall();
  EnterARoom(4);
  if (HasFatalFailure()) return;
  ASSERT_NE(ActiveButton("BtnListShow"), nullptr);
  ActiveButton("BtnListShow")->Press();
  StepFrames(30);
  auto* columns = dynamic_cast<CoinColumnMgr*>(GameController::Instance()->sceneMgr()->CoinColumnMgr());
  ASSERT_NE(columns, nullptr);
  UserSeatPanel* panel = UserSeatPanel::instance();

  // Catches of 150, 100, 10 and 1 times the gun level give columns of 400, 325, 100 and 10 units,
  // the tallest reaching past the buttons beside its seat. A column grows 0.03 s a coin (2.4,
  // 1.95, 0.6 and 0.06 s) and then stands 1 s: started at these tenths of a second, all four
  // stand grown at 3.1 s, their steps aside done.
  const struct {
    int multiple, tenth;
  } catches[] = {{150, 0}, {100, 5}, {10, 18}, {1, 24}};
  int tenth = 0;
  for (const auto& c : catches) {
    Tenths(c.tenth - tenth);
    tenth = c.tenth;
    for (UserSeat seat : kSeats) columns->playEffect(panel->seatView(seat)->uin(), c.multiple, 1);
  }
  Tenths(31 - tenth);
  const std::string name = ShapeName({shape, 0});
  Save("fish_coin_columns_" + name + ".png");

  const int h = shape.height;
  const Box screen{0, 0, shape.width, h};
  const Camera* camera = Camera::Find("GameCamera");
  ASSERT_NE(camera, nullptr);
  const auto buttons = RoomButtons(h);
  ASSERT_FALSE(buttons.empty());
  ASSERT_GT(buttons.back().second.x1 - buttons.back().second.x0, 50) << "the menu's list is folded";
  // A step between a seat's columns (half a world unit), in pixels.
  const float step = 0.5f * h / ScreenInfo::Instance()->fullHeightS();

  // Every column where it lies on the frame, laid out: its coins and its plate.
  struct Placed {
    std::string name;
    CoinColumnEffect* column;
    Box coins, plate;
  };
  std::vector<Placed> all;
  for (UserSeat seat : kSeats) {
    const auto list = columns->columns(seat);
    ASSERT_EQ(list.size(), 4u) << SeatName(seat);
    const bool left = seat == UserSeat::leftTop || seat == UserSeat::leftBottom;
    for (std::size_t i = 0; i < list.size(); ++i) {
      Placed p{std::string(SeatName(seat)) + " column " + std::to_string(i), list[i],
               sdltest::CameraBox(list[i]->coins->gameObject(), *camera, h),
               sdltest::CameraBox(list[i]->score->gameObject(), *camera, h)};
      for (const auto& [part, box] : {std::pair{"coins", p.coins}, std::pair{"plate", p.plate}}) {
        EXPECT_TRUE(box.Within(screen)) << p.name << " " << part << " at " << Describe(box);
        for (const auto& [button, at] : buttons)
          EXPECT_FALSE(box.Overlaps(at)) << p.name << " " << part << " at " << Describe(box) << " over " << button
                                         << " at " << Describe(at);
      }
      // The newest nearest the seat's gun, each older one a step further out: to the left at
      // the left seats, to the right at the others.
      if (i > 0) {
        const Box& newer = all.back().coins;
        EXPECT_NEAR((p.coins.x0 + p.coins.x1) / 2.0 - (newer.x0 + newer.x1) / 2.0, left ? -step : step, 1.5)
            << p.name;
      }
      all.push_back(p);
    }
    if (shape.width * 9 > shape.height * 16) {
      EXPECT_NEAR(list.front()->transform()->position().x, panel->seatView(seat)->columnPoint().x, 1e-3)
          << SeatName(seat) << ": moved where the row fits";
    }
  }

  // Drawn without the others and without time passing, the two top seats' columns of one place
  // in their rows together (they lie far apart), then the bottom seats': what each draws fills
  // its coins and plate, and nothing else around them.
  const int slack = 2 + static_cast<int>(2 * Scale());
  for (std::size_t first = 0; first < 4; ++first)
    for (const auto& [a, b] : {std::pair<std::size_t, std::size_t>{0, 1}, {3, 2}}) {
      const Placed* pair[] = {&all[a * 4 + first], &all[b * 4 + first]};
      for (const Placed& p : all) p.column->gameObject()->SetActive(&p == pair[0] || &p == pair[1]);
      host_->Step();
      auto on = window_->lastFrame();
      for (const Placed* p : pair) p->column->gameObject()->SetActive(false);
      host_->Step();
      auto off = window_->lastFrame();
      for (const Placed* p : pair) p->column->gameObject()->SetActive(true);
      host_->Step();
      auto again = window_->lastFrame();
      for (const Placed* p : pair) {
        const Box whole = Union(p->coins, p->plate);
        const Box around = Box{whole.x0 - 40, whole.y0 - 40, whole.x1 + 40, whole.y1 + 40}.Inside(screen);
        const Box drawn = sdltest::ToggledExtent(*on, *off, *again, around);
        const std::string where = p->name + " drawn " + Describe(drawn) + ", laid out " + Describe(whole);
        ASSERT_LT(drawn.x0, drawn.x1) << p->name << " is not drawn";
        EXPECT_NEAR(drawn.x0, whole.x0, slack) << where;
        EXPECT_NEAR(drawn.x1, whole.x1, slack) << where;
        EXPECT_NEAR(drawn.y0, whole.y0, slack) << where;
        EXPECT_NEAR(drawn.y1, whole.y1, slack) << where;
      }
    }
  for (const Placed& p : all) p.column->gameObject()->SetActive(true);
}

INSTANTIATE_TEST_SUITE_P(Windows, CoinColumnScreens,
                         ::testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{2340, 1080}), ShapeName);

}  // namespace
