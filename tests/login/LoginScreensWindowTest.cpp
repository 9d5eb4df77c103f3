// The screens before the hall in a real window, read back from the drawn frames: the phone
// form names its two fields in each language (a label beside each, a hint inside while empty);
// the platform login row stands centred whether or not the login type shows its guest button;
// windows and boxes hide what lies beneath them.
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../sdl/CapturingWindow.h"
#include "../sdl/FramePixels.h"
#include "../sdl/XvfbDisplay.h"
#include "config/ClientInfo.h"
#include "config/LanguageManager.h"
#include "data/MessageBox.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "support/HallSetup.h"
#include "ui/OverlayServices.h"
#include "ui/WindowManager.h"

namespace {

using namespace engine;
using sdltest::Box;
using sdltest::Distance;
using sdltest::Pixel;
using sdltest::Rgb;

// Pixels of the box farther than `tolerance` from the colour.
int Differing(const Picture& p, Box b, const Rgb& c, int tolerance) {
  return (b.x1 - b.x0) * (b.y1 - b.y0) - sdltest::CountNear(p, b, c, tolerance);
}
// The leftmost and rightmost pixel of the row close to the colour; {-1, -1} when none is.
std::array<int, 2> Span(const Picture& p, int y, const Rgb& c) {
  std::array<int, 2> span{-1, -1};
  for (int x = 0; x < p.width; ++x)
    if (Distance(Pixel(p, x, y), c) < 40) {
      if (span[0] < 0) span[0] = x;
      span[1] = x;
    }
  return span;
}

class LoginScreensWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (sdltest::XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    fishtest::UseCheckoutPackage();
    std::string why;
    host_ = sdltest::OpenCapturingHost(clock_, window_, &why);
    ASSERT_TRUE(host_) << why;
  }
  void TearDown() override {
    host_.reset();
    fishtest::ReleaseHall();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock_->Advance(1.0 / 30);
      host_->Step();
    }
  }
  // Loads a scene as the client does and runs its first frames.
  void Load(const char* path) {
    auto op = SceneLoader::LoadSceneAsync(path);
    ASSERT_NE(op, nullptr);
    for (int i = 0; i < 30 && !op->isDone(); ++i) Step(1);
    ASSERT_TRUE(op->isDone() && !op->failed()) << op->error();
    Step(3);
  }
  std::shared_ptr<const Picture> Frame() {
    auto frame = window_->lastFrame();
    EXPECT_TRUE(frame);
    return frame;
  }
  void Save(const std::string& name) {
    window_->SaveLastFrame((std::filesystem::temp_directory_path() / (name + ".png")).string());
  }

  std::unique_ptr<Host> host_;
  ManualClock* clock_ = nullptr;
  SdlBackend* window_ = nullptr;
};

// ---- the phone form's labels ----

struct Language {
  std::int32_t type;
  const char* name;
  friend void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }
};

class PhoneFormLabels : public LoginScreensWindow, public ::testing::WithParamInterface<Language> {};

TEST_P(PhoneFormLabels, EachFieldHasItsLabelBesideItAndItsHintInside) {
  ZvLib::ILanguageManager* languages = ZvLib::LanguageManager::Instance();
  languages->SwitchLanguage(languages->GetLanguageItemByType(GetParam().type));
  Load("Scenes/Login");
  Save(std::string("fish_login_form_") + GetParam().name);
  auto frame = Frame();
  ASSERT_TRUE(frame);
  SceneObject* canvas = SceneObject::Find("LoginCanvas");
  ASSERT_NE(canvas, nullptr);
  struct Field {
    const char* path;
    int label;  // language keys
    int hint;
    int y;  // the field's middle on the screen
  } fields[] = {{"MainPanel/LoginPanel/InputAccount", 310101, 130060, 280},
                {"MainPanel/LoginPanel/InputPasswd", 310102, 310103, 370}};
  const Rgb background{0x10, 0x30, 0x4A};
  for (const Field& f : fields) {
    SCOPED_TRACE(f.path);
    // The label, right-aligned left of the field (which spans x 380 to 900, 70 high).
    EXPECT_GT(Differing(*frame, {130, f.y - 30, 372, f.y + 30}, background, 60), 150);
    // The hint, on the field's own colour, which its right end shows.
    const std::uint8_t* fill = Pixel(*frame, 895, f.y);
    EXPECT_GT(Differing(*frame, {390, f.y - 30, 880, f.y + 30}, {fill[0], fill[1], fill[2]}, 60), 150);
    // ... in the chosen language.
    auto* label = ZvLib::Extension::FindChild<ui::Text>(canvas->transform(), std::string(f.path) + "Label");
    auto* field = ZvLib::Extension::FindChild<ui::InputField>(canvas->transform(), f.path);
    ASSERT_TRUE(label && field);
    EXPECT_EQ(label->text(), ZvLib::LanguageManager::getValue(f.label));
    auto* hint = dynamic_cast<ui::Text*>(field->placeholder());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), ZvLib::LanguageManager::getValue(f.hint));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PhoneFormLabels,
                         ::testing::Values(Language{ZvLib::LanguageTypeDefine::LAN_zh_cn, "zh_cn"},
                                           Language{ZvLib::LanguageTypeDefine::LAN_en_us, "en_us"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(info.param.name);
                         });

