// The whole client in windows of the shapes players have (16:9 at two sizes, a wide phone
// screen and 4:3), read from the drawn frames: the interface scales with the screen's fixed side
// and its picture reaches the screen's edges, the message box's dim mask covers the whole screen,
// the broadcast strip's entries move, a big catch shows its four texts whole on its plate in the
// hall, the shop and a room in both languages, a plain entry after a big catch looks as one before
// any, in a room the windows cover the strip, the room's strip keeps clear of the room's name, and
// every seat lies whole on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../sdl/FramePixels.h"
#include "ShapedClientWindow.h"
#include "app/hall/NewBroadcastMgr.h"
#include "config/LanguageManager.h"
#include "data/DataGame.h"
#include "data/DataNewBroadcast.h"
#include "data/MessageBox.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "game/effects/ShowNotify.h"
#include "game/scene/GameController.h"
#include "game/shooting/UserSeats.h"
#include "ui/WindowManager.h"

namespace {

using namespace engine;

using gamewindow::Child;
using gamewindow::Shape;
using gamewindow::ShapeName;
using sdltest::Box;
using sdltest::CameraBox;
using sdltest::ChangedIn;
using sdltest::CountNear;
using sdltest::Distance;
using sdltest::Pixel;
using sdltest::Rgb;
using sdltest::ScreenBox;
using sdltest::ToggledIn;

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

class ScreenShapes : public gamewindow::ShapedClientWindow {
 protected:
  // A big catch (nickname, room id, fish kind id, coins) queued for the bars of `pos`.
  static ZvData::BroadcastPtr QueueBigCatch(std::vector<std::string> texts, std::int32_t pos) {
    auto news = std::make_shared<ZvData::BroadcastModel>();
    news->pos = pos;
    news->style = ZvData::BroadcastStyle::HitLargeRateFishEx;
    news->func = ZvData::BroadcastFunc::HitFish;
    news->contentList = std::move(texts);
    ZvData::DataNewBroadcast::Instance()->AddBroadcast(news);
    return news;
  }
  // Steps until the bar shows that broadcast and its plate lies whole inside the strip; the
  // plate's body, or null. The entry before it finishes its crossing first.
  SceneObject* PlateInside(SceneObject* bar, const ZvData::BroadcastPtr& news) {
    auto* mgr = bar->GetComponent<NewBroadcastMgr>();
    SceneObject* mask = Child(bar, "Fish/Mask");
    if (!mgr || !mask) return nullptr;
    // Long frames while the crossings before it take their seconds of the clock.
    if (!StepUntil([&] { return mgr->current() && mgr->current()->model() == news; },
                   fishtest::kHangLimit, 0.5))
      return nullptr;
    SceneObject* body = Child(mgr->current()->gameObject(), "Body");
    if (!body) return nullptr;
    // Then frames timed to end just after the plate's right edge has come into the strip: the
    // move is linear over the bar's crossing time.
    const float seconds = mgr->tweenTime;
    bool inside = false;
    for (int i = 0; i < 40 && !inside; ++i) {
      const int fh = window_->lastFrame()->height;
      const Box b = ScreenBox(body, fh), m = ScreenBox(mask, fh);
      inside = b.x0 >= m.x0 && b.x1 <= m.x1;
      if (inside || b.x0 < m.x0) break;
      const double speed = ((m.x1 - m.x0) + (b.x1 - b.x0)) / seconds;  // pixels a second
      clock_->Advance(std::clamp((b.x1 - m.x1 + 4) / speed, 1.0 / 30, 0.5));
      host_->Step();
    }
    return inside ? body : nullptr;
  }
  // Each of the plate's four texts shows whole: one line holding every character, and on the
  // frame its pixels lie inside its box and the plate and span the width of the whole text.
  void ExpectWholeTexts(const Picture& f, SceneObject* body, Box strip, const std::string& where) {
    const Box plate = ScreenBox(body, f.height);
    for (const char* name : {"Play_name", "scene_id", "fish_id", "gold_valu"}) {
      SceneObject* node = Child(body, name);
      ASSERT_NE(node, nullptr) << name;
      auto* text = node->GetComponent<ui::Text>();
      const std::string label = where + " " + name + " \"" + text->text() + "\"";
      ASSERT_FALSE(text->text().empty()) << label;
      const ui::TextLayout& layout = text->layout();
      EXPECT_EQ(layout.lines.size(), 1u) << label;
      EXPECT_EQ(layout.visibleUnits, static_cast<int>(ui::Utf8ToUtf16(text->text()).size())) << label;
      ui::TextSettings whole;
      whole.font = text->activeFont();
      whole.fontSize = layout.fontSizeUsed;
      const float width = ui::TextGenerator::PreferredWidth(text->text(), whole) * Scale();
      const Color c = text->color();
      const Rgb colour{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                       static_cast<int>(std::lround(c.b * 255))};
      // Every pixel of the text's colour in the strip (the strip clips what lies beyond it).
      int x0 = f.width, x1 = -1, y0 = f.height, y1 = -1, n = 0;
      for (int y = std::max(strip.y0, 0); y < std::min(strip.y1, f.height); ++y)
        for (int x = std::max(strip.x0, 0); x < std::min(strip.x1, f.width); ++x)
          if (Distance(Pixel(f, x, y), colour) <= 60) {
            x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1),
            ++n;
          }
      ASSERT_GT(n, 20) << label << " is not drawn";
      const Box box = ScreenBox(node, f.height).Inside(plate);
      EXPECT_GE(x0, box.x0 - 1) << label << " reaches out of its box on the left";
      EXPECT_LE(x1, box.x1 + 1) << label << " reaches out of its box on the right";
      EXPECT_GE(y0, box.y0 - 1) << label << " reaches out of its box at the top";
      EXPECT_LE(y1, box.y1 + 1) << label << " reaches out of its box at the bottom";
      EXPECT_GE(x1 - x0, 0.9 * width) << label << " is drawn narrower than the whole text";
    }
  }
  // The widest of the names the tables give in the current language, at the plate's size.
  static std::string Widest(const std::vector<std::string>& names) {
    ui::TextSettings s;
    s.font = ui::Font::Load(ui::Font::kDefaultPath);
    s.fontSize = 24;
    std::string best;
    float most = -1;
    for (const std::string& name : names)
      if (const float w = ui::TextGenerator::PreferredWidth(name, s); w > most) most = w, best = name;
    return best;
  }
  static void SwitchLanguage(std::int32_t type) {
    ZvLib::ILanguageManager* languages = ZvLib::LanguageManager::Instance();
    ASSERT_NE(languages->GetLanguageItemByType(type), nullptr);
    languages->SwitchLanguage(languages->GetLanguageItemByType(type));
  }

