// The whole client in windows of the shapes players have (16:9 at two sizes, a wide phone
// screen and, for the seats, 4:3), read from the drawn frames: the interface scales with the
// screen's fixed side and its picture reaches the screen's edges, the message box's dim mask
// covers the whole screen, the broadcast strip's entries move, a big catch shows its four texts
// on its plate, in a room the windows cover the strip, and every seat lies whole on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../sdl/FramePixels.h"
#include "ClientWindowFixture.h"
#include "app/hall/HallController.h"
#include "config/LanguageManager.h"
#include "data/DataGame.h"
#include "data/DataNewBroadcast.h"
#include "data/DataUser.h"
#include "data/MessageBox.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "game/scene/GameController.h"
#include "game/shooting/UserSeats.h"
#include "ui/WindowManager.h"

namespace {

using namespace engine;

struct Shape {
  int width, height;
};

using sdltest::Box;
using sdltest::ChangedIn;
using sdltest::CountNear;
using sdltest::Pixel;
using sdltest::ScreenBox;

// The longest run of pixels on a row that pass the test.
template <typename F>
int LongestRun(const Picture& f, int row, F pass) {
  int best = 0, run = 0;
  for (int x = 0; x < f.width; ++x) {
    run = pass(Pixel(f, x, row)) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

double MeanBrightness(const Picture& f, Box b) {
  double sum = 0;
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x, ++n) {
      const std::uint8_t* p = Pixel(f, x, y);
      sum += p[0] + p[1] + p[2];
    }
  return n ? sum / n : 0;
}

// The mean column of the strip's white text pixels; negative when none shows.
double TextColumn(const Picture& f, Box strip) {
  double sum = 0;
  int n = 0;
  for (int y = strip.y0; y < strip.y1; ++y)
    for (int x = strip.x0; x < strip.x1; ++x)
      if (const std::uint8_t* p = Pixel(f, x, y); p[0] > 210 && p[1] > 210 && p[2] > 210) sum += x, ++n;
  return n > 20 ? sum / n : -1;
}

SceneObject* Child(SceneObject* root, const char* path) {
  return root ? ZvLib::Extension::FindChildObj(root->transform(), path) : nullptr;
}

class ScreenShapes : public gamewindow::ClientWindow, public ::testing::WithParamInterface<Shape> {
 protected:
  // Logs in as a player who has been here before (a new guest would be sent into the practice
  // room) and waits for the hall's first frames.
  void ReachTheHall() {
    ASSERT_TRUE(ZvLib::BeginClientRun({"EnterGame"}));
    ASSERT_TRUE(StepUntil([] { return ZvData::DataUser::Instance()->uin() != 0; })) << "no login";
    ZvData::DataUser::Instance()->isNewUser(false);
    ASSERT_TRUE(StepUntil([] {
      return HallController::IsInHall() && Scene() == ZvLib::SCENE::HALL && SceneObject::Find("btnStart");
    })) << "no hall";
    StepFrames(30);
  }
  // The design screen's scale on this window: its fixed side matches the design's.
  float Scale() const { return std::min(GetParam().width / 1280.f, GetParam().height / 720.f); }
};

TEST_P(ScreenShapes, TheHallScalesWithTheScreenTheBoxMasksAllOfItAndTheNewsMoves) {
  const Shape shape = GetParam();
  Open(shape.width, shape.height);
  if (!Opened()) return;
  ReachTheHall();
  const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
  Save("fish_shape_hall_" + name + ".png");
  auto hall = window_->lastFrame();
  ASSERT_TRUE(hall);
  ASSERT_EQ(hall->width, shape.width);
  ASSERT_EQ(hall->height, shape.height);

  // The sea reaches both sides of the screen: no black edge beside the hall's picture.
  for (const int x : {2, shape.width - 3})
    for (const int y : {shape.height / 3, shape.height / 2}) {
      const std::uint8_t* p = Pixel(*hall, x, y);
      EXPECT_GT(p[0] + p[1] + p[2], 90) << "black at " << x << "," << y;
    }

  // The quick-start button's yellow is drawn as wide as its design width times the scale: a
  // row through its lower half, below the label.
  SceneObject* start = SceneObject::Find("btnStart");
  const Box button = ScreenBox(start, hall->height);
  const int row = button.y0 + (button.y1 - button.y0) * 3 / 4;
  const float designWidth = start->GetComponent<ui::RectTransform>()->rect().width;
  const int drawn =
      LongestRun(*hall, row, [](const std::uint8_t* p) { return p[0] > 190 && p[1] > 130 && p[2] < 120; });
  // Its rounded ends and rim are not yellow: a few per cent less.
  EXPECT_NEAR(drawn, designWidth * 0.97f * Scale(), designWidth * 0.04f * Scale())
      << "design width " << designWidth;

  // The news entry moves to the left between two frames a second apart.
  SceneObject* bar = Child(SceneObject::Find("HallCanvas"), "MainPanel/NewBroadcast");
  ASSERT_NE(bar, nullptr);
  SceneObject* strip = Child(bar, "Normal/Mask");
  ASSERT_NE(strip, nullptr);
  const Box stripBox = ScreenBox(strip, hall->height);
  const double before = TextColumn(*hall, stripBox);
  StepFrames(30);
  auto later = window_->lastFrame();
  const double after = TextColumn(*later, stripBox);
  ASSERT_GE(before, 0) << "no news text in the strip";
  ASSERT_GE(after, 0) << "no news text in the strip a second later";
  EXPECT_LT(after, before - 20 * Scale());

  // The box's mask dims the four corners of the screen.
  ASSERT_TRUE(ZvLib::NotifyBox::ShowText("A box over the hall"));
  ASSERT_TRUE(StepUntil([] { return SceneObject::Find("MessageNotify") != nullptr; })) << "no box";
  StepFrames(5);
  Save("fish_shape_box_" + name + ".png");
  auto boxed = window_->lastFrame();
  const int w = shape.width, h = shape.height, s = 40;
  for (const Box corner :
       {Box{0, 0, s, s}, Box{w - s, 0, w, s}, Box{0, h - s, s, h}, Box{w - s, h - s, w, h}})
    EXPECT_LT(MeanBrightness(*boxed, corner), 0.6 * MeanBrightness(*later, corner) + 1)
        << "corner at " << corner.x0 << "," << corner.y0;
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenShapes,
                         ::testing::Values(Shape{1280, 720}, Shape{1920, 1080}, Shape{2340, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

class LargeScreen : public ScreenShapes {};

// A big catch in the hall shows the player, the room's name, the fish's name and the coins on
// its plate; then, in a room, a window drawn over the strip hides it.
TEST_P(LargeScreen, ABigCatchShowsItsFourTextsAndARoomsWindowCoversTheStrip) {
  const Shape shape = GetParam();
  Open(shape.width, shape.height);
  if (!Opened()) return;
  ReachTheHall();

  auto catchNews = std::make_shared<ZvData::BroadcastModel>();
  catchNews->pos =
      static_cast<int>(ZvData::BroadcastPos::Hall) | static_cast<int>(ZvData::BroadcastPos::Fish);
  catchNews->style = ZvData::BroadcastStyle::HitLargeRateFishEx;
  catchNews->func = ZvData::BroadcastFunc::HitFish;
  catchNews->contentList = {"Bot7", "16781313", "2", "12345"};
  ZvData::DataNewBroadcast::Instance()->AddBroadcast(catchNews);

  SceneObject* bar = Child(SceneObject::Find("HallCanvas"), "MainPanel/NewBroadcast");
  ASSERT_NE(bar, nullptr);
  SceneObject* look = Child(bar, "Fish");
  SceneObject* mask = Child(bar, "Fish/Mask");
  ASSERT_TRUE(look && mask);
  // The plain entry shown now finishes its crossing first; then the plate's body slides in
  // until all of it lies inside the strip.
  SceneObject* body = nullptr;
  // Long frames: the crossings take seconds of the clock.
  ASSERT_TRUE(StepUntil(
      [&] {
        if (!look->activeInHierarchy() || mask->transform()->childCount() == 0) return false;
        body = Child(mask->transform()->GetChild(mask->transform()->childCount() - 1)->gameObject(), "Body");
        if (!body || !body->activeInHierarchy()) return false;
        const int fh = window_->lastFrame()->height;
        const Box b = ScreenBox(body, fh), m = ScreenBox(mask, fh);
        return b.x0 >= m.x0 && b.x1 <= m.x1;
      },
      std::chrono::seconds(60), 0.2))
      << "the plate never lay inside its strip";
  StepFrames(1);
  Save("fish_shape_big_catch.png");
  auto plate = window_->lastFrame();
  const Box stripBox = ScreenBox(mask, plate->height);
  struct Expected {
    const char* node;
    std::string text;
    std::array<int, 3> colour;
  };
  const Expected texts[] = {{"Play_name", "Bot7", {0xFF, 0xE0, 0x70}},
                            {"scene_id", ZvLib::LanguageManager::getValue(300001), {0xFF, 0xFF, 0xFF}},
                            {"fish_id", ZvLib::LanguageManager::getValue(300102), {0x90, 0xE0, 0xFF}},
                            {"gold_valu", "12345", {0xFF, 0xD0, 0x20}}};
  for (const Expected& e : texts) {
    SceneObject* node = Child(body, e.node);
    ASSERT_NE(node, nullptr) << e.node;
    EXPECT_EQ(node->GetComponent<ui::Text>()->text(), e.text) << e.node;
    EXPECT_FALSE(e.text.empty()) << e.node;
    EXPECT_GT(CountNear(*plate, ScreenBox(node, plate->height).Inside(stripBox), e.colour, 50), 40 * Scale())
        << e.node << " is not drawn inside the strip";
  }

  // Into a room; its help window is drawn over the room's strip: taking the strip away changes
  // nothing on the screen where the window lies over it.
  SceneObject* quick = SceneObject::Find("btnStart");
  ASSERT_NE(quick, nullptr);
  quick->GetComponent<ZvButton>()->Press();
  ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
  StepFrames(30);
  SceneObject* roomBar = SceneObject::Find("BroadcastCanvas");
  ASSERT_NE(roomBar, nullptr);
  SceneObject* roomStrip = Child(roomBar, "NewBroadcast/Normal/Mask");
  ASSERT_NE(roomStrip, nullptr);
  ASSERT_NE(WindowManager::AddWindow<WindowBase>("HelpWindow", "", CreateWinMode::CloseCurWin, true, true),
            nullptr);
  ASSERT_TRUE(StepUntil([] { return SceneObject::Find("HelpWindow") != nullptr; }));
  StepFrames(10);
  Save("fish_shape_room_help.png");
  auto withStrip = window_->lastFrame();
  SceneObject* panel = Child(SceneObject::Find("HelpWindow"), "window");
  ASSERT_NE(panel, nullptr);
  const Box covered = ScreenBox(roomStrip, withStrip->height).Inside(ScreenBox(panel, withStrip->height));
  ASSERT_GT(covered.x1 - covered.x0, 100);
  ASSERT_GT(covered.y1 - covered.y0, 20);
  // One frame without the strip and without time passing, so that nothing else moves.
  roomBar->SetActive(false);
  host_->Step();
  auto withoutStrip = window_->lastFrame();
  EXPECT_LT(ChangedIn(*withStrip, *withoutStrip, covered, 30),
            (covered.x1 - covered.x0) * (covered.y1 - covered.y0) / 100)
      << "the strip shows through or over the window";
}

INSTANTIATE_TEST_SUITE_P(Windows, LargeScreen, ::testing::Values(Shape{1920, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

class SeatScreens : public ScreenShapes {
 protected:
  // One drawn part of a seat: where it lies on the frame and, for a text, its colour.
  struct Plate {
    std::string name;
    Box box;
    bool text;
    sdltest::Rgb colour;
  };
  // The shown parts of a seat: the join button of an empty seat; else the name, balance, gun
  // level, the gun's pictures and the gun-level buttons when shown.
  static std::vector<Plate> Plates(UserSeatPanel* panel, UserSeat seat, const Camera& camera,
                                   int frameHeight) {
    std::vector<Plate> plates;
    BaseSeatInfo* view = panel->seatView(seat);
    const std::string n = SeatName(seat);
    auto sprites = [&](SceneObject* root, const std::string& what) {
      if (root && root->activeInHierarchy())
        for (SpriteRenderer* r : root->GetComponentsInChildren<SpriteRenderer>())
          if (r->sprite())
            plates.push_back({n + " " + what, sdltest::WorldBox(camera, *r, frameHeight), false, {}});
    };
    if (view->joinView()->activeInHierarchy()) {
      sprites(view->joinView(), "join");
      return plates;
    }
    const std::pair<TextMesh*, const char*> texts[] = {
        {view->nameText(), "name"}, {view->scoreText(), "balance"}, {view->gunLevelText(), "level"}};
    for (const auto& [t, what] : texts) {
      if (t->text().empty()) continue;
      const Color c = t->color();
      plates.push_back({n + " " + what,
                        sdltest::WorldBox(camera, *t, frameHeight),
                        true,
                        {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}});
    }
    sprites(panel->gameObject()->FindChild("Gun/" + n), "gun");
    sprites(view->gunAdd(), "+");
    sprites(view->gunSub(), "-");
    return plates;
  }
};

// In a room every seat's name, balance, gun, level and buttons are drawn whole inside the
// screen, clear of the game panels' button lists (the menu's list unfolded) and of the other
// seats, on a 4:3, a 16:9 and a wide phone screen.
TEST_P(SeatScreens, EverySeatLiesInsideTheScreenAndClearOfTheButtonLists) {
  const Shape shape = GetParam();
  Open(shape.width, shape.height);
  if (!Opened()) return;
  ReachTheHall();
  ASSERT_NE(ActiveButton("btnStart"), nullptr);
  ActiveButton("btnStart")->Press();
  ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
  UserSeatPanel* panel = UserSeatPanel::instance();
  ASSERT_NE(panel, nullptr);
  const UserSeat seats[] = {UserSeat::leftTop, UserSeat::rightTop, UserSeat::rightBottom,
                            UserSeat::leftBottom};
  // The player and the server's two bots, with their names and balances written.
  ASSERT_TRUE(StepUntil([&] {
    int filled = 0;
    for (UserSeat s : seats)
      if (BaseSeatInfo* v = panel->seatView(s); v && v->uin() != 0 && !v->nameText()->text().empty())
        ++filled;
    return filled >= 3;
  })) << "the bots never sat down";
  // The menu's list unfolded: the right-hand list at its full size.
  ASSERT_NE(ActiveButton("BtnListShow"), nullptr);
  ActiveButton("BtnListShow")->Press();
  StepFrames(30);
  const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
  Save("fish_shape_seats_" + name + ".png");
  auto frame = window_->lastFrame();
  ASSERT_TRUE(frame);
  const Camera* camera = Camera::Find("GameCamera");
  ASSERT_NE(camera, nullptr);

  SceneObject* panels = SceneObject::Find("GamePanels");
  ASSERT_NE(panels, nullptr);
  std::vector<std::pair<std::string, Box>> lists;
  for (const char* path : {"GameMainPanel/BtnExit", "GameMainPanel/LeftListPanel/AutoFire",
                           "GameMainPanel/LeftListPanel/BtnRecharge", "GameMainPanel/LeftListPanel/BtnLock",
                           "BtnListShow", "BtnListPanel"}) {
    SceneObject* button = Child(panels, path);
    ASSERT_NE(button, nullptr) << path;
    if (button->activeInHierarchy()) lists.emplace_back(path, ScreenBox(button, frame->height));
  }
  ASSERT_GT(lists.back().second.x1 - lists.back().second.x0, 50) << "the menu's list is folded";

  const Box screen{0, 0, frame->width, frame->height};
  std::vector<std::pair<UserSeat, Plate>> all;
  for (UserSeat seat : seats)
    for (const Plate& p : Plates(panel, seat, *camera, frame->height)) all.emplace_back(seat, p);
  for (const auto& [seat, p] : all) {
    SCOPED_TRACE(p.name);
    EXPECT_TRUE(p.box.Within(screen))
        << "at " << p.box.x0 << ".." << p.box.x1 << " x " << p.box.y0 << ".." << p.box.y1;
    for (const auto& [list, box] : lists) EXPECT_FALSE(p.box.Overlaps(box)) << "over " << list;
    for (const auto& [other, q] : all)
      if (other != seat) EXPECT_FALSE(p.box.Overlaps(q.box)) << "over " << q.name;
    // Drawn there: its glyphs' colour fills part of its box.
    if (p.text) EXPECT_GT(CountNear(*frame, p.box.Inside(screen), p.colour, 40), 15) << "not drawn";
  }

  // Bullets start at the gun, and the own seat's "here" mask, shown as at the entry, lies
  // around it.
  for (UserSeat seat : seats)
    EXPECT_NEAR(
        panel->seatView(seat)->gunPoint().x,
        Child(panel->gameObject(), (std::string("Gun/") + SeatName(seat)).c_str())->transform()->position().x,
        1e-3)
        << SeatName(seat);
  auto self = ZvData::DataGame::Instance()->room()->getSelf();
  ASSERT_TRUE(self);
  const std::string own = SeatName(self->seat());
  SceneObject* mask = Child(Child(panel->gameObject()->parent(), "ShowTextPanel"),
                            ("ShowNotifyMgr/ShowHereMgr/" + own).c_str());
  ASSERT_NE(mask, nullptr);
  mask->SetActive(true);
  const float ownX = Child(panel->gameObject(), ("Gun/" + own).c_str())->transform()->position().x;
  EXPECT_NEAR(mask->transform()->position().x, ownX, 1e-3) << "the mask beside its seat";
}

INSTANTIATE_TEST_SUITE_P(Windows, SeatScreens,
                         ::testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{2340, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
