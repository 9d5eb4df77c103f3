// The settings window's language list and joystick panel, the built-in head choice and the
// paged agreement, each built from its template over the hall.
#include <gtest/gtest.h>

#include <unistd.h>
#include "support/HallSetup.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/hall/AccountWindows.h"
#include "app/hall/HallController.h"
#include "app/hall/HallWiring.h"
#include "app/hall/SettingWindow.h"
#include "app/startup/StartupRun.h"
#include "config/LanguageManager.h"
#include "data/DataUser.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/ISettingManager.h"
#include "framework/Manager.h"
#include "framework/Utility/SettingTool.h"
#include "framework/testing/FakeMainController.h"
#include "handlers/LoginEnums.h"
#include "support/TempStores.h"
#include "ui/ScreenInfo.h"
#include "ui/WindowManager.h"
#include "ui/ZvButton.h"

namespace {

namespace fs = std::filesystem;
using ZvLib::Extension;
using ZvLib::JoyStickType;

// Stands in for the settings manager: it keeps the chosen side in memory and counts the saves, so
// a test can tell a pending choice from a saved one.
class FakeJoystickSetting : public ZvLib::ISettingManager {
 public:
  JoyStickType GetCurInputType() override { return saved; }
  void SetInputType(JoyStickType type) override {
    saved = type;
    ++sets;
  }
  JoyStickType saved = JoyStickType::None;
  int sets = 0;
  void Init() override {}
  void Release() override {}
  void Clear() override {}
  void OnConnect(const ZvLib::ServInfo&) override {}
  void OnDisconnect(const ZvLib::ServInfo&) override {}
  void OnConnectFailed(const ZvLib::ServInfo&) override {}
  void OnLogin() override {}
  void OnLogout() override {}
  void OnEnterHall() override {}
  void OnLeaveHall() override {}
  void OnEnterGame() override {}
  void OnLeaveGame() override {}
};

// Windows are opened by name over a real hall, and parts are found by their path in the template,
// so renaming an object in a template breaks these tests.
class SettingsProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    stores_.emplace("fish_settings", fishtest::TempStores::Keys::No);
    fishtest::UseCheckoutPackage();
    fishtest::InstallHallManagers();
    WindowManager::RegistWindow("SettingWindow", "UIPanel/SettingWindow");
    WindowManager::RegistWindow("SystemHeadSelectWindow", "UIPanel/SystemHeadSelectPanel");
    WindowManager::RegistWindow("AgreementWindow", "UIPanel/AgreementWindow");
    ZvLib::LanguageManager::getValue(1);  // reads the language list
    std::vector<std::string> errors;
    ASSERT_TRUE(fishtest::InstantiateHall(errors));
    host_.Step(2);
  }
  void TearDown() override {
    // The joystick test registers a local object. It is taken out here as well, in case a failed
    // ASSERT ended that test before its own cleanup.
    ZvLib::ServiceSource<ZvLib::ISettingManager>::Register(nullptr);
    // The hall goes first, while the temporary stores still exist.
    fishtest::ReleaseHall();
    stores_.reset();
  }
  // The result is looked up by name after the steps, so it is null when the window did not open.
  // The data is passed on to the window unchanged.
  engine::SceneObject* Open(const char* name, std::any data = {}) {
    WindowManager::AddWindow<WindowBase>(name, "", CreateWinMode::CloseCurWin, true, true, std::move(data));
    host_.Step(2);
    return engine::SceneObject::Find(name);
  }
  // Paths are relative to the child named "window". A scene object is not a component, so it needs
  // a different lookup, and if constexpr keeps the branch that does not fit the type from being
  // compiled.
  template <typename T = engine::SceneObject>
  T* Part(engine::SceneObject* window, const std::string& path) {
    if constexpr (std::is_same_v<T, engine::SceneObject>)
      return Extension::FindChildObj(window->transform(), "window/" + path);
    else
      return Extension::FindChild<T>(window->transform(), "window/" + path);
  }
  // An ASSERT leaves only this helper and the calling test goes on, so a missing button is
  // reported with its path here. The step lets the effects of the press happen before the caller
  // checks them.
  void Press(engine::SceneObject* window, const std::string& path) {
    auto* button = Part<ZvButton>(window, path);
    ASSERT_NE(button, nullptr) << path;
    button->Press();
    host_.Step();
  }

  engine::testing::TestHost host_;
  std::optional<fishtest::TempStores> stores_;
};

