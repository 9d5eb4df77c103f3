// The notice board, the game records and one game's details in a real window over the hall.
// Each is saved as a PNG next to the test program for a look and must change the picture
// where it is drawn; the notice rows must be drawn one below the other at their own heights.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "HallWindowFixture.h"
#include "app/hall/HallController.h"
#include "app/hall/HallWiring.h"
#include "app/hall/NoticeWindow.h"
#include "app/hall/ReportWindow.h"
#include "app/startup/StartupRun.h"
#include "data/DataNotice.h"
#include "data/DataRoomList.h"
#include "data/DataUser.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Host.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/Screen.h"
#include "framework/Manager.h"
#include "framework/testing/FakeMainController.h"
#include "protocol/Messages.h"
#include "ui/ScreenInfo.h"
#include "ui/WindowManager.h"

namespace {

using namespace engine;

// Whole-frame comparison for the windows here: each step of the test is checked against the frame
// saved before it, so a window that draws nothing leaves the count near zero and fails.
class RecordsNoticesWindow : public halltest::HallWindowFixture {
 protected:
  // Counts pixels whose red, green and blue differences add up to more than 60; alpha is ignored.
  // Differences of 20, 20 and 20 do not count, 21, 20 and 20 do.
  static int Changed(const Picture& a, const Picture& b) {
    int n = 0;
    // Adding 3 to the index rather than subtracting it from the unsigned size keeps an empty
    // picture from wrapping round. The comparison binds looser than the additions, so each pixel
    // adds 0 or 1 to the count.
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
      n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
               std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 60;
    return n;
  }
};

TEST_F(RecordsNoticesWindow, NoticesRecordsAndDetailsAreDrawnOverTheHall) {
  std::string why;
  ASSERT_TRUE(OpenHallHost(why)) << why;
  WindowManager::RegistWindow("NoticeWindow", "UIPanel/NoticeWindow");
  WindowManager::RegistWindow("ReportWindow", "UIPanel/ReportWindow");
  // The details window is opened further down by this name and not by a type, so the two strings
  // must stay the same.
  WindowManager::RegistWindow("ReportDetailWindow", "UIPanel/ReportDetailWindow");
  ZvData::DataUser::Instance()->nick("Tester");
  FishStructs::RoomListData room;
  room.room_id = 16781313;
  room.room_name_key = 300001;
  ZvData::DataRoomList::Instance()->addRoom(room);

  ZvData::DataNotice* notices = ZvData::DataNotice::Instance();
  // The notice list is a shared instance; the check for exactly three visible rows needs it empty
  // first.
  notices->Clear();
  auto add = [&](int level, std::string title, std::string content, std::string time) {
    auto n = std::make_shared<ZvData::NoticeItem>();
    n->level = level;
    n->title = std::move(title);
    n->content = std::move(content);
    n->time = std::move(time);
    notices->add(n);
  };
  // The two line breaks make this the three-line notice that the height check expects in row 0.
  add(3, "[FFD700]Summer festival[-]",
      "Double coins in every room this weekend.\nThe golden dragon swims more often.\nDetails: <a href=Home>https://example.com/news</a>",
      "2024.6.1");
  add(3, "Spring update", "New fish: the treasure turtle.", "2024-4-1");
  add(1, "Maintenance", "Short maintenance on Monday morning.", "2024.5.1");
  // The checks below depend on the order after sorting: row 0 must be the festival notice, and row
  // 1 either of the one-line ones.
  notices->Sort();

  std::vector<std::string> errors;
  auto tpl = Resources::LoadTemplate("Scenes/Hall");
  ASSERT_TRUE(tpl);
  ASSERT_TRUE(Instantiate(*tpl, nullptr, &errors));
  Step(3);
  const std::string dir = std::filesystem::current_path().string();
  auto hall = window_->lastFrame();
  ASSERT_TRUE(hall);

  auto* board = WindowManager::AddWindow<NoticeWindow>(CreateWinMode::CloseCurWin);
  ASSERT_NE(board, nullptr);
  Step(3);
  auto shownBoard = window_->lastFrame();
  window_->SaveLastFrame(dir + "/hall_notices.png");
  EXPECT_GT(Changed(*hall, *shownBoard), 50000);
  ui::RecyclingTableView* view = board->m_tableView.get();
  // Stops the test here if a row is missing, before the unchecked casts of the cells below.
  ASSERT_EQ(view->VisibleRows().size(), 3u);
  // Rows follow each other at their own heights: the three-line notice is the tallest.
  auto* first = static_cast<NoticeItemCell*>(view->GetCellAtRow(0));
  auto* second = static_cast<NoticeItemCell*>(view->GetCellAtRow(1));
  EXPECT_GT(first->height, second->height + 40);
  // The first row starts at 0 and no gap lies between rows: with heights of 150 and 80, the tops
  // would be 0, 150 and 230.
  EXPECT_FLOAT_EQ(view->RowTop(1), first->height);
  EXPECT_FLOAT_EQ(view->RowTop(2), first->height + second->height);

  FishStructs::protoFishMatchResultResponseV2 page;
  page.nTotalPage = 2;
  page.nTotalCost = 1234567;
  page.nTotalSocre = 2345678;
  page.nTotalGain = 1111111;
  // In each row the fourth value is the third less the second: for i = 2 they are 30000, 45000 and
  // 15000. The totals above are set independently and are not sums of these rows.
  for (int i = 0; i < 5; ++i)
    page.vecMatchInfo.push_back({"3_game" + std::to_string(i), 10000 * (i + 1), 15000 * (i + 1), 5000 * (i + 1),
                                 1700000000u + 3600u * i, 1700001800u + 3600u * i});
  ASSERT_NE(WindowManager::AddWindow<ReportWindow>(CreateWinMode::CloseCurWin), nullptr);
  // The answer is handed straight to the manager once the window is open, so no server is needed.
  ReportManager::Instance()->ReportListDataRes(page);
  Step(3);
  auto records = window_->lastFrame();
  window_->SaveLastFrame(dir + "/hall_records.png");
  EXPECT_GT(Changed(*shownBoard, *records), 50000);

  // The first record goes along as the window's argument, and the records window is hidden here,
  // not closed.
  ASSERT_NE(WindowManager::AddWindow<WindowBase>("ReportDetailWindow", "", CreateWinMode::HideCurWin, true, true,
                                                 page.vecMatchInfo[0]),
            nullptr);
  Step(2);
  FishStructs::protoFishMatchInfoResponse detail;
  // The same id as the record passed to the window, "3_game" followed by 0.
  detail.MatchId = "3_game0";
  detail.vecFishInfo = {{1, 12}, {2, 5}, {21, 1}, {135, 1}};
  detail.taxRate = 250;
  detail.tax = 300;
  ReportManager::Instance()->ReportDetailDataRes(detail);
  Step(3);
  auto details = window_->lastFrame();
  window_->SaveLastFrame(dir + "/hall_record_detail.png");
  // Compared with the records frame, not the hall, so the details must change what the records
  // window had drawn.
  EXPECT_GT(Changed(*records, *details), 50000);
}

}  // namespace
