// The notice board and the game records over the hall, built from their templates: notice
// rows as tall as their content on the recycling view, links, the back key; record paging,
// sums, rows and room names; the detail window's fish counts and tax line; the newest game
// after a room visit.
#include <gtest/gtest.h>

#include "support/HallSetup.h"

#include <vector>

#include "RecordingBox.h"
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
#include "framework/ZvFormat.h"
#include "framework/testing/FakeMainController.h"
#include "ui/ScreenInfo.h"
#include "ui/WindowManager.h"
#include "ui/ZvButton.h"
#include "ui/ZvHreText.h"
#include "app/hall/BankWindow.h"
#include "app/hall/RankWindow.h"
#include "data/MessageBox.h"

namespace {

using ZvLib::Extension;

// Each test gets its own hall, built from the checked-out package and released afterwards, while
// the managers and data objects reached through Instance() are shared by the whole process. A test
// that puts state into one of those must therefore reset it or be sure that later tests do not
// depend on it.
class HallRecordsNotices : public ::testing::Test {
 protected:
  // The package and managers are put in place first, then the window names are tied to their
  // templates, and only then is the hall built. A failed ASSERT here makes the test framework skip
  // the test body, but TearDown still runs.
  void SetUp() override {
    fishtest::UseCheckoutPackage();
    fishtest::InstallHallManagers();
    WindowManager::RegistWindow("NoticeWindow", "UIPanel/NoticeWindow");
    WindowManager::RegistWindow("ReportWindow", "UIPanel/ReportWindow");
    WindowManager::RegistWindow("ReportDetailWindow", "UIPanel/ReportDetailWindow");
    // The notice list outlives a test, so rows added by an earlier one would otherwise shift the
    // row numbers and the count of 15 expected below.
    ZvData::DataNotice::Instance()->Clear();
    std::vector<std::string> errors;
    ASSERT_TRUE(fishtest::InstantiateHall(errors));
    host_.Step(2);
  }
  void TearDown() override {
    // The link test installs an activity whose opener writes to a local vector of that test.
    // Dropping it here keeps later tests from calling into a variable that is gone.
    engine::android::Activity::SetCurrent(nullptr);
    fishtest::ReleaseHall();
  }
  // Appends without sorting; a test that depends on row order has to call Sort() itself before it
  // opens the window.
  static void AddNotice(int level, const std::string& title, const std::string& content, const std::string& time) {
    auto n = std::make_shared<ZvData::NoticeItem>();
    n->level = level;
    n->title = title;
    n->content = content;
    n->time = time;
    ZvData::DataNotice::Instance()->add(n);
  }
  // A missing object or text comes back as a readable marker instead of a null pointer, so a wrong
  // path fails the comparison and names itself in the output. The path is relative to root.
  static std::string TextOf(engine::SceneObject* root, const std::string& path) {
    auto* t = root ? Extension::FindChild<engine::ui::Text>(root->transform(), path) : nullptr;
    return t ? t->text() : "<missing " + path + ">";
  }
  // The host is stepped before returning so that the table has its cells by the time a test asks
  // for them.
  NoticeWindow* OpenNotices() {
    auto* w = WindowManager::AddWindow<NoticeWindow>(CreateWinMode::CloseCurWin);
    host_.Step(2);
    return w;
  }

