// A vertical list of rows of their own heights over a scroll view, with reusable cells.
//
// The view asks its data source for the number of rows, each row's height and the cell of
// each row that comes into view. Rows are stacked from the top of the scroll view's content,
// whose height becomes the sum of the row heights. A row scrolled out of view gives its cell
// back to the reuse queue of the cell's reuse identifier; the data source takes cells from
// there (GetReusableCell) before it makes new ones. Each row that comes into view or leaves
// it is reported through onCellVisibilityChanged(row, visible), after its cell is placed.
//
// A data source that learns a row's true height calls NotifyCellDimensionsChanged(row): the
// rows below move and the visible range is found again. It may do so from inside its cell
// callback; the view then lays out once more when the pass ends. Main thread only.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RecyclingTableView;

// One row's cell; the data source fills it.
class RecyclingTableViewCell : public Component {
 public:
  std::string reuseIdentifier;
  // The row it shows, -1 while it waits in a reuse queue.
  int rowShown() const { return rowShown_; }

 private:
  friend class RecyclingTableView;
  int rowShown_ = -1;
};

class IRecyclingTableViewDataSource {
 public:
  virtual ~IRecyclingTableViewDataSource() = default;
  virtual int GetNumberOfRowsForTableView(RecyclingTableView& view) = 0;
  virtual float GetHeightForRowInTableView(RecyclingTableView& view, int row) = 0;
  // A cell for the row: one from GetReusableCell, or a new one. The view parents it under
  // its content.
  virtual RecyclingTableViewCell* GetCellForRowInTableView(RecyclingTableView& view, int row) = 0;
};

class RecyclingTableView : public Component {
 public:
  UIEvent<int, bool> onCellVisibilityChanged;
  // The scroll view it lists in; the one on its own object (or above it) when unset.
  Ref<ScrollRect> scrollRect;

  // The data source must outlive its use or be unset first (SetDataSource(nullptr)).
  void SetDataSource(IRecyclingTableViewDataSource* source);
  IRecyclingTableViewDataSource* dataSource() const { return dataSource_; }
  // Drops every cell into the reuse queues and asks the data source again.
  void ReloadData();
  // A cell waiting in the queue of that identifier (taken out of it), or null.
  RecyclingTableViewCell* GetReusableCell(const std::string& reuseIdentifier);
  void NotifyCellDimensionsChanged(int row);

  int rowCount() const { return static_cast<int>(rowTops_.size()); }
  // The cell now showing the row, or null when the row is out of view.
  RecyclingTableViewCell* GetCellAtRow(int row) const;
  bool IsRowVisible(int row) const { return GetCellAtRow(row) != nullptr; }
  // Visible rows, first to last (empty when none).
  std::vector<int> VisibleRows() const;
  // Top of a row from the top of the content, and the content's height.
  float RowTop(int row) const;
  float contentHeight() const { return contentHeight_; }
  // Scrolls so that the row's top is at the top of the view (clamped to the content).
  void ScrollToRow(int row);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  RectTransform* content() const;
  float ViewHeight() const;
  void Relayout();
  void Refresh();
  void PlaceCell(RecyclingTableViewCell* cell, int row);
  void Recycle(int row);

  IRecyclingTableViewDataSource* dataSource_ = nullptr;
  std::vector<float> rowTops_;
  std::vector<float> rowHeights_;
  float contentHeight_ = 0;
  std::map<int, Ref<RecyclingTableViewCell>> visible_;
  std::map<std::string, std::deque<Ref<RecyclingTableViewCell>>> reusable_;
  int listener_ = 0;
  bool refreshing_ = false;
  bool dirty_ = false;
};

// Registers both types for templates ("RecyclingTableView": scrollRect; the cell: reuseIdentifier).
void RegisterRecyclingTableView();

}  // namespace engine::ui
