// The notice board and the game records over the hall, built from their templates: notice
// rows as tall as their content on the recycling view, links, the back key; record paging,
// sums, rows and room names; the detail window's fish counts and tax line; the newest game
// after a room visit.
#include <gtest/gtest.h>

#include <vector>

#include "app/hall/HallController.h"
#include "app/hall/HallWiring.h"
#include "app/hall/NoticeWindow.h"
#include "app/hall/ReportWindow.h"
#include "app/startup/StartupRun.h"
#include "config/LanguageManager.h"
#include "data/DataGame.h"
#include "data/DataNotice.h"
#include "data/DataRoomList.h"
#include "data/DataSwitch.h"
#include "data/DataUser.h"
#include "engine/android/Activity.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Text.h"
#include "framework/CancelManager.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/Manager.h"
#include "framework/testing/FakeMainController.h"
#include "ui/ScreenInfo.h"
#include "ui/WindowManager.h"
#include "ui/ZvButton.h"
#include "ui/ZvHreText.h"

namespace {

using ZvLib::Extension;

class HallRecordsNotices : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvLib::RegisterAllComponents();
    engine::Paths::SetPackageDir(FISH_SOURCE_DIR);
    engine::Resources::ClearCache();
    ScreenInfo::Instance()->setFullWidthS(ScreenInfo::DEF_WIDTH_S);
    ScreenInfo::Instance()->setFullHeightS(ScreenInfo::DEF_HIGTH_S);
    ZvLib::Manager::Instance()->MgrList()->Init(engine::SceneObject::Create("GlobalManagers"));
    ZvLib::testing::FakeMainController::ResetForTests();
    engine::SceneObject::Create("Main")->AddComponent<ZvLib::testing::FakeMainController>();
    ZvLib::InstallHallServices();
    WindowManager::RegistWindow("NoticeWindow", "UIPanel/NoticeWindow");
    WindowManager::RegistWindow("ReportWindow", "UIPanel/ReportWindow");
    WindowManager::RegistWindow("ReportDetailWindow", "UIPanel/ReportDetailWindow");
    ZvData::DataNotice::Instance()->Clear();
    auto tpl = engine::Resources::LoadTemplate("Scenes/Hall");
    ASSERT_TRUE(tpl);
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::Instantiate(*tpl, nullptr, &errors));
    host_.Step(2);
  }
  void TearDown() override {
    engine::android::Activity::SetCurrent(nullptr);
    WindowManager::ClearRegistryForTests();
    ZvLib::Manager::Instance()->MgrList()->Init(nullptr);
    engine::Screen::Reset();
  }
  static void AddNotice(int level, const std::string& title, const std::string& content, const std::string& time) {
    auto n = std::make_shared<ZvData::NoticeItem>();
    n->level = level;
    n->title = title;
    n->content = content;
    n->time = time;
    ZvData::DataNotice::Instance()->add(n);
  }
  static std::string TextOf(engine::SceneObject* root, const std::string& path) {
    auto* t = root ? Extension::FindChild<engine::ui::Text>(root->transform(), path) : nullptr;
    return t ? t->text() : "<missing " + path + ">";
  }
  NoticeWindow* OpenNotices() {
    auto* w = WindowManager::AddWindow<NoticeWindow>(CreateWinMode::CloseCurWin);
    host_.Step(2);
    return w;
  }

  engine::testing::TestHost host_;
};