  // As a fixture member the host exists before SetUp and is destroyed after TearDown, so the hall
  // is released while the host is still there.
  engine::testing::TestHost host_;
};

// Notices come out by level first and by date within a level: June and April (level 3), Old news
// (level 1), then the level 0 fillers. The fillers tie on both and keep the order they were added
// in, which puts Filler 11 on the last row, 14.
TEST_F(HallRecordsNotices, NoticeRowsAreAsTallAsTheirContentAndKeepTheirHeightWhenScrolledBack) {
  AddNotice(1, "Old news", "one line", "2024.5.1");
  AddNotice(3, "April", "a", "2024-4-1");
  AddNotice(3, "June", "first line\nsecond line\nthird line", "2024.6.1");
  // Twelve fillers and the three notices above make 15 rows, more than fit in the view at once, so
  // cells have to be recycled.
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
  // Row 2 has a single line of content, which gives the measure for June's three lines without
  // fixing a font size.
  EXPECT_GT(threeLines, 2 * Extension::FindChild<ZvHreText>(view->GetCellAtRow(2)->transform(), "content")->preferredHeight());
  // A row is 80 units plus the preferred height of its content. Row 1 starts at exactly that
  // offset, so row 0 starts at 0 and there is no gap between the two.
  EXPECT_FLOAT_EQ(june->height, 80 + threeLines);
  EXPECT_FLOAT_EQ(view->RowTop(1), 80 + threeLines);
  // Cells are made only while the view has none to reuse.
  EXPECT_EQ(june->gameObject()->GetName(), "NoticeItemCellInstance_1");
  const int made = w->numInstancesCreated();
  // At this point nothing has scrolled, so the number of cells made must equal the number of rows
  // in view.
  EXPECT_EQ(made, static_cast<int>(view->VisibleRows().size()));

  // Rows learn their heights as they show, so the end moves while it comes into view.
  for (int i = 0; i < 3 && !view->GetCellAtRow(14); ++i) {
    view->ScrollToRow(14);
    host_.Step(1);
  }
  // A row out of view has no cell. The june pointer may by now belong to another row, so it must
  // not be read as row 0 any more.
  EXPECT_EQ(view->GetCellAtRow(0), nullptr);
  ASSERT_NE(view->GetCellAtRow(14), nullptr);
  EXPECT_EQ(TextOf(view->GetCellAtRow(14)->gameObject(), "Head/title"), "Filler 11");
  view->ScrollToRow(0);
  host_.Step(1);
  // The cell is fetched again because row 0 may be shown by a different object than before; only
  // the number kept in threeLines is still good for comparing.
  auto* again = static_cast<NoticeItemCell*>(view->GetCellAtRow(0));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(TextOf(again->gameObject(), "Head/title"), "June");
  EXPECT_FLOAT_EQ(again->height, 80 + threeLines);
  EXPECT_FLOAT_EQ(view->RowTop(1), 80 + threeLines);
  // The bottom of the list holds only one-line rows, which are shorter than June, so slightly more
  // of them can be in view together. The bound allows two extra cells for that, far below one per
  // row.
  EXPECT_LE(w->numInstancesCreated(), made + 2);  // reused, not made again for every row
}

// Two separate rules are checked on the same window: which addresses a click passes on to the
// activity, and whether the back key may close the board.
TEST_F(HallRecordsNotices, ALinkOpensOnlyWebAddressesAndTheBackKeyFollowsCanCancel) {
  AddNotice(1, "Links", "Go <a href=Home>https://example.com/home</a>", "2024.5.1");
  std::vector<std::string> opened;
  auto activity = std::make_shared<engine::android::DesktopActivity>("/nonexistent/activity.json");
  // The opener only records the address, so nothing is really launched and the test can compare
  // the complete list of what was opened.
  activity->SetOpener([&](const std::string& url) { opened.push_back(url); });
  engine::android::Activity::SetCurrent(activity);
  NoticeWindow* w = OpenNotices();
  ASSERT_NE(w, nullptr);
  auto* cell = static_cast<NoticeItemCell*>(w->m_tableView->GetCellAtRow(0));
  ASSERT_NE(cell, nullptr);
  auto* content = Extension::FindChild<ZvHreText>(cell->transform(), "content");
  // Invoke on an event without listeners would do nothing and make the clicks below meaningless,
  // so the cell must have subscribed first.
  ASSERT_GT(content->onHrefClick().listenerCount(), 0);
  content->onHrefClick().Invoke("https://example.com/home");
  // This address goes through the same listeners as the web one but must leave no entry in opened.
  content->onHrefClick().Invoke("intent://evil#Intent;end");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/home"});

  // From the hall the back key closes the board.
  ZvLib::CancelManager::Instance()->SetCanCancel(true);
  // The key tap is only queued as input here; the steps after it let the window handle the key and
  // be removed before the lookup.
  host_.input().TapKey(engine::KeyCode::Escape);
  host_.Step(3);
  EXPECT_EQ(engine::SceneObject::Find("NoticeWindow"), nullptr);
  // Where it must be read, the back key passes it by.
  auto* locked = WindowManager::AddWindow<NoticeWindow>(CreateWinMode::CloseCurWin, false, false);
  ASSERT_NE(locked, nullptr);
  // The refusal is set on this one window while the cancel manager still allows cancelling, so the
  // difference from the first half comes from the window alone.
  locked->SetCanCancel(false);
  host_.Step(2);
  host_.input().TapKey(engine::KeyCode::Escape);
  host_.Step(3);
  EXPECT_NE(engine::SceneObject::Find("NoticeWindow"), nullptr);
}


// The gain is derived, so a game that cost more than it scored has a negative one: cost 1,000,000
// and score 2,500 give -997,500. Every game gets the same times, 300 seconds apart.
FishStructs::FISH_MATCH_V2 Game(const std::string& id, std::int64_t cost, std::int64_t score) {
  FishStructs::FISH_MATCH_V2 g;
  g.MatchId = id;
  g.nCost = cost;
  g.nSocre = score;
  g.nGain = score - cost;
  g.nEnterRoom = 1700000000;
  g.nOutRoom = 1700000300;
  return g;
}

// The page number counts from 0. The totals are made from totalCost alone and not from the games,
// so a window that mixed up page sums and totals would show the wrong numbers. Score is twice the
// cost, which makes the gain equal to the cost.
FishStructs::protoFishMatchResultResponseV2 Page(std::uint32_t page, std::uint32_t pages, std::uint64_t totalCost,
                                                 std::vector<FishStructs::FISH_MATCH_V2> games) {
  FishStructs::protoFishMatchResultResponseV2 m;
  m.nPage = page;
  m.nTotalPage = pages;
  m.nTotalCost = totalCost;
  m.nTotalSocre = 2 * totalCost;
  m.nTotalGain = static_cast<std::int64_t>(totalCost);
  m.vecMatchInfo = std::move(games);
  return m;
}

// Answers are handed straight to the report manager as if the server had sent them, so the test
// decides what each page holds and when it arrives.
TEST_F(HallRecordsNotices, RecordsPageWithinTheTotalAndWriteTotalsOnlyFromTheFirstPage) {
  auto* w = WindowManager::AddWindow<ReportWindow>(CreateWinMode::CloseCurWin);
  ASSERT_NE(w, nullptr);
  host_.Step(2);
  engine::SceneObject* root = w->gameObject();
  IReportService* report = ReportManager::Instance();
  // Row objects are numbered from 1, while the page numbers in the answers start at 0.
  auto row = [&](int i) { return Extension::FindChildObj(root->transform(), "window/Content/Report" + std::to_string(i)); };
  auto answer = [&](const FishStructs::protoFishMatchResultResponseV2& m) {
    report->ReportListDataRes(m);
    host_.Step(1);
  };

  // Page sums come from the two games: cost 1,000,000 + 2,000 = 1,002,000, score 2,500 + 500 =
  // 3,000, and profit 3,000 - 1,002,000 = -999,000. The totals come from the answer's own fields.
  answer(Page(0, 3, 1234567, {Game("3_a", 1000000, 2500), Game("1_b", 2000, 500)}));
  EXPECT_EQ(TextOf(root, "window/grpPage/txtPage"), "1/3");
  EXPECT_EQ(TextOf(root, "window/Content/Summary/totalBulletValue"), "1,234,567");
  EXPECT_EQ(TextOf(root, "window/Content/Summary/totalProfit"), "1,234,567");
  EXPECT_EQ(TextOf(root, "window/Content/Summary/pageBulletValue"), "1,002,000");
  EXPECT_EQ(TextOf(root, "window/Content/Summary/pageFishValue"), "3,000");
  EXPECT_EQ(TextOf(root, "window/Content/Summary/pageProfit"), "-999,000");
  // The window has five fixed rows; those without a game are switched off rather than left with
  // old text.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(row(i)->activeSelf(), i <= 2) << i;
  EXPECT_EQ(TextOf(row(1), "bulletValue"), "1,000,000");
  // The expected text is made by the cell's own formatter, so the check does not depend on the
  // time zone of the machine.
  EXPECT_EQ(TextOf(row(1), "startTime"), ReportItemCell::TimeText(1700000000));

  w->ChangePageLeft();  // nothing before the first page
  EXPECT_EQ(w->curPage(), 0u);
  // Each entry is a button press with the page expected after it. The third presses right on the
  // last page, where the number has to stay 2.
  struct Step {
    bool right;
    std::uint32_t page;
    const char* text;
  } steps[] = {{true, 1, "2/3"}, {true, 2, "3/3"}, {true, 2, "3/3"}, {false, 1, "2/3"}, {false, 0, "1/3"}};
  for (const auto& st : steps) {
    st.right ? w->ChangePageRight() : w->ChangePageLeft();
    // The current page changes with the press itself, before any answer has arrived.
    EXPECT_EQ(w->curPage(), st.page) << st.text;
    // Later pages carry totals of their own, which the window does not write.
    answer(Page(st.page, 3, st.page == 0 ? 42 : 999, {Game("2_c", 10, 20)}));
    EXPECT_EQ(TextOf(root, "window/grpPage/txtPage"), st.text);
    // The total of the first answer, 1,234,567, stays through pages 1 and 2 although their answers
    // say 999. Coming back to page 0 brings 42, and that is written.
    EXPECT_EQ(TextOf(root, "window/Content/Summary/totalBulletValue"), st.page == 0 ? "42" : "1,234,567")
        << st.text;
  }

  // No pages at all is still shown as page 1 of 1, and the right button must not move past it. All
  // five rows are hidden again.
  answer(Page(0, 0, 0, {}));
  EXPECT_EQ(TextOf(root, "window/grpPage/txtPage"), "1/1");
  w->ChangePageRight();
  EXPECT_EQ(w->curPage(), 0u);
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(row(i)->activeSelf()) << i;
}

// The number before the first "_" is compared with the last digit of the room ids, and text that
// is not wholly such a number gives an empty name.
TEST_F(HallRecordsNotices, AMatchIdNamesTheNormalRoomWhoseIdEndsInItsNumber) {
  for (std::uint32_t id : {16781311u, 16781313u, 16781323u}) {
    FishStructs::RoomListData r;
    r.room_id = id;
    // The name key follows from the last two digits of the id: 16781313 % 100 = 13 gives key
    // 300013.
    r.room_name_key = 300000 + id % 100;
    ZvData::DataRoomList::Instance()->addRoom(r);
  }
  // Rooms 16781313 and 16781323 both end in 3. The expected name is that of the first, which has
  // the lower id and was added earlier.
  const std::string first = ZvLib::LanguageManager::getValue(300013);
  // "13_x" gives no name although 16781313 ends in 13, because only one digit is compared. "-3_x"
  // and "3x_1" show that a sign or trailing letters spoil the number instead of being skipped.
  struct {
    const char* matchId;
    std::string name;
  } cases[] = {{"3_16781313-1", first}, {"1_x", ZvLib::LanguageManager::getValue(300011)},
               {"3", first},  // no "_": the whole text is the number
               {"13_x", ""},  {"abc_1", ""}, {"", ""}, {"-3_x", ""}, {"3x_1", ""}};
  for (const auto& c : cases) EXPECT_EQ(ReportItemCell::RoomNameOf(c.matchId), c.name) << c.matchId;
}

TEST_F(HallRecordsNotices, TheDetailWindowFillsItsOwnGamesFishAndShowsTaxOnlyWhenThereIsTax) {
  // The tax line needs both this switch and a tax above zero; the steps below change one of them
  // at a time.
  ZvData::DataSwitch::Instance()->add(static_cast<std::uint32_t>(SwitchDefine::REPORT_TIPS), 1);
  // The game is handed over as the window's data. The window later takes its cost and gain from
  // there, since the detail answer built below sets neither.
  auto* w = WindowManager::AddWindow<WindowBase>("ReportDetailWindow", "", CreateWinMode::HideCurWin, true, true,
                                                 Game("3_mine", 1234567, 2000));
  ASSERT_NE(w, nullptr);
  host_.Step(2);
  engine::SceneObject* root = w->gameObject();
  const std::string grid = "window/Scroll View/Viewport/Content/";
  FishStructs::protoFishMatchInfoResponse m;
  // An answer is matched to the window by its match id. With a foreign id nothing is filled in, so
  // the cost too stays at its initial "0".
  m.MatchId = "3_other";  // another window's game
  m.vecFishInfo = {{1, 9}};
  ReportManager::Instance()->ReportDetailDataRes(m);
  host_.Step(1);
  EXPECT_EQ(TextOf(root, grid + "Row1/Fish1/count"), "x0");
  EXPECT_EQ(TextOf(root, "window/grpCost/count"), "0");

  m.MatchId = "3_mine";
  m.vecFishInfo = {{1, 4}, {135, 2}, {77, 5}};
  m.taxRate = 250;
  m.tax = 0;
  ReportManager::Instance()->ReportDetailDataRes(m);
  host_.Step(1);
  EXPECT_EQ(TextOf(root, "window/grpCost/count"), "1,234,567");
  // The gain of the opened game: 2,000 - 1,234,567 = -1,232,567.
  EXPECT_EQ(TextOf(root, "window/grpGold/count"), "-1,232,567");
  EXPECT_EQ(TextOf(root, grid + "Row1/Fish1/count"), "x4");
  EXPECT_EQ(TextOf(root, grid + "Row2/Fish135/count"), "x2");
  // A fish that the answer does not list keeps the count x0.
  EXPECT_EQ(TextOf(root, grid + "Row1/Fish2/count"), "x0");
  auto* tex = Extension::FindChildObj(root->transform(), "window/grpTex");
  EXPECT_FALSE(tex->activeSelf());
  // The text is written even while its group is hidden. The rate arrives in hundredths, so 250 is
  // shown as 2.5.
  EXPECT_EQ(TextOf(root, "window/grpTex/ReportTax"),
            ZvLib::FormatText(ZvLib::LanguageManager::getValue(ReportDetailWindow::kTaxText), 2.5f, 0u));

  // Only the tax changes, and the same window is filled a second time, so a repeated answer must
  // refresh it and not be ignored.
  m.tax = 300;
  ReportManager::Instance()->ReportDetailDataRes(m);
  host_.Step(1);
  EXPECT_TRUE(tex->activeSelf());
  ZvData::DataSwitch::Instance()->add(static_cast<std::uint32_t>(SwitchDefine::REPORT_TIPS), 0);
  // The tax is still 300 here. The answer is sent again because the line is shown or hidden when
  // an answer is filled in.
  ReportManager::Instance()->ReportDetailDataRes(m);
  host_.Step(1);
  EXPECT_FALSE(tex->activeSelf());
}

// A game leaves a wish to show the newest record, a hall entry turns the wish into a request, and
// the first list answer after that opens the detail window. Each part of the test breaks this
// chain at a different place.
TEST_F(HallRecordsNotices, TheNewestGameOpensOnceAtTheHallEntryAfterAGameOutsideThePracticeRoom) {
  ZvData::DataSwitch::Instance()->add(static_cast<std::uint32_t>(SwitchDefine::REPORT_MANAGER), 1);
  auto* report = static_cast<ReportManager*>(ReportManager::Instance());
  // The room id is set before the game is entered, so that the manager already finds the right
  // room when it is told of the entry.
  auto visit = [&](std::uint32_t room) {
    ZvData::DataGame::Instance()->room()->roomId(room);
    report->OnEnterGame();
    report->OnLeaveGame();
    report->OnEnterHall();
  };
  auto detail = [] { return engine::SceneObject::Find("ReportDetailWindow"); };
  visit(0x1001000);
  // 0x1001000 is 16781312, the practice room, which leaves no wish. The list answer that follows
  // is therefore an ordinary one and opens nothing.
  EXPECT_FALSE(report->pendingNewest());
  report->ReportListDataRes(Page(0, 1, 10, {Game("3_x", 1, 2)}));
  host_.Step(2);
  EXPECT_EQ(detail(), nullptr);

  // With the switch off the wish waits for a later hall entry.
  ZvData::DataSwitch::Instance()->add(static_cast<std::uint32_t>(SwitchDefine::REPORT_MANAGER), 0);
  ZvData::DataGame::Instance()->room()->roomId(16781313);
  report->OnEnterGame();
  report->OnEnterHall();
  // OnLeaveGame has not been called here, so entering the game is what sets the wish, and a hall
  // entry with the switch off does not use it up.
  EXPECT_TRUE(report->pendingNewest());
  ZvData::DataSwitch::Instance()->add(static_cast<std::uint32_t>(SwitchDefine::REPORT_MANAGER), 1);
  report->OnEnterHall();
  // The wish is used up when the request goes out, not when the answer comes.
  EXPECT_FALSE(report->pendingNewest());
  // The first game on the page counts as the newest, so the older second one must not be the one
  // shown.
  report->ReportListDataRes(Page(0, 1, 10, {Game("3_newest", 1, 2), Game("3_older", 1, 2)}));
  host_.Step(2);
  ASSERT_NE(detail(), nullptr);
  // The pointer form of any_cast gives null for data of another type instead of throwing, so a
  // wrong type fails the ASSERT below.
  const auto* shown = std::any_cast<FishStructs::FISH_MATCH_V2>(&detail()->GetComponent<WindowBase>()->data());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->MatchId, "3_newest");
  detail()->GetComponent<WindowBase>()->Close();
  host_.Step(2);
  // Once: the next page answer opens nothing.
  report->ReportListDataRes(Page(0, 1, 10, {Game("3_newest", 1, 2)}));
  host_.Step(2);
  EXPECT_EQ(detail(), nullptr);