TEST_F(SettingsProfile, TheLanguageListOffersEveryLanguageAndTheCurrentOneOnlyClosesIt) {
  engine::SceneObject* window = Open("SettingWindow");
  ASSERT_NE(window, nullptr);
  auto* list = Part(window, "VolumePanel/Language/grpLanList");
  ASSERT_NE(list, nullptr);
  // The list is closed at first, so the tap below has to open it.
  EXPECT_FALSE(list->activeSelf());
  ZvLib::ILanguageManager* languages = ZvLib::LanguageManager::Instance();
  const auto cur = languages->CurLanguageItem();
  ASSERT_TRUE(cur);
  EXPECT_EQ(Part<engine::ui::Text>(window, "VolumePanel/Language/btnLanguage/Text")->text(), cur->name);

  Press(window, "VolumePanel/Language/btnTap");
  ASSERT_TRUE(list->activeSelf());
  EXPECT_TRUE(Part(window, "VolumePanel/Language/btnTap/On")->activeSelf());
  EXPECT_FALSE(Part(window, "VolumePanel/Language/btnTap/Off")->activeSelf());
  host_.Step(2);
  std::vector<LanguageItemCell*> rows;
  // With false only active cells are returned, so unused or hidden ones do not add to the count.
  for (LanguageItemCell* cell : list->GetComponentsInChildren<LanguageItemCell>(false)) rows.push_back(cell);
  ASSERT_EQ(rows.size(), languages->LanguageItemList().size());
  // At least two languages are needed for the current row to be a real choice among others.
  ASSERT_GE(rows.size(), 2u);
  LanguageItemCell* current = nullptr;
  for (LanguageItemCell* row : rows) {
    ASSERT_TRUE(row->language());
    EXPECT_EQ(Extension::FindChild<engine::ui::Text>(row->transform(), "Text")->text(),
              row->language()->name);
    // The row is recognised by its language type, not by its position, so the order of the list
    // does not matter.
    if (row->language()->LanguageType() == cur->LanguageType()) current = row;
  }
  ASSERT_NE(current, nullptr);
  auto* back = Extension::FindChild<ZvButton>(current->transform(), "BtnBack");
  ASSERT_NE(back, nullptr);
  back->Press();
  host_.Step();
  EXPECT_FALSE(list->activeSelf());
  EXPECT_TRUE(Part(window, "VolumePanel/Language/btnTap/Off")->activeSelf());
  // Choosing the current language must close the list without changing anything: the current item
  // is still the same one.
  EXPECT_EQ(languages->CurLanguageItem(), cur);

  // Opened again, the list is filled afresh.
  Press(window, "VolumePanel/Language/btnTap");
  host_.Step(2);
  // The number of rows is the same as the first time. If the old rows were kept when the list is
  // filled again, it would be doubled here.
  EXPECT_EQ(list->GetComponentsInChildren<LanguageItemCell>(false).size(),
            languages->LanguageItemList().size());
  // The same button also closes the list when it is open.
  Press(window, "VolumePanel/Language/btnTap");
  EXPECT_FALSE(list->activeSelf());
}