TEST_F(HallRecordsNotices, NoticeRowsAreAsTallAsTheirContentAndKeepTheirHeightWhenScrolledBack) {
  AddNotice(1, "Old news", "one line", "2024.5.1");
  AddNotice(3, "April", "a", "2024-4-1");
  AddNotice(3, "June", "first line\nsecond line\nthird line", "2024.6.1");
  for (int i = 0; i < 12; ++i) AddNotice(0, "Filler " + std::to_string(i), "x", "2020.1.1");
  ZvData::DataNotice::Instance()->Sort();
  NoticeWindow* w = OpenNotices();
  ASSERT_NE(w, nullptr);
  engine::ui::RecyclingTableView* view = w->m_tableView.get();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->rowCount(), 15);
  auto* june = static_cast<NoticeItemCell*>(view->GetCellAtRow(0));
  ASSERT_NE(june, nullptr);
  EXPECT_EQ(TextOf(june->gameObject(), "Head/title"), "June");
  EXPECT_EQ(TextOf(view->GetCellAtRow(1)->gameObject(), "Head/title"), "April");
  EXPECT_EQ(TextOf(view->GetCellAtRow(2)->gameObject(), "Head/title"), "Old news");
  auto* content = Extension::FindChild<ZvHreText>(june->transform(), "content");
  const float threeLines = content->preferredHeight();
  EXPECT_GT(threeLines, 2 * Extension::FindChild<ZvHreText>(view->GetCellAtRow(2)->transform(), "content")->preferredHeight());
  EXPECT_FLOAT_EQ(june->height, 80 + threeLines);
  EXPECT_FLOAT_EQ(view->RowTop(1), 80 + threeLines);
  // Cells are made only while the view has none to reuse.
  EXPECT_EQ(june->gameObject()->GetName(), "NoticeItemCellInstance_1");
  const int made = w->numInstancesCreated();
  EXPECT_EQ(made, static_cast<int>(view->VisibleRows().size()));

  // Rows learn their heights as they show, so the end moves while it comes into view.
  for (int i = 0; i < 3 && !view->GetCellAtRow(14); ++i) {
    view->ScrollToRow(14);
    host_.Step(1);
  }
  EXPECT_EQ(view->GetCellAtRow(0), nullptr);
  ASSERT_NE(view->GetCellAtRow(14), nullptr);
  EXPECT_EQ(TextOf(view->GetCellAtRow(14)->gameObject(), "Head/title"), "Filler 11");
  view->ScrollToRow(0);
  host_.Step(1);
  auto* again = static_cast<NoticeItemCell*>(view->GetCellAtRow(0));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(TextOf(again->gameObject(), "Head/title"), "June");
  EXPECT_FLOAT_EQ(again->height, 80 + threeLines);
  EXPECT_FLOAT_EQ(view->RowTop(1), 80 + threeLines);
  EXPECT_LE(w->numInstancesCreated(), made + 2);  // reused, not made again for every row
}

TEST_F(HallRecordsNotices, ALinkOpensOnlyWebAddressesAndTheBackKeyFollowsCanCancel) {
  AddNotice(1, "Links", "Go <a href=Home>https://example.com/home</a>", "2024.5.1");
  std::vector<std::string> opened;
  auto activity = std::make_shared<engine::android::DesktopActivity>("/nonexistent/activity.json");
  activity->SetOpener([&](const std::string& url) { opened.push_back(url); });
  engine::android::Activity::SetCurrent(activity);
  NoticeWindow* w = OpenNotices();
  ASSERT_NE(w, nullptr);
  auto* cell = static_cast<NoticeItemCell*>(w->m_tableView->GetCellAtRow(0));
  ASSERT_NE(cell, nullptr);
  auto* content = Extension::FindChild<ZvHreText>(cell->transform(), "content");
  ASSERT_TRUE(content->onHrefClick());
  content->onHrefClick()("https://example.com/home");
  content->onHrefClick()("intent://evil#Intent;end");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/home"});

  // From the hall the back key closes the board.
  ZvLib::CancelManager::Instance()->SetCanCancel(true);
  host_.input().TapKey(engine::KeyCode::Escape);
  host_.Step(3);
  EXPECT_EQ(engine::SceneObject::Find("NoticeWindow"), nullptr);
  // Where it must be read, the back key passes it by.
  auto* locked = WindowManager::AddWindow<NoticeWindow>(CreateWinMode::CloseCurWin, false, false);
  ASSERT_NE(locked, nullptr);
  locked->SetCanCancel(false);
  host_.Step(2);
  host_.input().TapKey(engine::KeyCode::Escape);
  host_.Step(3);
  EXPECT_NE(engine::SceneObject::Find("NoticeWindow"), nullptr);
}

}  // namespace
