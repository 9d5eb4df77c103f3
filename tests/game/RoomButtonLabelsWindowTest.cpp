// The room's buttons in a real window, in each language the client ships: every label of the
// game panel (exit, auto-fire on and off, shop, lock-on), of the menu toggle and of the unfolded
// menu (exit, help, records, settings) is drawn inside its round button with a margin, read
// from the drawn frames. The frames are written as PNGs to the temporary folder for a look.
#include <filesystem>

#include <gtest/gtest.h>

#include "../sdl/ButtonLabels.h"
#include "WindowFixture.h"
#include "framework/Extension.h"
#include "ui/OverlayServices.h"
#include "ui/ZvButton.h"

namespace {

using namespace engine;

using gamewindow::Language;

class RoomButtonLabels : public gamewindow::GameWindow, public ::testing::WithParamInterface<Language> {
 protected:
  void ExpectLabelsInside(const char* state) {
    SCOPED_TRACE(state);
    window_->SaveLastFrame(std::filesystem::temp_directory_path().string() + "/fish_room_buttons_" + state + "_" +
                           GetParam().name + ".png");
    SceneObject* panels = SceneObject::Find("GamePanels");
    ASSERT_NE(panels, nullptr);
    sdltest::ExpectLabelsInsideButtons(panels, [this] {
      host_->Step();
      return window_->lastFrame();
    });
  }
};

TEST_P(RoomButtonLabels, EveryLabelOfThePanelAndItsMenuLiesInsideItsRoundButton) {
  Open();
  ZvLib::RegisterOverlayServices();
  MakeTheGameSceneIn(GetParam().type);
  if (HasFatalFailure()) return;

  // The shop's button as its feature switch shows it, and the menu unfolded by its toggle.
  SceneObject* panels = SceneObject::Find("GamePanels");
  ASSERT_NE(panels, nullptr);
  SceneObject* shop = ZvLib::Extension::FindChildObj(panels->transform(), "GameMainPanel/LeftListPanel/BtnRecharge");
  ASSERT_NE(shop, nullptr);
  shop->SetActive(true);
  SceneObject* toggle = SceneObject::Find("BtnListShow");
  ASSERT_NE(toggle, nullptr);
  toggle->GetComponent<ZvButton>()->Press();
  Step(12);
  ASSERT_NO_FATAL_FAILURE(ExpectLabelsInside("auto_fire_off"));

  // Auto-fire on: its button shows "stop" in the place of "auto".
  SceneObject* autoFire = SceneObject::Find("AutoFire");
  ASSERT_NE(autoFire, nullptr);
  SceneObject* open = ZvLib::Extension::FindChildObj(autoFire->transform(), "BtnOpen");
  SceneObject* close = ZvLib::Extension::FindChildObj(autoFire->transform(), "BtnClose");
  ASSERT_TRUE(open && close);
  open->SetActive(false);
  close->SetActive(true);
  Step(1);
  ExpectLabelsInside("auto_fire_on");
}

INSTANTIATE_TEST_SUITE_P(Languages, RoomButtonLabels, gamewindow::ShippedLanguages(), gamewindow::LanguageName);

}  // namespace
