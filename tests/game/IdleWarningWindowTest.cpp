// The idle warning in a real window, in each language the client ships: a minute after the
// last action the plate shows the whole sentence, so that the seconds left are seen counting
// down on the screen.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "game/scene/IdleCountdown.h"

namespace {

using namespace engine;
using sdltest::ChangedIn;

using gamewindow::Language;

class IdleWarningWindow : public gamewindow::GameWindow, public ::testing::WithParamInterface<Language> {};

TEST_P(IdleWarningWindow, TheSecondsLeftShowOnThePlateAndCountDown) {
  Open();
  MakeTheGameSceneIn(GetParam().type);
  if (HasFatalFailure()) return;
  // The scrolling broadcast bar passes behind the plate; it has no part here.
  SceneObject* broadcast = SceneObject::Find("BroadcastCanvas");
  ASSERT_NE(broadcast, nullptr);
  broadcast->SetActive(false);

  clock_->Advance(60.5);
  Step(1);
  auto counters = FindObjectsOfType<CountDownMgr>();
  ASSERT_EQ(counters.size(), 1u);
  ASSERT_TRUE(counters[0]->isShowing());
  auto first = window_->lastFrame();
  ASSERT_TRUE(first);
  // A second later the count reads one less: only its digits change on the plate.
  for (int i = 0; i < 4; ++i) {
    clock_->Advance(0.25);
    host_->Step();
  }
  auto later = window_->lastFrame();
  window_->SaveLastFrame(std::filesystem::temp_directory_path().string() + "/fish_idle_warning_" +
                         GetParam().name + ".png");
  // The plate: 860 x 76 at 150 above the middle of the screen (y grows downwards).
  const int changed = ChangedIn(*first, *later, {210, 172, 1070, 248});
  EXPECT_GT(changed, 60) << "the seconds left are not drawn";
  EXPECT_LT(changed, 1500) << "more than the count changed";
}

INSTANTIATE_TEST_SUITE_P(Languages, IdleWarningWindow, gamewindow::ShippedLanguages(), gamewindow::LanguageName);

}  // namespace
