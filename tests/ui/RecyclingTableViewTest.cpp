// The recycling table view: rows of their own heights stacked from the top of the content,
// cells only for visible rows, reuse by identifier, visibility events, and rows moving when a
// height changes or the list shrinks.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/RecyclingTableView.h"
#include "engine/ui/ScrollRect.h"

namespace uitest {
namespace {

// Rows of two kinds (even "A", odd "B"); counts the cells it had to make.
class Rows : public IRecyclingTableViewDataSource {
 public:
  std::vector<float> heights;
  int made = 0;
  std::map<int, std::string> shownKind;  // row -> identifier of the cell that showed it
  int GetNumberOfRowsForTableView(RecyclingTableView&) override { return static_cast<int>(heights.size()); }
  float GetHeightForRowInTableView(RecyclingTableView&, int row) override { return heights[row]; }
  RecyclingTableViewCell* GetCellForRowInTableView(RecyclingTableView& view, int row) override {
    const std::string kind = row % 2 == 0 ? "A" : "B";
    RecyclingTableViewCell* cell = view.GetReusableCell(kind);
    if (!cell) {
      ++made;
      SceneObject* o = SceneObject::Create("cell" + std::to_string(made), view.scrollRect->content()->gameObject());
      o->AddComponent<RectTransform>();
      cell = o->AddComponent<RecyclingTableViewCell>();
      cell->reuseIdentifier = kind;
    }
    shownKind[row] = cell->reuseIdentifier;
    return cell;
  }
};

class RecyclingTable : public UiTest {
 protected:
  void SetUp() override {
    SceneObject* canvas = MakeCanvas();
    RectTransform* list = MakeRect(canvas, "List", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
    RectTransform* content = MakeRect(list->gameObject(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->horizontal = false;
    view_ = list->gameObject()->AddComponent<RecyclingTableView>();
    view_->onCellVisibilityChanged.AddListener([this](int row, bool on) { events_.emplace_back(row, on); });
    for (int i = 0; i < 20; ++i) rows_.heights.push_back(i % 2 == 0 ? 50.f : 100.f);
    view_->SetDataSource(&rows_);
  }
  void TearDown() override { view_->SetDataSource(nullptr); }
  float CellY(int row) { return view_->GetCellAtRow(row)->GetComponent<RectTransform>()->anchoredPosition().y; }

  Rows rows_;
  RecyclingTableView* view_ = nullptr;
  std::vector<std::pair<int, bool>> events_;
};

TEST_F(RecyclingTable, OnlyVisibleRowsGetCellsStackedAtTheirOwnHeights) {
  EXPECT_FLOAT_EQ(view_->contentHeight(), 10 * 50 + 10 * 100);
  EXPECT_EQ(view_->VisibleRows(), (std::vector<int>{0, 1, 2}));  // row 3 starts at the bottom edge
  EXPECT_EQ(rows_.made, 3);
  EXPECT_EQ(events_, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {2, true}}));
  EXPECT_FLOAT_EQ(CellY(1), -50);
  EXPECT_FLOAT_EQ(CellY(2), -150);
  EXPECT_FLOAT_EQ(view_->GetCellAtRow(1)->GetComponent<RectTransform>()->sizeDelta().y, 100);
}

TEST_F(RecyclingTable, ScrolledOutCellsAreReusedByTheirIdentifier) {
  events_.clear();
  view_->ScrollToRow(2);  // rows 2 to 4 in view (150 to 350)
  EXPECT_EQ(view_->VisibleRows(), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(rows_.made, 3);  // rows 3 and 4 took the cells rows 1 and 0 gave back
  EXPECT_EQ(rows_.shownKind[3], "B");
  EXPECT_EQ(rows_.shownKind[4], "A");
  EXPECT_EQ(events_, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {3, true}, {4, true}}));
  EXPECT_EQ(view_->GetCellAtRow(0), nullptr);
  EXPECT_EQ(view_->GetCellAtRow(3)->rowShown(), 3);
}

TEST_F(RecyclingTable, AChangedHeightMovesTheRowsBelowAndAShorterListDropsItsRows) {
  rows_.heights[1] = 10;
  view_->NotifyCellDimensionsChanged(1);
  EXPECT_FLOAT_EQ(view_->RowTop(2), 60);
  EXPECT_FLOAT_EQ(CellY(2), -60);
  EXPECT_EQ(view_->VisibleRows(), (std::vector<int>{0, 1, 2, 3}));  // row 3 now starts at 110

  rows_.heights.resize(2);
  view_->ReloadData();
  EXPECT_EQ(view_->rowCount(), 2);
  EXPECT_FLOAT_EQ(view_->contentHeight(), 60);
  EXPECT_EQ(view_->VisibleRows(), (std::vector<int>{0, 1}));
  EXPECT_EQ(rows_.made, 4);
}

}  // namespace
}  // namespace uitest