// ---- the platform login row ----

struct PlatformRow {
  const char* scene;
  std::int32_t loginType;
  bool guest;  // the guest button shows beside the platform one
  const char* name;
  friend void PrintTo(const PlatformRow& r, std::ostream* os) { *os << r.name; }
};

class PlatformLoginRow : public LoginScreensWindow, public ::testing::WithParamInterface<PlatformRow> {};

TEST_P(PlatformLoginRow, StandsCentredOnTheScreen) {
  ZvLib::ClientInfo::Instance()->loginType(GetParam().loginType);
  Load(GetParam().scene);
  Save(std::string("fish_platform_login_") + GetParam().name);
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // Both buttons are 280 wide and stand 40 below the middle; 40 apart when both show.
  const int row = 400;
  const std::array<int, 2> platform = Span(*frame, row, {0xE8, 0xB0, 0x20});
  const std::array<int, 2> guest = Span(*frame, row, {0x60, 0xC0, 0x60});
  ASSERT_GE(platform[0], 0) << "no platform login button";
  EXPECT_NEAR(platform[1] - platform[0] + 1, 280, 2);
  if (GetParam().guest) {
    ASSERT_GE(guest[0], 0) << "no guest button";
    EXPECT_NEAR((platform[0] + platform[1]) / 2.0, 640 - 160, 2);
    EXPECT_NEAR((guest[0] + guest[1]) / 2.0, 640 + 160, 2);
  } else {
    EXPECT_EQ(guest[0], -1) << "a guest button shows";
    EXPECT_NEAR((platform[0] + platform[1]) / 2.0, 640, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    LoginTypes, PlatformLoginRow,
    ::testing::Values(PlatformRow{"Scenes/Login_SdkAndGuest", 1, false, "platform"},
                      PlatformRow{"Scenes/Login_Yuenan", 2, false, "multi"},
                      PlatformRow{"Scenes/Login_SdkAndGuest", 3, true, "platform_and_guest"},
                      PlatformRow{"Scenes/LoginWechat", 4, false, "wechat"}),
    [](const ::testing::TestParamInfo<PlatformRow>& info) { return std::string(info.param.name); });

// ---- windows and boxes ----

struct Cover {
  const char* name;
  void (*open)();
  Box inside;  // the window's frame less its rounded border
  friend void PrintTo(const Cover& c, std::ostream* os) { *os << c.name; }
};

class WindowCover : public LoginScreensWindow, public ::testing::WithParamInterface<Cover> {};

TEST_P(WindowCover, ShowsNothingOfWhatLiesBeneath) {
  fishtest::InstallHallManagers();
  ZvLib::RegisterOverlayServices();
  WindowManager::RegistWindow("AgreementWindow", "UIPanel/AgreementWindow");
  std::vector<std::string> errors;
  ASSERT_TRUE(fishtest::InstantiateHall(errors)) << (errors.empty() ? "" : errors.front());
  Step(2);
  // A plain picture over the whole hall, under its windows, that turns from white to black.
  SceneObject* canvas = SceneObject::Find("HallCanvas");
  ASSERT_NE(canvas, nullptr);
  SceneObject* under = SceneObject::Create("Under", canvas);
  auto* rect = ui::RectTransform::Ensure(under);
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  auto* picture = under->AddComponent<ui::Image>();
  picture->SetColor(Color(1, 1, 1, 1));
  under->transform()->SetSiblingIndex(canvas->FindChild("Windows")->transform()->GetSiblingIndex());

  GetParam().open();
  Step(3);
  Save(std::string("fish_cover_") + GetParam().name);
  auto white = Frame();
  picture->SetColor(Color(0, 0, 0, 1));
  Step(2);
  auto black = Frame();
  ASSERT_TRUE(white && black);
  // Beside the window the change shows (through its mask), inside the frame it does not.
  EXPECT_GT(sdltest::ChangedIn(*white, *black, {20, 300, 190, 420}, 30), 10000);
  EXPECT_EQ(sdltest::ChangedIn(*white, *black, GetParam().inside, 3), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, WindowCover,
    ::testing::Values(Cover{"agreement",
                            [] {
                              WindowManager::AddWindow<WindowBase>(
                                  "AgreementWindow", "", CreateWinMode::CloseCurWin, true, true, std::any(0));
                            },
                            {246, 96, 1034, 624}},
                      Cover{"message_box",
                            [] { ZvLib::NotifyBox::ShowText("A notice over the hall."); },
                            {246, 176, 1034, 544}}),
    [](const ::testing::TestParamInfo<Cover>& info) { return std::string(info.param.name); });

}  // namespace
