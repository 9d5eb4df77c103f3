// Small things a player meets in the hall, read from the drawn frame: the settings window's open
// language list hides what lies behind it, the volume sliders look disabled while the sound is
// muted, and the message box sets the buttons it shows side by side in its middle. Frames are
// written as PNGs next to the test program for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HallWindowFixture.h"
#include "app/hall/SettingWindow.h"
#include "engine/io/Picture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "resources/SoundManager.h"
#include "ui/MessageNotify.h"
#include "ui/WindowManager.h"

namespace {

using namespace engine;
using sdltest::Box;
using sdltest::Pixel;
using sdltest::Rgb;

class SettingsAndMessageWindow : public halltest::HallWindowFixture {
 protected:
  void TearDown() override {
    if (ZvLib::ISoundManager* sound = ZvLib::SoundManager::Instance()) sound->setIsMute(false);
    fishtest::ReleaseHall();
    HallWindowFixture::TearDown();
  }
  // The hall scene with its window manager, for the windows opened over it.
  bool OpenHall(std::string& why) {
    if (!OpenHallHost(why)) return false;
    std::vector<std::string> errors;
    if (!fishtest::InstantiateHall(errors)) {
      why = errors.empty() ? "no hall" : errors.front();
      return false;
    }
    Step(2);
    return true;
  }
  std::shared_ptr<const Picture> Frame(const std::string& png) {
    window_->SaveLastFrame((std::filesystem::current_path() / png).string());
    return window_->lastFrame();
  }
  static Box Shrunk(Box b, int by) { return {b.x0 + by, b.y0 + by, b.x1 - by, b.y1 - by}; }
  static Rgb At(const Picture& f, int x, int y) {
    const std::uint8_t* p = Pixel(f, x, y);
    return {p[0], p[1], p[2]};
  }
};

// The open list lies over the joystick panel's Confirm button: where Confirm is behind it and no
// row is in front, the frame shows the list's own colour, not Confirm's yellow through it.
TEST_F(SettingsAndMessageWindow, TheOpenLanguageListHidesTheConfirmButtonBehindIt) {
  std::string why;
  if (!OpenHall(why)) {
    ASSERT_TRUE(IsSkipped()) << why;
    return;
  }
  WindowManager::RegistWindow("SettingWindow", "UIPanel/SettingWindow");
  ASSERT_NE(WindowManager::AddWindow<SettingWindow>(CreateWinMode::CloseCurWin), nullptr);
  Step(3);
  auto closed = Frame("settings_list_closed.png");
  auto* panel = ZvLib::Extension::FindChild<VolumeSettingPanel>(
      SceneObject::Find("SettingWindow")->transform(), "window/VolumePanel");
  ASSERT_NE(panel, nullptr);
  panel->ToggleLanguageList();
  Step(3);
  ASSERT_TRUE(panel->languageListOpen());
  auto open = Frame("settings_list_open.png");

  SceneObject* list = Child("SettingWindow", "window/VolumePanel/Language/grpLanList");
  SceneObject* confirm = Child("SettingWindow", "window/JoyStickPanel/BtnConfirm");
  ASSERT_TRUE(list && confirm);
  // The list's colour is its picture's middle (the image is white, so it draws the picture as is).
  auto* image = list->GetComponent<ui::Image>();
  ASSERT_TRUE(image && image->sprite() && image->sprite()->texture && image->sprite()->texture->picture);
  const Sprite& sprite = *image->sprite();
  const Picture& sheet = *sprite.texture->picture;
  const std::uint8_t* middle = Pixel(sheet, static_cast<int>(sprite.rect.center().x),
                                     sheet.height - 1 - static_cast<int>(sprite.rect.center().y));
  const Rgb own{middle[0], middle[1], middle[2]};

  // Behind the list's inside (clear of its rounded border) and in front of nothing but Confirm.
  const Box behind =
      Shrunk(ScreenBox(list, open->height), 18).Inside(Shrunk(ScreenBox(confirm, open->height), 8));
  std::vector<Box> rows;
  Transform* content =
      Child("SettingWindow", "window/VolumePanel/Language/grpLanList/Viewport/Content")->transform();
  for (int i = 0; i < content->childCount(); ++i)
    if (SceneObject* cell = content->GetChild(i)->gameObject(); cell->activeSelf())
      rows.push_back(ScreenBox(cell, open->height));
  ASSERT_FALSE(rows.empty());
  int checked = 0, ownColour = 0, confirmShowedThere = 0;
  for (int y = behind.y0; y < behind.y1; ++y)
    for (int x = behind.x0; x < behind.x1; ++x) {
      bool inRow = false;
      for (const Box& r : rows) inRow |= x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
      if (inRow) continue;
      ++checked;
      ownColour += sdltest::Distance(Pixel(*open, x, y), own) <= 9;
      confirmShowedThere += sdltest::Distance(Pixel(*closed, x, y), own) > 120;
    }
  ASSERT_GT(checked, 1000) << "the list does not lie over Confirm";
  // Confirm's yellow is what lies there while the list is closed.
  EXPECT_GT(confirmShowedThere, checked * 9 / 10);
  EXPECT_EQ(ownColour, checked) << "the list lets what is behind it show through";
}

// With the sound muted the two volume sliders take no input, and they look it: each slider's
// picture is drawn in the disabled tint, pixel by pixel what the tint makes of the unmuted one over
// what lies below it.
TEST_F(SettingsAndMessageWindow, MutedVolumeSlidersAreDrawnInTheDisabledTint) {
  std::string why;
  if (!OpenHall(why)) {
    ASSERT_TRUE(IsSkipped()) << why;
    return;
  }
  ZvLib::ISoundManager* sound = ZvLib::SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  sound->setIsMute(false);
  WindowManager::RegistWindow("SettingWindow", "UIPanel/SettingWindow");
  ASSERT_NE(WindowManager::AddWindow<SettingWindow>(CreateWinMode::CloseCurWin), nullptr);
  Step(3);
  const char* paths[] = {"window/VolumePanel/BgmVolume/Slider", "window/VolumePanel/EffectsVolume/Slider"};
  std::vector<ui::Slider*> sliders;
  for (const char* path : paths) {
    SceneObject* o = Child("SettingWindow", path);
    ASSERT_NE(o, nullptr) << path;
    sliders.push_back(o->GetComponent<ui::Slider>());
    ASSERT_TRUE(sliders.back() && sliders.back()->IsInteractable() && sliders.back()->targetGraphic())
        << path;
  }
  auto unmuted = Frame("settings_unmuted.png");
  auto* toggle = ZvLib::Extension::FindChild<ui::Toggle>(SceneObject::Find("SettingWindow")->transform(),
                                                         "window/VolumePanel/MuteToggle");
  ASSERT_NE(toggle, nullptr);
  toggle->SetIsOn(true);
  Step(2);
  ASSERT_TRUE(sound->isMute());
  auto muted = Frame("settings_muted.png");
  // What lies below each slider's picture: the frame without it.
  for (ui::Slider* s : sliders) s->targetGraphic()->SetEnabled(false);
  Step(2);
  auto below = window_->lastFrame();
  for (ui::Slider* s : sliders) s->targetGraphic()->SetEnabled(true);

  for (ui::Slider* s : sliders) {
    SCOPED_TRACE(s->transform()->parent()->gameObject()->GetName());
    EXPECT_FALSE(s->IsInteractable());
    const Color tint = s->disabledColor();
    ASSERT_LT(tint.a, 1.f);
    const Box box = ScreenBox(s->targetGraphic()->gameObject(), muted->height);
    // The points where the picture covers what is below it: there the tint says what is drawn.
    int covered = 0, asTinted = 0;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) {
        const Rgb u = At(*unmuted, x, y), b = At(*below, x, y);
        if (std::abs(u[0] - b[0]) + std::abs(u[1] - b[1]) + std::abs(u[2] - b[2]) <= 90) continue;
        ++covered;
        const float k[3] = {tint.r, tint.g, tint.b};
        Rgb want;
        for (int c = 0; c < 3; ++c)
          want[c] = static_cast<int>(std::lround(u[c] * k[c] * tint.a + b[c] * (1 - tint.a)));
        asTinted += sdltest::Distance(Pixel(*muted, x, y), want) <= 15;
      }
    ASSERT_GT(covered, 200) << "the slider's picture is not on the frame";
    EXPECT_GT(asTinted, covered * 9 / 10) << asTinted << " of " << covered << " points drawn in the tint";
  }