  // A first page without games opens nothing either.
  visit(16781313);
  // The visit before this left a new wish, so the answer is really being waited for. With no games
  // there is no first one to take, and the manager has to cope with that.
  report->ReportListDataRes(Page(0, 0, 0, {}));
  host_.Step(2);
  EXPECT_EQ(detail(), nullptr);
}

// Requests that are never answered end their busy overlay after 10 s with the error text.
class RecordingBusy : public ZvLib::IBusyOverlay {
 public:
  // No clock runs here: the waiting time and the end action are kept so that a test can check the
  // one and call the other itself.
  void show(float s, bool, std::function<void()> a) override {
    seconds = s;
    action = std::move(a);
  }
  // Clearing the action is how a test sees that the overlay was ended. The seconds stay as they
  // were, so a test resets them before each request.
  void hide() override { action = nullptr; }
  // -1 means that show() has not been called since the last reset.
  float seconds = -1;
  std::function<void()> action;
};
using apptest::RecordingBox;

// The timeout is played by calling the stored action, so four requests that each wait 10 seconds
// are tested without waiting.
TEST_F(HallRecordsNotices, UnansweredRecordHistoryAndRankRequestsEndAfterTenSecondsWithTheErrorText) {
  RecordingBusy busy;
  RecordingBox box;
  // The services point at the two local objects, which is why both are unregistered before the
  // test ends.
  ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Register(&busy);
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Register(&box);
  const std::string timedOut = ZvLib::LanguageManager::getValue(ReportManager::kTimeOutText);
  std::function<void()> asks[] = {
      [] { ReportManager::Instance()->GetReportListDataReq(0); },
      [] { ReportManager::Instance()->GetReportDetailDataReq("3_x"); },
      [] { BankManager::ShowRecordWait(); },
      [] { RankManager::Instance()->ReqRankListByType(ZvData::RankType::GOLD); }};
  for (std::size_t i = 0; i < std::size(asks); ++i) {
    // Both recorders are reset for every request, so a result left by the previous one cannot pass
    // for this one.
    busy.seconds = -1;
    box.shown.clear();
    asks[i]();
    EXPECT_FLOAT_EQ(busy.seconds, 10.f) << i;
    // Calling an empty std::function throws, so the action must be there before it is run.
    ASSERT_TRUE(busy.action) << i;
    busy.action();
    EXPECT_EQ(box.shown, timedOut) << i;
  }
  // An answer ends the overlay before its time.
  ReportManager::Instance()->GetReportListDataReq(0);
  // The answer must hide the overlay, which empties the stored action; otherwise the timeout would
  // still be pending after the data has arrived.
  ReportManager::Instance()->ReportListDataRes(Page(0, 1, 0, {}));
  EXPECT_FALSE(busy.action);
  ZvLib::ServiceSource<ZvLib::IMessageBox>::Unregister(&box);
  ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Unregister(&busy);
}

