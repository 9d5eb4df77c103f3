// The coin columns of a room with four players, read from the drawn frame on a 4:3, a 16:9 and
// a wide phone screen: four columns at each seat, the oldest the tallest, are drawn whole inside
// the screen and clear of the room's buttons, in their order beside the seat, each appearing
// where its row places it; a top seat's column reaching into the room's news strip shows its
// amount whole above the strip's moving line, and a window opened over the room covers it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../sdl/FramePixels.h"
#include "ShapedClientWindow.h"
#include "app/hall/NewBroadcastMgr.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/effects/CoinEffects.h"
#include "game/scene/GameController.h"
#include "game/scene/GameSceneMgr.h"
#include "game/shooting/UserSeats.h"
#include "ui/ScreenInfo.h"
#include "ui/WindowManager.h"

namespace {

using namespace engine;
using gamewindow::Child;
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

double CentreX(const Box& b) { return (b.x0 + b.x1) / 2.0; }

// Where a node of a canvas lies on the frame: seen through the camera that draws its canvas, or
// as the screen pixels of an overlay.
Box FrameBox(SceneObject* node, int frameHeight) {
  const auto* canvas = node->GetComponentInParent<ui::Canvas>();
  const Camera* camera = canvas ? canvas->eventCamera() : nullptr;
  return camera ? sdltest::CameraBox(node, *camera, frameHeight) : sdltest::ScreenBox(node, frameHeight);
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
  if (!OpenInARoom(4)) return;
  ASSERT_NE(ActiveButton("BtnListShow"), nullptr);
  ActiveButton("BtnListShow")->Press();
  StepFrames(30);
  auto* columns = dynamic_cast<CoinColumnMgr*>(GameController::Instance()->sceneMgr()->CoinColumnMgr());
  ASSERT_NE(columns, nullptr);
  UserSeatPanel* panel = UserSeatPanel::instance();

  const int h = shape.height;
  const Box screen{0, 0, shape.width, h};
  const auto buttons = RoomButtons(h);
  ASSERT_FALSE(buttons.empty());
  ASSERT_GT(buttons.back().second.x1 - buttons.back().second.x0, 50) << "the menu's list is folded";
  // Inside the screen and clear of the buttons.
  auto expectClear = [&](const Box& box, const std::string& what) {
    EXPECT_TRUE(box.Within(screen)) << what << " at " << Describe(box);
    for (const auto& [button, at] : buttons)
      EXPECT_FALSE(box.Overlaps(at)) << what << " at " << Describe(box) << " over " << button << " at "
                                     << Describe(at);
  };
  const int slack = 2 + static_cast<int>(2 * Scale());

  // Catches of 150, 100, 10 and 1 times the gun level give columns of 400, 325, 100 and 10 units,
  // the tallest reaching past the buttons beside its seat. A column grows 0.03 s a coin (2.4,
  // 1.95, 0.6 and 0.06 s) and then stands 1 s: started at these tenths of a second, all four
  // stand grown at 3.1 s, their steps aside (0.5 s) done.
  const struct {
    int multiple, tenth;
  } catches[] = {{150, 0}, {100, 5}, {10, 18}, {1, 24}};
  // A new column appears where its row now places it and does not slide: on the frame drawn as
  // it is made, its plate lies clear of the buttons, and half a second later it stands there.
  struct Appeared {
    std::string name;
    CoinColumnEffect* column;
    double x;
    int tenth;
  };
  std::vector<Appeared> appeared;
  std::size_t next = 0;
  for (int tenth = 0; tenth <= 31; ++tenth) {
    if (tenth > 0) Tenths(1);
    for (const Appeared& a : appeared)
      if (tenth == a.tenth + 5) {
        EXPECT_NEAR(CentreX(FrameBox(a.column->score->gameObject(), h)), a.x, 1.5)
            << a.name << ": slid from where it appeared";
      }
    if (next == std::size(catches) || catches[next].tenth != tenth) continue;
    for (UserSeat seat : kSeats) columns->playEffect(panel->seatView(seat)->uin(), catches[next].multiple, 1);
    for (UserSeat seat : kSeats) {
      CoinColumnEffect* column = columns->columns(seat).front();
      const std::string what = std::string(SeatName(seat)) + " column of " +
                               std::to_string(catches[next].multiple) + " as it appears";
      const Box drawn = DrawnBox(column->score->gameObject());
      const Box plate = FrameBox(column->score->gameObject(), h);
      ASSERT_LT(drawn.x0, drawn.x1) << what << ": its plate is not drawn";
      EXPECT_NEAR(drawn.x0, plate.x0, slack) << what << " drawn " << Describe(drawn) << ", laid out " << Describe(plate);
      EXPECT_NEAR(drawn.x1, plate.x1, slack) << what << " drawn " << Describe(drawn) << ", laid out " << Describe(plate);
      expectClear(plate, what + ": plate");
      appeared.push_back({what, column, CentreX(plate), tenth});
    }
    ++next;
  }
  const std::string name = ShapeName({shape, 0});
  Save("fish_coin_columns_" + name + ".png");

  const Camera* camera = Camera::Find("GameCamera");
  ASSERT_NE(camera, nullptr);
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
               FrameBox(list[i]->coins->gameObject(), h), FrameBox(list[i]->score->gameObject(), h)};
      for (const auto& [part, box] : {std::pair{"coins", p.coins}, std::pair{"plate", p.plate}})
        expectClear(box, p.name + " " + part);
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
      EXPECT_NEAR(CentreX(all[all.size() - 4].coins), camera->WorldToScreenPoint(panel->seatView(seat)->columnPoint()).x,
                  1.5)
          << SeatName(seat) << ": moved where the row fits";
    }
  }

  // Drawn without the others and without time passing, the two top seats' columns of one place
  // in their rows together (they lie far apart), then the bottom seats': what each draws fills
  // its coins and plate, and nothing else around them.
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