  // Sound on again: the sliders look as before.
  toggle->SetIsOn(false);
  Step(2);
  auto again = Frame("settings_unmuted_again.png");
  for (ui::Slider* s : sliders)
    EXPECT_EQ(sdltest::ChangedIn(*unmuted, *again, ScreenBox(s->gameObject(), again->height), 30), 0);
}

// The message box with one, two or three of its buttons: the buttons shown are drawn side by side
// (closer than a button's width), as a group centred on the box, and nothing else is drawn in
// the buttons' row.
TEST_F(SettingsAndMessageWindow, TheMessageBoxSetsItsButtonsSideBySideInItsMiddle) {
  std::string why;
  if (!OpenHall(why)) {
    ASSERT_TRUE(IsSkipped()) << why;
    return;
  }
  using Type = IMessageNotify::ButtonType;
  MessageNotify* box = MessageNotify::Instance();
  ASSERT_NE(box, nullptr);
  box->showNotify("A question?", "");
  Step(3);
  auto bare = window_->lastFrame();
  SceneObject* frameNode = Child("MessageNotify", "window/Frame");
  SceneObject* ok = Child("MessageNotify", "window/Icon/btnOK");
  ASSERT_TRUE(frameNode && ok);
  const Box frameBox = ScreenBox(frameNode, bare->height);
  const Box okBox = ScreenBox(ok, bare->height);
  const int centre2 = frameBox.x0 + frameBox.x1;  // twice the box's centre
  const int buttonWidth = okBox.x1 - okBox.x0;

  struct Case {
    const char* name;
    std::vector<Type> buttons;
  };
  const Case cases[] = {
      {"gift question (Confirm, Cancel)", {Type::Confirm, Type::Cancel}},
      {"quit question (OK, Cancel)", {Type::OK, Type::Cancel}},
      {"a notice (Confirm)", {Type::Confirm}},
      {"all three", {Type::OK, Type::Confirm, Type::Cancel}},
  };
  int shot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Type t : c.buttons) box->setButton(t, std::string("Button"), nullptr);
    box->showNotify("A question?", "");
    Step(3);
    auto asked = Frame("message_box_" + std::to_string(++shot) + ".png");
    // The columns of the buttons' row where something is drawn over the bare box, as runs.
    std::vector<std::pair<int, int>> runs;
    for (int x = frameBox.x0; x < frameBox.x1; ++x) {
      int drawn = 0;
      for (int y = okBox.y0; y < okBox.y1; ++y) {
        const std::uint8_t* q = Pixel(*bare, x, y);
        drawn += sdltest::Distance(Pixel(*asked, x, y), {q[0], q[1], q[2]}) > 60;
      }
      if (drawn < 8) continue;
      if (!runs.empty() && runs.back().second == x)
        runs.back().second = x + 1;
      else
        runs.emplace_back(x, x + 1);
    }
    ASSERT_EQ(runs.size(), c.buttons.size());
    for (const auto& [x0, x1] : runs) EXPECT_NEAR(x1 - x0, buttonWidth, 10);
    EXPECT_NEAR(runs.front().first + runs.back().second, centre2, 3) << "the buttons are not centred";
    for (std::size_t i = 1; i < runs.size(); ++i)
      EXPECT_LT(runs[i].first - runs[i - 1].second, buttonWidth / 2) << "a gap between the buttons";
  }
  box->hide();
}

}  // namespace