// The client's end releases every manager (the main controller's Release broadcast), and the
// records manager outlives it: a room entered before it must not have the next start's hall ask
// for the records under a busy overlay. Without the release, the hall asks.
TEST_F(HallRecordsNotices, ARoomEnteredBeforeTheReleaseHasTheNextStartsHallAskForNoRecords) {
  ZvData::DataSwitch::Instance()->add(static_cast<std::uint32_t>(SwitchDefine::REPORT_MANAGER), 1);
  RecordingBusy busy;
  ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Register(&busy);
  IReportService* report = ReportManager::Instance();
  ZvLib::ManagerFunc* hub = ZvLib::Manager::Instance()->MgrFunc();
  // The round without a release comes first and shows that the request really happens under these
  // conditions. Without it, the silence expected in the second round would prove little.
  for (const bool released : {false, true}) {
    SCOPED_TRACE(released ? "released before the next start" : "back in the hall of the same start");
    ZvData::DataGame::Instance()->room()->roomId(16781313);  // a normal room
    hub->OnEnterGame();
    hub->OnLeaveGame();
    if (released) {
      hub->Release();
      fishtest::InstallHallManagers();
      // Being the same object, the manager could still carry the wish from the room, so the
      // release itself has to drop it.
      ASSERT_EQ(ReportManager::Instance(), report) << "the next start has the same records manager";
    }
    busy.seconds = -1;
    hub->OnEnterHall();
    // After a release show() was never called and the -1 stays; otherwise the overlay was started
    // with the manager's own waiting time.
    EXPECT_FLOAT_EQ(busy.seconds, released ? -1.f : ReportManager::kWait);
    // Ends the request of this round so that nothing is left open for the next. The page has no
    // games, so no detail window opens.
    report->ReportListDataRes(Page(0, 0, 0, {}));
  }
  ZvLib::ServiceSource<ZvLib::IBusyOverlay>::Unregister(&busy);
}

}  // namespace
