// The phone login scene in a real window: the scene loads as the client loads it, a number
// typed into the phone field shows in the field's text and on the screen, and the focused
// field shows its caret at the end of what was typed.
#include <SDL.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../templates/RegisterEverything.h"
#include "CapturingWindow.h"
#include "FramePixels.h"
#include "MouseEvents.h"
#include "XvfbDisplay.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Screen.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "framework/Extension.h"

namespace {

using namespace engine;
using sdltest::XvfbDisplay;

class LoginFormWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (XvfbDisplay::display().empty()) GTEST_SKIP() << "no X display (set DISPLAY or install Xvfb)";
    RegisterEverything();
  }
  void TearDown() override { Screen::Reset(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock_->Advance(1.0 / 30);
      host_->Step();
    }
  }
  // How many pixels differ between two captured frames.
  static int Changed(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
      if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
    return n;
  }

  // Opens the window, loads the login scene as the client does and returns its phone field.
  ui::InputField* OpenPhoneField() {
    std::string why;
    host_ = sdltest::OpenCapturingHost(clock_, window_, &why);
    EXPECT_TRUE(host_) << "window on " << XvfbDisplay::display() << ": " << why;
    if (!host_) return nullptr;
    SceneObject* eventSystem = SceneObject::Create("EventSystem");
    events_ = eventSystem->AddComponent<ui::EventSystem>();
    DontDestroyOnLoad(eventSystem);
    auto op = SceneLoader::LoadSceneAsync("Scenes/Login");
    EXPECT_NE(op, nullptr);
    if (!op) return nullptr;
    for (int i = 0; i < 30 && !op->isDone(); ++i) Step();
    EXPECT_TRUE(op->isDone() && !op->failed()) << op->error();
    Step(2);
    SceneObject* canvas = SceneObject::Find("LoginCanvas");
    EXPECT_NE(canvas, nullptr);
    if (!canvas) return nullptr;
    auto* phone =
        ZvLib::Extension::FindChild<ui::InputField>(canvas->transform(), "MainPanel/LoginPanel/InputAccount");
    EXPECT_TRUE(phone && phone->textComponent()) << "no phone field with a text to show what is typed";
    return phone && phone->textComponent() ? phone : nullptr;
  }
  bool Type(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window_->window());
    SDL_strlcpy(e.text.text, typed, sizeof e.text.text);
    if (SDL_PushEvent(&e) != 1) return false;
    Step(2);
    return true;
  }

  SdlBackend* window_ = nullptr;
  ui::EventSystem* events_ = nullptr;
  ManualClock* clock_ = nullptr;
  std::unique_ptr<Host> host_;
};

TEST_F(LoginFormWindow, ATypedPhoneNumberShowsInThePhoneField) {
  ui::InputField* phone = OpenPhoneField();
  ASSERT_TRUE(phone);

  events_->SetSelectedGameObject(phone->gameObject());
  phone->ActivateInputField();
  Step(2);
  const auto before = window_->lastFrame();
  ASSERT_NE(before, nullptr);
  ASSERT_TRUE(Type("13812345678")) << SDL_GetError();
  EXPECT_EQ(phone->text(), "13812345678");
  EXPECT_EQ(phone->textComponent()->text(), "13812345678");
  // Eleven digits are far more than a caret's blink.
  EXPECT_GT(Changed(before->rgba, window_->lastFrame()->rgba), 100);
  window_->SaveLastFrame("/tmp/platform-login-typed.png");
}

// Where the shown text's last glyph ends on the frame (pixels from the left), as the layout
// placed it for drawing.
float TextEndOnFrame(ui::Text& text) {
  const auto& quads = text.shownLayout().vertices;
  float right = -1e9f;
  for (std::size_t i = quads.size() >= 4 ? quads.size() - 4 : 0; i < quads.size(); ++i)
    right = std::max(right, text.transform()->TransformPoint(quads[i].position).x);
  return right;
}

// The box of the dark pixels (the field's text colour) in a box of the frame; x0 >= x1 when none.
sdltest::Box DarkIn(const Picture& f, sdltest::Box within) {
  sdltest::Box out{within.x1, within.y1, within.x0, within.y0};
  for (int y = std::max(within.y0, 0); y < std::min(within.y1, f.height); ++y)
    for (int x = std::max(within.x0, 0); x < std::min(within.x1, f.width); ++x) {
      const std::uint8_t* p = sdltest::Pixel(f, x, y);
      if (std::max({p[0], p[1], p[2]}) >= 100) continue;
      out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x + 1), std::max(out.y1, y + 1)};
    }
  return out;
}

TEST_F(LoginFormWindow, TheFocusedPhoneFieldShowsItsCaretAfterTheTypedText) {
  ui::InputField* phone = OpenPhoneField();
  ASSERT_TRUE(phone);
  ui::Text& text = *phone->textComponent();
  const int height = window_->pixelHeight();
  const sdltest::Box field = sdltest::ScreenBox(phone->gameObject(), height);
  // Right of the last glyph, inside the field: where the caret stands and nothing else draws.
  auto afterText = [&] {
    const int end = static_cast<int>(std::ceil(TextEndOnFrame(text)));
    return sdltest::Box{end + 1, field.y0, end + 16, field.y1};
  };

  ASSERT_TRUE(sdltest::Click(window_->window(), (field.x0 + field.x1) / 2, (field.y0 + field.y1) / 2,
                             [&] { Step(); }));
  ASSERT_TRUE(phone->isFocused()) << "a click into the field gave it no focus";
  ASSERT_TRUE(Type("138")) << SDL_GetError();
  ASSERT_EQ(phone->text(), "138");
  const sdltest::Box first = DarkIn(*window_->lastFrame(), afterText());
  window_->SaveLastFrame("/tmp/platform-login-caret.png");
  ASSERT_LT(first.x0, first.x1) << "no caret after the typed text";
  // A bar of the line's height, a few pixels wide, right at the text's end.
  EXPECT_LE(first.x1 - first.x0, 4);
  EXPECT_GE(first.y1 - first.y0, 22);
  EXPECT_LE(first.x0, afterText().x0 + 3);

  ASSERT_TRUE(Type("9")) << SDL_GetError();
  const sdltest::Box second = DarkIn(*window_->lastFrame(), afterText());
  ASSERT_LT(second.x0, second.x1) << "no caret after the next digit";
  EXPECT_GT(second.x0, first.x0 + 8) << "the caret did not move right with the typed digit";
  EXPECT_GE(second.y1 - second.y0, 22);

  // Focus leaves with a press outside the field: the caret goes and does not blink back.
  ASSERT_TRUE(sdltest::Click(window_->window(), 20, height - 20, [&] { Step(); }));
  ASSERT_FALSE(phone->isFocused());
  for (int i = 0; i < 3; ++i) {
    Step(10);
    const sdltest::Box gone = DarkIn(*window_->lastFrame(), afterText());
    EXPECT_GE(gone.x0, gone.x1) << "a caret without the focus, " << (i + 1) * 10 << " frames on";
  }
  EXPECT_EQ(phone->text(), "1389");
}

}  // namespace