  // How the normal strip looks while a plain entry of the default text crosses it, a few seconds
  // after it started: the mean colour of the strip and the number of its pixels in the text's
  // white.
  struct StripLook {
    std::array<double, 3> mean{};
    int white = 0;
  };
  bool PlainLook(SceneObject* bar, StripLook& look) {
    auto* mgr = bar->GetComponent<NewBroadcastMgr>();
    SceneObject* mask = Child(bar, "Normal/Mask");
    if (!mgr || !mask) return false;
    const std::string text = ZvLib::LanguageManager::getValue(130469);
    const BroadcastItemBase* was = mgr->current();
    ZvData::BroadcastPtr wasModel = was ? was->model() : nullptr;
    // The next entry to start; a server's broadcast may come first, then the default text again.
    const bool started = StepUntil(
        [&] {
          const BroadcastItemBase* now = mgr->current();
          if (!now || (now == was && now->model() == wasModel)) return false;
          was = now;
          wasModel = now->model();
          return now->model()->style == ZvData::BroadcastStyle::Normal && now->model()->content == text;
        },
        fishtest::kHangLimit, 0.5);
    if (!started) return false;
    StepFrames(12, 0.5);
    auto f = window_->lastFrame();
    const Box b = ScreenBox(mask, f->height);
    int n = 0;
    look = {};
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x, ++n) {
        const std::uint8_t* p = Pixel(*f, x, y);
        for (int i = 0; i < 3; ++i) look.mean[i] += p[i];
        look.white += Distance(p, {255, 255, 255}) <= 60;
      }
    for (double& m : look.mean) m /= std::max(n, 1);
    return true;
  }
  static void ExpectSameLook(const StripLook& before, const StripLook& after, double tolerance,
                             const char* where) {
    ASSERT_GT(before.white, 100) << where << ": no white text in the strip";
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(after.mean[i], before.mean[i], tolerance) << where << ": channel " << i << " of the strip";
    EXPECT_GT(after.white, 0.8 * before.white) << where << ": the text is no longer white";
    EXPECT_LT(after.white, 1.25 * before.white) << where;
  }
};