// Each row: the saved side, the clicks and slider values, then what Confirm saves.
TEST_F(SettingsProfile, TheJoystickPanelKeepsItsChoicePendingUntilConfirm) {
  // pending is the choice held by the panel after the steps, savedAfter what the manager holds
  // once the window is closed. The two differ only in the cancel case.
  struct Case {
    const char* what;
    JoyStickType saved;
    std::vector<float> steps;  // -1 clicks the check box, else a slider value
    bool confirm;
    JoyStickType pending;
    JoyStickType savedAfter;
  };
  // With None saved the slider is hidden, so the second case clicks the check box first and then
  // moves the slider. The value 0.99 in the third shows that only the very end counts as Right.
  const Case cases[] = {
      {"check box on a None setting starts at the left",
       JoyStickType::None,
       {-1},
       true,
       JoyStickType::Left,
       JoyStickType::Left},
      {"the right end selects Right",
       JoyStickType::None,
       {-1, 1.f},
       true,
       JoyStickType::Right,
       JoyStickType::Right},
      {"any other place snaps back to the left",
       JoyStickType::Right,
       {0.99f},
       true,
       JoyStickType::Left,
       JoyStickType::Left},
      {"check box again turns the joystick off",
       JoyStickType::Left,
       {-1},
       true,
       JoyStickType::None,
       JoyStickType::None},
      {"cancel keeps the saved side",
       JoyStickType::Left,
       {1.f},
       false,
       JoyStickType::Right,
       JoyStickType::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new manager for each case, so the count of saves starts at 0 every time.
    FakeJoystickSetting setting;
    setting.saved = c.saved;
    // Registered before the window opens, because the panel takes its starting choice from the
    // saved side as it opens.
    ZvLib::ServiceSource<ZvLib::ISettingManager>::Register(&setting);
    engine::SceneObject* window = Open("SettingWindow");
    ASSERT_NE(window, nullptr);
    auto* panel = Part<JoyStickSettingPanel>(window, "JoyStickPanel");
    ASSERT_NE(panel, nullptr);
    auto* slider = Part<engine::ui::Slider>(window, "JoyStickPanel/Slider");
    auto* tick = Part(window, "JoyStickPanel/CheckBox/Tick");
    ASSERT_TRUE(slider && tick);
    EXPECT_EQ(panel->pending(), c.saved);
    // The slider is shown only while the joystick is on.
    EXPECT_EQ(slider->gameObject()->activeSelf(), c.saved != JoyStickType::None);
    for (float step : c.steps) {
      if (step < 0)
        Press(window, "JoyStickPanel/CheckBox");
      else
        slider->SetValue(step);
    }
    EXPECT_EQ(panel->pending(), c.pending);
    const bool on = c.pending != JoyStickType::None;
    EXPECT_EQ(tick->activeSelf(), on);
    EXPECT_EQ(slider->gameObject()->activeSelf(), on);
    // Only the two ends remain as resting places: 1 for Right and 0 for Left, so a slider set to
    // 0.99 has moved back to 0 by now.
    if (on) EXPECT_FLOAT_EQ(slider->value(), c.pending == JoyStickType::Right ? 1.f : 0.f);
    // Up to here nothing may have been saved, whatever was clicked.
    EXPECT_EQ(setting.sets, 0);
    Press(window, c.confirm ? "JoyStickPanel/BtnConfirm" : "JoyStickPanel/BtnCancel");
    host_.Step();
    EXPECT_EQ(setting.saved, c.savedAfter);
    // Both buttons close the window. The next case relies on this, because it opens the window
    // anew.
    EXPECT_EQ(engine::SceneObject::Find("SettingWindow"), nullptr) << "the window stays open";
    // The manager is a local of this loop round, so it is taken out before it is destroyed.
    ZvLib::ServiceSource<ZvLib::ISettingManager>::Register(nullptr);
  }
}

// Without a manager the panel starts from None and Confirm has nowhere to save to, yet choosing
// and closing must still work.
TEST_F(SettingsProfile, TheJoystickPanelWithoutASettingManagerStillWorksAndCloses) {
  engine::SceneObject* window = Open("SettingWindow");
  ASSERT_NE(window, nullptr);
  auto* panel = Part<JoyStickSettingPanel>(window, "JoyStickPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->pending(), JoyStickType::None);
  Press(window, "JoyStickPanel/CheckBox");
  EXPECT_EQ(panel->pending(), JoyStickType::Left);
  Press(window, "JoyStickPanel/BtnConfirm");
  host_.Step();
  EXPECT_EQ(engine::SceneObject::Find("SettingWindow"), nullptr);
}

TEST_F(SettingsProfile, TheHeadWindowShowsTheCurrentPictureAndAsksOnlyForAnother) {
  ZvLib::AccountManger& account = ZvLib::AccountManger::Get();
  ZvData::DataUser::Instance()->pic("头像3");
  engine::SceneObject* window = Open("SystemHeadSelectWindow");
  ASSERT_NE(window, nullptr);
  // Exactly one toggle may be on, the one whose number ends the picture name: 3 for this user.
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(Part<engine::ui::Toggle>(window, "headGroud/head" + std::to_string(i))->isOn(), i == 3) << i;
  EXPECT_EQ(account.TempHeadName(), "头像3");

  // The current picture again: the window closes and nothing is asked.
  Press(window, "btnConfirm");
  host_.Step();
  EXPECT_EQ(engine::SceneObject::Find("SystemHeadSelectWindow"), nullptr);
  // An empty pending value means that no change was sent.
  EXPECT_EQ(account.Pending(UserInfoUpdateOperateCodeType::UpdateHead), "");

  // Another picture is asked for; the server's confirmation applies it and closes the window.
  window = Open("SystemHeadSelectWindow");
  ASSERT_NE(window, nullptr);
  Part<engine::ui::Toggle>(window, "headGroud/head5")->SetIsOn(true);
  // Choosing a toggle changes the temporary name at once, while the user's own picture stays as it
  // is until the server confirms.
  EXPECT_EQ(account.TempHeadName(), "头像5");
  Press(window, "btnConfirm");
  EXPECT_EQ(account.Pending(UserInfoUpdateOperateCodeType::UpdateHead), "头像5");
  // The window waits for the answer and must still be open after Confirm.
  ASSERT_NE(engine::SceneObject::Find("SystemHeadSelectWindow"), nullptr);
  // Plays the server's confirmation, which moves the pending picture to the user and closes the
  // window.
  account.OnUpdateUserInfo(UserInfoUpdateOperateCodeType::UpdateHead);
  host_.Step();
  EXPECT_EQ(ZvData::DataUser::Instance()->pic(), "头像5");
  EXPECT_EQ(engine::SceneObject::Find("SystemHeadSelectWindow"), nullptr);

  // A picture that is no built-in one selects the first toggle.
  ZvData::DataUser::Instance()->pic("http://127.0.0.1/head.png");
  window = Open("SystemHeadSelectWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Part<engine::ui::Toggle>(window, "headGroud/head1")->isOn());
  // The user data outlives this test, so the picture is cleared for the ones that follow.
  ZvData::DataUser::Instance()->pic("");
}

TEST_F(SettingsProfile, TheAgreementPagesThroughItsRowsAndFitsTheScrollArea) {
  // The number handed over chooses which agreement is shown; 1 gives the one checked by its title
  // below.
  engine::SceneObject* window = Open("AgreementWindow", std::any(1));
  ASSERT_NE(window, nullptr);
  auto* agreement = window->GetComponent<AgreementWindow>();
  ASSERT_NE(agreement, nullptr);
  EXPECT_EQ(Part<engine::ui::Text>(window, "Title/Name")->text(),
            ZvLib::LanguageManager::getValue(AgreementWindow::kSecretTitle));
  // With a single page neither button could move, and the paging checks would show nothing.
  ASSERT_GE(agreement->pageCount(), 2);
  auto* page = Part<engine::ui::Text>(window, "Page/TxtPage");
  const std::string last = std::to_string(agreement->pageCount());
  EXPECT_EQ(page->text(), "1/" + last);
  // Previous on the first page leaves the number as it is, just as Next does on the last page
  // further down.
  Press(window, "Page/BtnPrev");
  EXPECT_EQ(page->text(), "1/" + last);
  // From page 1 it takes pageCount - 1 presses to reach the last page.
  for (int i = 1; i < agreement->pageCount(); ++i) Press(window, "Page/BtnNext");
  EXPECT_EQ(page->text(), last + "/" + last);
  Press(window, "Page/BtnNext");
  EXPECT_EQ(page->text(), last + "/" + last);

  // The content area follows the page's text: its template height less what the text lacks.
  auto* text = Part<engine::ui::Text>(window, "Scroll View/Viewport/Content/ZvText");
  auto* area = Part<engine::ui::RectTransform>(window, "Scroll View/Viewport/Content");
  auto* textRect = text->gameObject()->GetComponent<engine::ui::RectTransform>();
  ASSERT_TRUE(text && area && textRect);
  EXPECT_FALSE(text->text().empty());
  EXPECT_NEAR(textRect->rect().height, text->preferredHeight(), 0.5f);
  // The template has an area of 340 around a text of 320, and the difference of 20 is kept. A text
  // 300 high gives 340 - (320 - 300) = 320, and one 500 high gives 520, so the area grows as well
  // as shrinks.
  EXPECT_NEAR(area->rect().height, 340.f - (320.f - text->preferredHeight()), 0.5f);
}

}  // namespace