// A top seat's column grows down through the room's news strip, with the strip's line moving
// over its plate: the amount on the plate is drawn whole and the strip draws nothing over it,
// both for a big catch whose 400-unit column carries its plate down through the strip and for a
// catch of 10 times the gun level whose plate comes to stand in it. A window opened over the
// room still covers the columns.
TEST_P(CoinColumnScreens, APlateInTheNewsStripShowsItsAmountWholeAboveTheStrip) {
  const Shape shape = GetParam();
  if (!OpenInARoom(4)) return;
  auto* columns = dynamic_cast<CoinColumnMgr*>(GameController::Instance()->sceneMgr()->CoinColumnMgr());
  ASSERT_NE(columns, nullptr);
  UserSeatPanel* panel = UserSeatPanel::instance();
  SceneObject* bar = Child(SceneObject::Find("BroadcastCanvas"), "NewBroadcast");
  ASSERT_NE(bar, nullptr);
  auto* news = bar->GetComponent<NewBroadcastMgr>();
  SceneObject* strip = Child(bar, "Normal");
  SceneObject* mask = Child(bar, "Normal/Mask");
  ASSERT_TRUE(news && strip && mask);
  const int h = shape.height;
  const Box screen{0, 0, shape.width, h};

  // Where the strip's line of plain news lies on the frame, its glyphs as wide as its text,
  // clipped to the strip; empty while the strip shows no plain news.
  auto line = [&]() -> Box {
    auto* entry = dynamic_cast<BroadcastItemNormal*>(news->current());
    SceneObject* text = entry && strip->activeInHierarchy() ? Child(entry->gameObject(), "Text") : nullptr;
    if (!text) return {0, 0, 0, 0};
    const Box m = FrameBox(mask, h), t = FrameBox(text, h);
    const double perUnit = (m.x1 - m.x0) / mask->GetComponent<ui::RectTransform>()->rect().width;
    return Box{t.x0, t.y0, t.x0 + static_cast<int>(entry->ItemLength() * perUnit), t.y1}.Inside(m);
  };

  // The strip lies across the right top seat's columns on every screen; the left top seat's
  // stand beside it where the strip reaches no plate of theirs.
  const struct {
    UserSeat seat;
    int multiple;
  } cases[] = {{UserSeat::rightTop, 150}, {UserSeat::rightTop, 10}, {UserSeat::leftTop, 150}, {UserSeat::leftTop, 10}};
  int reached = 0;
  for (const auto& c : cases) {
    const std::string what = std::string(SeatName(c.seat)) + "'s column of " + std::to_string(c.multiple);
    // A catch, then frames until its plate lies in the strip's rows; again, with the line moved
    // on, until the line passes over the whole plate where the strip lies.
    CoinColumnEffect* column = nullptr;
    Box plate{}, under{}, over{};
    bool passing = false;
    for (int tries = 0; tries < 60 && !passing; ++tries) {
      columns->clear(c.seat);
      StepFrames(10);
      columns->playEffect(panel->seatView(c.seat)->uin(), c.multiple, 1);
      column = columns->columns(c.seat).front();
      bool inStrip = false;
      for (int frame = 0; frame < 150 && !inStrip; ++frame) {
        StepFrame(1.0 / 60);
        plate = FrameBox(column->score->gameObject(), h);
        under = plate.Inside(FrameBox(strip, h));
        inStrip = under.y1 - under.y0 >= (plate.y1 - plate.y0) * 3 / 4;
      }
      ASSERT_TRUE(inStrip) << what << ": its plate never reaches the strip's rows (plate " << Describe(plate)
                           << ", strip " << Describe(FrameBox(strip, h)) << ")";
      if (under.x0 >= under.x1) break;
      over = line();
      passing = over.x0 <= under.x0 && over.x1 >= under.x1 && over.y0 < under.y1 && under.y0 < over.y1;
    }
    if (under.x0 >= under.x1) {
      EXPECT_NE(c.seat, UserSeat::rightTop) << what << ": the strip no longer lies across its plate";
      continue;
    }
    ++reached;
    ASSERT_TRUE(passing) << what << ": the strip's line never passed over its plate";
    ASSERT_EQ(column->scoreText->text(), std::to_string(c.multiple)) << what;
    Save("fish_coin_column_strip_" + std::string(SeatName(c.seat)) + "_" + std::to_string(c.multiple) + "_" +
         ShapeName({shape, 0}) + ".png");

    // Without time passing: the plate's pixels are the same with the strip and without it.
    const int inset = 2 + static_cast<int>(Scale());
    const Box inner = Box{plate.x0 + inset, plate.y0 + inset, plate.x1 - inset, plate.y1 - inset}.Inside(screen);
    host_->Step();
    auto with = window_->lastFrame();
    strip->SetActive(false);
    host_->Step();
    auto without = window_->lastFrame();
    strip->SetActive(true);
    host_->Step();
    auto again = window_->lastFrame();
    EXPECT_EQ(sdltest::ToggledIn(*with, *without, *again, inner, 30), 0)
        << what << ": the strip draws over the plate at " << Describe(plate) << " (its line at " << Describe(over)
        << ")";
    // The amount is drawn, whole, inside its plate: its digits' pixels span the text's width.
    auto* label = column->scoreText;
    const Box digits = DrawnBox(label->gameObject());
    const double width = label->preferredWidth() * (plate.x1 - plate.x0) / column->score->rect().width;
    EXPECT_TRUE(digits.x0 < digits.x1 && digits.Within(plate))
        << what << ": its amount is drawn at " << Describe(digits) << ", its plate at " << Describe(plate);
    EXPECT_GE(digits.x1 - digits.x0, 0.8 * width) << what << ": its amount is cut, drawn at " << Describe(digits);
  }

  EXPECT_GE(reached, 2);

  // A window over the room covers the columns: a big catch at both top seats, then the help
  // window; taking the columns away, without time passing, changes nothing inside the window.
  for (UserSeat seat : {UserSeat::leftTop, UserSeat::rightTop}) {
    columns->clear(seat);
    columns->playEffect(panel->seatView(seat)->uin(), 150, 1);
  }
  ASSERT_NE(WindowManager::AddWindow<WindowBase>("HelpWindow", "", CreateWinMode::CloseCurWin, true, true), nullptr);
  ASSERT_TRUE(StepUntil([] { return SceneObject::Find("HelpWindow") != nullptr; }));
  StepFrames(40);  // the columns grown well into the window, still standing
  SceneObject* window = Child(SceneObject::Find("HelpWindow"), "window");
  ASSERT_NE(window, nullptr);
  Save("fish_coin_column_window_" + ShapeName({shape, 0}) + ".png");
  // Inside the window's frame, clear of its rounded corners.
  const int frame = static_cast<int>(16 * Scale());
  const Box outer = FrameBox(window, h);
  const Box panelBox{outer.x0 + frame, outer.y0 + frame, outer.x1 - frame, outer.y1 - frame};
  int underTheWindow = 0;
  for (UserSeat seat : {UserSeat::leftTop, UserSeat::rightTop}) {
    const auto list = columns->columns(seat);
    ASSERT_EQ(list.size(), 1u) << SeatName(seat);
    const Box covered = Union(FrameBox(list[0]->coins->gameObject(), h), FrameBox(list[0]->score->gameObject(), h))
                            .Inside(panelBox);
    // A narrow screen's window leaves the left top seat's column beside it.
    if (covered.y1 - covered.y0 < 20 || covered.x1 - covered.x0 < 10) continue;
    ++underTheWindow;
    host_->Step();
    auto with = window_->lastFrame();
    list[0]->gameObject()->SetActive(false);
    host_->Step();
    auto without = window_->lastFrame();
    list[0]->gameObject()->SetActive(true);
    host_->Step();
    auto again = window_->lastFrame();
    EXPECT_EQ(sdltest::ToggledIn(*with, *without, *again, covered, 30), 0)
        << SeatName(seat) << "'s column shows through or over the window at " << Describe(covered);
  }
  EXPECT_GE(underTheWindow, 1) << "no column lies under the window";
}

INSTANTIATE_TEST_SUITE_P(Windows, CoinColumnScreens,
                         ::testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{2340, 1080}), ShapeName);

}  // namespace
