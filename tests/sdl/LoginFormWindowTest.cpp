// The phone login scene in a real window: the scene loads as the client loads it, and a number
// typed into the phone field shows in the field's text and on the screen.
#include <SDL.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../templates/RegisterEverything.h"
#include "CapturingWindow.h"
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

  SdlBackend* window_ = nullptr;
  ManualClock* clock_ = nullptr;
  std::unique_ptr<Host> host_;
};

TEST_F(LoginFormWindow, ATypedPhoneNumberShowsInThePhoneField) {
  std::string why;
  host_ = sdltest::OpenCapturingHost(clock_, window_, &why);
  ASSERT_TRUE(host_) << "window on " << XvfbDisplay::display() << ": " << why;
  SceneObject* eventSystem = SceneObject::Create("EventSystem");
  auto* events = eventSystem->AddComponent<ui::EventSystem>();
  DontDestroyOnLoad(eventSystem);

  auto op = SceneLoader::LoadSceneAsync("Scenes/Login");
  ASSERT_NE(op, nullptr);
  for (int i = 0; i < 30 && !op->isDone(); ++i) Step();
  ASSERT_TRUE(op->isDone() && !op->failed()) << op->error();
  Step(2);
  SceneObject* canvas = SceneObject::Find("LoginCanvas");
  ASSERT_NE(canvas, nullptr);
  auto* phone = ZvLib::Extension::FindChild<ui::InputField>(canvas->transform(), "MainPanel/LoginPanel/InputAccount");
  ASSERT_NE(phone, nullptr);
  ASSERT_NE(phone->textComponent(), nullptr) << "the field has no text to show what is typed";

  events->SetSelectedGameObject(phone->gameObject());
  phone->ActivateInputField();
  Step(2);
  const auto before = window_->lastFrame();
  ASSERT_NE(before, nullptr);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(window_->window());
  SDL_strlcpy(e.text.text, "13812345678", sizeof e.text.text);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  Step(2);
  EXPECT_EQ(phone->text(), "13812345678");
  EXPECT_EQ(phone->textComponent()->text(), "13812345678");
  // Eleven digits are far more than a caret's blink.
  EXPECT_GT(Changed(before->rgba, window_->lastFrame()->rgba), 100);
  window_->SaveLastFrame("/tmp/platform-login-typed.png");
}

}  // namespace