constexpr std::int32_t kHallAndGame = static_cast<std::int32_t>(ZvData::BroadcastPos::Hall) |
                                      static_cast<std::int32_t>(ZvData::BroadcastPos::Fish);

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
                         ShapeName);

class LargeScreen : public ScreenShapes {};

// A big catch in the hall shows the player, the room's name, the fish's name and the coins on
// its plate; then, in a room, a window drawn over the strip hides it.
TEST_P(LargeScreen, ABigCatchShowsItsFourTextsAndARoomsWindowCoversTheStrip) {
  const Shape shape = GetParam();
  Open(shape.width, shape.height);
  if (!Opened()) return;
  ReachTheHall();

  const auto catchNews = QueueBigCatch({"Bot7", "16781313", "2", "12345"}, kHallAndGame);
  SceneObject* bar = Child(SceneObject::Find("HallCanvas"), "MainPanel/NewBroadcast");
  ASSERT_NE(bar, nullptr);
  SceneObject* mask = Child(bar, "Fish/Mask");
  ASSERT_NE(mask, nullptr);
  // The plain entry shown now finishes its crossing first; then the plate's body slides in
  // until all of it lies inside the strip.
  SceneObject* body = PlateInside(bar, catchNews);
  ASSERT_NE(body, nullptr) << "the plate never lay inside its strip";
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

INSTANTIATE_TEST_SUITE_P(Windows, LargeScreen, ::testing::Values(Shape{1920, 1080}), ShapeName);

class DesignScreen : public ScreenShapes {};

// The plate's four texts show whole for the longest values they carry: the server's name for the
// largest uin, the longest nicknames the nick rules allow (eight characters, wide Latin or
// Chinese), the widest room and fish names of the tables, the largest coin amount of the message;
// in both languages, on the hall's bar, the shop's and a room's.
TEST_P(DesignScreen, TheBigCatchPlateShowsItsLongestTextsWholeInTheHallTheShopAndARoom) {
  Open(GetParam().width, GetParam().height);
  if (!Opened()) return;
  ReachTheHall();
  const std::vector<std::string> roomIds = {"16781312", "16781313", "16781314",
                                            "16781315", "16781316", "16781317"};
  const std::vector<std::string> fishIds = {"1", "2", "3", "10", "20", "21", "30", "40", "135", "138"};
  struct Language {
    std::int32_t type;
    const char* name;
    std::vector<std::string> nicks;
  };
  const Language languages[] = {
      {ZvLib::LanguageTypeDefine::LAN_zh_cn, "Chinese", {"鲸鲸鲸鲸鲸鲸鲸鲸", "Player4294967295", "WWWWWWWW"}},
      {ZvLib::LanguageTypeDefine::LAN_en_us,
       "English",
       {"Player4294967295", "WWWWWWWW", "鲸鲸鲸鲸鲸鲸鲸鲸"}}};
  // The widest room and fish names of a language, by the ids the catch carries.
  auto widestIds = [&](std::string& room, std::string& fish) {
    std::vector<std::string> names;
    for (const std::string& id : roomIds) names.push_back(BroadcastItemFish::RoomName(id));
    room = roomIds[std::find(names.begin(), names.end(), Widest(names)) - names.begin()];
    names.clear();
    for (const std::string& id : fishIds) names.push_back(BroadcastItemFish::FishName(id, 1));
    fish = fishIds[std::find(names.begin(), names.end(), Widest(names)) - names.begin()];
  };
  auto check = [&](SceneObject* bar, std::int32_t pos, const char* place, bool everyNick) {
    ASSERT_NE(bar, nullptr) << place;
    SceneObject* mask = Child(bar, "Fish/Mask");
    ASSERT_NE(mask, nullptr) << place;
    for (const Language& l : languages) {
      SwitchLanguage(l.type);
      std::string room, fish;
      widestIds(room, fish);
      for (std::size_t i = 0; i < (everyNick ? l.nicks.size() : 1); ++i) {
        const auto news = QueueBigCatch({l.nicks[i], room, fish, "4294967295"}, pos);
        SceneObject* body = PlateInside(bar, news);
        const std::string where = std::string(place) + ", " + l.name + ", " + l.nicks[i];
        ASSERT_NE(body, nullptr) << where << ": the plate never lay inside its strip";
        auto f = window_->lastFrame();
        Save(std::string("fish_plate_") + place + "_" + l.name + "_" + std::to_string(i) + ".png");
        ExpectWholeTexts(*f, body, ScreenBox(mask, f->height), where);
      }
    }
  };

  check(Child(SceneObject::Find("HallCanvas"), "MainPanel/NewBroadcast"), kHallAndGame, "hall", true);

  WindowBase* shop =
      WindowManager::AddWindow<WindowBase>("MallWindow", "", CreateWinMode::CloseCurWin, true, true);
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(StepUntil([] { return SceneObject::Find("MallWindow") != nullptr; })) << "no shop";
  check(Child(SceneObject::Find("MallWindow"), "window/NewBroadcast"),
        static_cast<std::int32_t>(ZvData::BroadcastPos::Mall), "shop", false);
  shop->Close();
  StepFrames(5);

  ZvData::DataNewBroadcast::Instance()->Clear();
  SceneObject* quick = SceneObject::Find("btnStart");
  ASSERT_NE(quick, nullptr);
  quick->GetComponent<ZvButton>()->Press();
  ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
  check(Child(SceneObject::Find("BroadcastCanvas"), "NewBroadcast"), kHallAndGame, "room", false);
}

// Once a big catch has shown, a plain entry looks as one before any: the big-catch look goes
// when the plain one comes, in the hall and in a room.
TEST_P(DesignScreen, APlainEntryAfterABigCatchLooksAsOneBeforeAny) {
  Open(GetParam().width, GetParam().height);
  if (!Opened()) return;
  ReachTheHall();
  // Each place gets its own big catch, so that the room's bar starts without one.
  auto compare = [&](SceneObject* bar, ZvData::BroadcastPos pos, double tolerance, const char* place) {
    ASSERT_NE(bar, nullptr) << place;
    StripLook before, after;
    ASSERT_TRUE(PlainLook(bar, before)) << place << ": no plain entry";
    const auto news = QueueBigCatch({"Bot7", "16781313", "2", "12345"}, static_cast<std::int32_t>(pos));
    auto* mgr = bar->GetComponent<NewBroadcastMgr>();
    ASSERT_TRUE(StepUntil([&] { return mgr->current() && mgr->current()->model() == news; },
                          fishtest::kHangLimit, 0.5))
        << place << ": no big catch shown";
    ASSERT_TRUE(PlainLook(bar, after)) << place << ": no plain entry after the big catch";
    Save(std::string("fish_plain_after_catch_") + place + ".png");
    ExpectSameLook(before, after, tolerance, place);
  };
  compare(Child(SceneObject::Find("HallCanvas"), "MainPanel/NewBroadcast"), ZvData::BroadcastPos::Hall, 6,
          "hall");

  SceneObject* quick = SceneObject::Find("btnStart");
  ASSERT_NE(quick, nullptr);
  quick->GetComponent<ZvButton>()->Press();
  ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
  // Fish swim behind the strip, so its mean colour varies a little from frame to frame.
  compare(Child(SceneObject::Find("BroadcastCanvas"), "NewBroadcast"), ZvData::BroadcastPos::Fish, 14,
          "room");
}

INSTANTIATE_TEST_SUITE_P(Windows, DesignScreen, ::testing::Values(Shape{1280, 720}), ShapeName);

class StartShapes : public ScreenShapes {};

// The logo and the update scene fill the screen on a 4:3 and a wide screen: no black band beside
// or above their pictures.
TEST_P(StartShapes, TheLogoAndTheUpdateSceneFillTheScreen) {
  const Shape shape = GetParam();
  Open(shape.width, shape.height);
  if (!Opened()) return;
  ASSERT_TRUE(ZvLib::BeginClientRun({}));
  for (const auto& [scene, root] :
       {std::pair{ZvLib::SCENE::LOGO, "LogoCanvas"}, std::pair{ZvLib::SCENE::UPDATE, "UpdateCanvas"}}) {
    SCOPED_TRACE(root);
    ASSERT_TRUE(StepUntil([&] { return Scene() == scene && SceneObject::Find(root); }));
    StepFrames(3);
    auto frame = window_->lastFrame();
    ASSERT_TRUE(frame);
    const int w = frame->width, h = frame->height;
    for (const auto& [x, y] : {std::pair{2, h / 2}, std::pair{w - 3, h / 2}, std::pair{w / 2, 2},
                               std::pair{w / 2, h - 3}, std::pair{2, 2}, std::pair{w - 3, h - 3}}) {
      const std::uint8_t* p = Pixel(*frame, x, y);
      EXPECT_GT(p[0] + p[1] + p[2], 60) << "black at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, StartShapes, ::testing::Values(Shape{1024, 768}, Shape{2340, 1080}),
                         ShapeName);

class HallShapes : public ScreenShapes {};

// The hall's news strip hangs just below the top bar on every shape: a screen taller than 16:9
// leaves no band of sea between the two.
TEST_P(HallShapes, TheNewsStripHangsJustBelowTheTopBar) {
  Open(GetParam().width, GetParam().height);
  if (!Opened()) return;
  ReachTheHall();
  SceneObject* hall = SceneObject::Find("HallCanvas");
  SceneObject* top = Child(hall, "MainPanel/TopPanel");
  SceneObject* bar = Child(hall, "MainPanel/NewBroadcast");
  ASSERT_TRUE(top && bar);
  Save("fish_hall_strip_" + ShapeName({GetParam(), 0}) + ".png");
  const Box topBox = DrawnBox(top);
  const Box stripBox = DrawnBox(bar);
  ASSERT_LT(topBox.y0, topBox.y1) << "no top bar drawn";
  ASSERT_LT(stripBox.y0, stripBox.y1) << "no strip drawn";
  EXPECT_GE(stripBox.y0, topBox.y1 - 1) << "the strip lies over the top bar";
  EXPECT_LE(stripBox.y0, topBox.y1 + 4) << "sea between the top bar and the strip";
}

INSTANTIATE_TEST_SUITE_P(Windows, HallShapes,
                         ::testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{2340, 1080}), ShapeName);

class RoomShapes : public ScreenShapes {};

// The room's strip and the room's name plate, shown on entry, never lie over each other; on 16:9
// and wider screens the strip stays where it always was.
TEST_P(RoomShapes, TheNewsStripKeepsClearOfTheRoomsNamePlate) {
  const Shape shape = GetParam();
  Open(shape.width, shape.height);
  if (!Opened()) return;
  ReachTheHall();
  SceneObject* quick = SceneObject::Find("btnStart");
  ASSERT_NE(quick, nullptr);
  quick->GetComponent<ZvButton>()->Press();
  ASSERT_TRUE(StepUntil(InARoom)) << "no room entered" << ServerLog();
  // The name is shown afresh, so that it stands at full strength for the whole check.
  auto* texts = dynamic_cast<IGameShowTextMgr*>(GameController::Instance()->showTextMgr());
  ASSERT_NE(texts, nullptr);
  texts->roomNameMgr()->show(ShowRoomNameMgr::RoomName());
  StepFrames(5);
  SceneObject* names = SceneObject::Find("ShowRoomNameMgr");
  ASSERT_NE(names, nullptr);
  SceneObject* plate = nullptr;
  for (int i = 0; i < names->transform()->childCount(); ++i)
    if (SceneObject* o = names->transform()->GetChild(i)->gameObject(); o->activeInHierarchy())
      plate = Child(o, "Plate");
  ASSERT_NE(plate, nullptr) << "no room name shown";
  SceneObject* camera = SceneObject::Find("GameCamera");
  ASSERT_TRUE(camera && camera->GetComponent<Camera>());
  SceneObject* roomBar = SceneObject::Find("BroadcastCanvas");
  ASSERT_NE(roomBar, nullptr);
  SceneObject* strip = Child(roomBar, "NewBroadcast/Normal");
  ASSERT_TRUE(strip && strip->activeInHierarchy());

  const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
  Save("fish_room_name_" + name + ".png");
  auto withStrip = window_->lastFrame();
  const Box plateBox = CameraBox(plate, *camera->GetComponent<Camera>(), withStrip->height);
  const Box stripBox = ScreenBox(strip, withStrip->height);
  EXPECT_FALSE(plateBox.Overlaps(stripBox))
      << "the strip (rows " << stripBox.y0 << " to " << stripBox.y1 << ") lies over the name plate (rows "
      << plateBox.y0 << " to " << plateBox.y1 << ")";
  if (shape.width * 9 >= shape.height * 16) EXPECT_NEAR(stripBox.y0, 156 * Scale(), 1.5);
  // On the frame: taking the strip away, without time passing, changes nothing on the plate.
  ASSERT_GT(CountNear(*withStrip, plateBox, {255, 255, 255}, 60), 30) << "the room's name is not drawn";
  roomBar->SetActive(false);
  host_->Step();
  auto withoutStrip = window_->lastFrame();
  roomBar->SetActive(true);
  host_->Step();
  auto withStripAgain = window_->lastFrame();
  EXPECT_EQ(ToggledIn(*withStrip, *withoutStrip, *withStripAgain,
                      plateBox.Inside({0, 0, shape.width, shape.height}), 30),
            0)
      << "the strip is drawn over the room's name";
}

INSTANTIATE_TEST_SUITE_P(Windows, RoomShapes,
                         ::testing::Values(Shape{1280, 720}, Shape{1024, 768}, Shape{2340, 1080}), ShapeName);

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
// screen, clear of the game panels' button lists (the menu's list unfolded), of the practice
// room's clock and of the other seats, on a 4:3, a 16:9 and a wide phone screen.
TEST_P(SeatScreens, EverySeatLiesInsideTheScreenAndClearOfTheButtonLists) {
  const Shape shape = GetParam();
  // The player and the server's two bots, with their names and balances written.
  if (!OpenInARoom(3)) return;
  UserSeatPanel* panel = UserSeatPanel::instance();
  // The menu's list unfolded: the right-hand list at its full size.
  ASSERT_NE(ActiveButton("BtnListShow"), nullptr);
  ActiveButton("BtnListShow")->Press();
  // The practice room's clock between the two top seats, as that room shows it.
  SceneObject* panels = SceneObject::Find("GamePanels");
  ASSERT_NE(panels, nullptr);
  SceneObject* clock = Child(panels, "GameMainPanel/ExpTime");
  ASSERT_NE(clock, nullptr);
  clock->SetActive(true);
  Child(clock, "Text")->GetComponent<ui::Text>()->SetText("59:59");
  StepFrames(30);
  // The widest balances a seat shows in a room (seven digits), drawn without time passing.
  for (UserSeat s : kSeats)
    if (BaseSeatInfo* v = panel->seatView(s); v && v->uin() != 0) v->scoreText()->SetText("9999999");
  host_->Step();
  const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
  Save("fish_shape_seats_" + name + ".png");
  auto frame = window_->lastFrame();
  ASSERT_TRUE(frame);
  const Camera* camera = Camera::Find("GameCamera");
  ASSERT_NE(camera, nullptr);

  const std::vector<std::pair<std::string, Box>> lists = RoomButtons(frame->height);
  ASSERT_FALSE(lists.empty());
  ASSERT_GT(lists.back().second.x1 - lists.back().second.x0, 50) << "the menu's list is folded";

  const Box screen{0, 0, frame->width, frame->height};
  std::vector<std::pair<UserSeat, Plate>> all;
  for (UserSeat seat : kSeats)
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
  for (UserSeat seat : kSeats)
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
                         ::testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{2340, 1080}), ShapeName);

}  // namespace
