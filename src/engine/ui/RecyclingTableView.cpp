/*
 * Stacks rows of differing heights in a scroll view's content and keeps cells only for the rows in
 * view. Relayout asks the data source for the count and heights and rebuilds the row tops; Refresh
 * then compares them with the scroll position, recycles cells that left and requests cells for
 * rows that entered. A scroll event needs only Refresh, while a reload or a changed height runs
 * Relayout first. Data source callbacks and listeners may call back in during a refresh, which
 * marks the layout dirty so that another pass follows.
 */
#include "engine/ui/RecyclingTableView.h"

#include <algorithm>

#include "engine/io/ComponentFields.h"

namespace engine::ui {

namespace {
// Heights that keep changing (a cell that grows each time it is filled) stop here.
constexpr int kMaxLayoutPasses = 8;
}  // namespace

void RecyclingTableView::Awake() {
  // A scroll view that is already set wins, then one on this object, then one found through the
  // parents.
  if (!scrollRect) {
    scrollRect.Reset(GetComponent<ScrollRect>());
    if (!scrollRect) scrollRect.Reset(gameObject()->GetComponentInParent<ScrollRect>());
  }
  if (ScrollRect* sr = scrollRect.get()) {
    // The listener goes through a Ref and tests it on each call, so an event that finds no view
    // behind it does nothing.
    Ref<RecyclingTableView> self(this);
    listener_ = sr->onValueChanged.AddListener([self](Vector2) {
      if (RecyclingTableView* v = self.get()) v->Refresh();
    });
  }
}

void RecyclingTableView::OnDestroy() {
  if (ScrollRect* sr = scrollRect.get()) sr->onValueChanged.RemoveListener(listener_);
  // With no data source, a later Refresh returns at once.
  dataSource_ = nullptr;
}

void RecyclingTableView::SetDataSource(IRecyclingTableViewDataSource* source) {
  dataSource_ = source;
  ReloadData();
}

RectTransform* RecyclingTableView::content() const {
  ScrollRect* sr = scrollRect.get();
  return sr ? sr->content() : nullptr;
}

float RecyclingTableView::ViewHeight() const {
  ScrollRect* sr = scrollRect.get();
  RectTransform* view = sr ? sr->viewport() : nullptr;
  return view ? view->rect().height : 0.f;
}

// All visible cells are queued before the layout is rebuilt, so the Refresh at the end can get the
// same cells back through GetReusableCell.
void RecyclingTableView::ReloadData() {
  while (!visible_.empty()) Recycle(visible_.begin()->first);
  Relayout();
  Refresh();
}

// Oldest cell first. Entries whose cell no longer exists are dropped on the way. The cell leaves
// the queue here, so the view tracks it again only if the data source returns it for a row.
RecyclingTableViewCell* RecyclingTableView::GetReusableCell(const std::string& reuseIdentifier) {
  auto it = reusable_.find(reuseIdentifier);
  if (it == reusable_.end()) return nullptr;
  while (!it->second.empty()) {
    Ref<RecyclingTableViewCell> cell = it->second.front();
    it->second.pop_front();
    if (cell) return cell.get();
  }
  return nullptr;
}

void RecyclingTableView::NotifyCellDimensionsChanged(int row) {
  // The row serves only as a range check; the heights of all rows are asked for again.
  if (row < 0 || row >= rowCount()) return;
  Relayout();
  Refresh();
}

RecyclingTableViewCell* RecyclingTableView::GetCellAtRow(int row) const {
  auto it = visible_.find(row);
  return it == visible_.end() ? nullptr : it->second.get();
}

std::vector<int> RecyclingTableView::VisibleRows() const {
  std::vector<int> rows;
  for (const auto& [row, cell] : visible_)
    if (cell) rows.push_back(row);
  return rows;
}

float RecyclingTableView::RowTop(int row) const {
  // An index out of range, negative ones included, gives the bottom of the content, so
  // ScrollToRow(-1) scrolls to the end.
  if (row < 0 || row >= rowCount()) return contentHeight_;
  return rowTops_[static_cast<std::size_t>(row)];
}

void RecyclingTableView::ScrollToRow(int row) {
  RectTransform* c = content();
  if (!c) return;
  // With content 1000 and a view of 300 the furthest scroll is 700, so a row whose top is at 900
  // stops there. The floor of 0 keeps the clamp's bounds in order when the content is shorter than
  // the view.
  const float most = std::max(0.f, contentHeight_ - ViewHeight());
  c->SetAnchoredPosition({c->anchoredPosition().x, std::clamp(RowTop(row), 0.f, most)});
  // The scroll view raises its change event only in its LateUpdate; this call updates the cells
  // right away.
  Refresh();
}

void RecyclingTableView::Relayout() {
  const int rows = dataSource_ ? std::max(0, dataSource_->GetNumberOfRowsForTableView(*this)) : 0;
  rowTops_.assign(static_cast<std::size_t>(rows), 0.f);
  rowHeights_.assign(static_cast<std::size_t>(rows), 0.f);
  float top = 0;
  for (int r = 0; r < rows; ++r) {
    // Negative heights count as 0, so tops never decrease from row to row, which the early break
    // in Refresh relies on. Heights 40, 60 and 50 give tops 0, 40 and 100 and a content height of
    // 150.
    const float h = std::max(0.f, dataSource_->GetHeightForRowInTableView(*this, r));
    rowTops_[static_cast<std::size_t>(r)] = top;
    rowHeights_[static_cast<std::size_t>(r)] = h;
    top += h;
  }
  contentHeight_ = top;
  if (RectTransform* c = content()) c->SetSizeDelta({c->sizeDelta().x, contentHeight_});
  // Rows beyond a shorter list go back to their queues.
  std::vector<int> gone;
  // Rows are collected first because Recycle erases from the map being walked.
  for (const auto& [row, cell] : visible_)
    if (row >= rows || !cell) gone.push_back(row);
  for (int row : gone) Recycle(row);
  dirty_ = true;  // a pass under way places its cells again
}

// The row must be within the current layout, since its top and height are read without a check.
void RecyclingTableView::PlaceCell(RecyclingTableViewCell* cell, int row) {
  SceneObject* o = cell->gameObject();
  RectTransform* c = content();
  if (c && o->parent() != c->gameObject()) o->SetParent(c->gameObject());
  RectTransform* rt = RectTransform::Ensure(o);
  // Anchored to the content's top edge across its full width, with the pivot at the cell's top. A
  // size delta of 0 in x then means full width, and y = -top places the row: top 100 with height
  // 50 covers 100 to 150 below the content's top.
  rt->SetAnchorMin({0, 1});
  rt->SetAnchorMax({1, 1});
  rt->SetPivot({0.5f, 1});
  rt->SetAnchoredPosition({0, -rowTops_[static_cast<std::size_t>(row)]});
  rt->SetSizeDelta({0, rowHeights_[static_cast<std::size_t>(row)]});
  cell->rowShown_ = row;
  // Activated last, so a cell from a queue already has its row, place and size when it is switched
  // on.
  if (!o->activeSelf()) o->SetActive(true);
}

void RecyclingTableView::Recycle(int row) {
  auto it = visible_.find(row);
  if (it == visible_.end()) return;
  // Copied before the erase, which destroys the map's own Ref. The entry is gone before the event
  // fires, so a listener asking for this row gets null.
  Ref<RecyclingTableViewCell> cell = it->second;
  visible_.erase(it);
  if (RecyclingTableViewCell* c = cell.get()) {
    c->rowShown_ = -1;
    c->gameObject()->SetActive(false);
    reusable_[c->reuseIdentifier].push_back(cell);
  }
  onCellVisibilityChanged.Invoke(row, false);
}

void RecyclingTableView::Refresh() {
  if (!dataSource_) return;
  // A call from inside a callback only requests another pass; running it here would change
  // visible_ under the loops below.
  if (refreshing_) {
    dirty_ = true;
    return;
  }
  refreshing_ = true;
  dirty_ = true;
  for (int pass = 0; pass < kMaxLayoutPasses && dirty_; ++pass) {
    dirty_ = false;
    RectTransform* c = content();
    // The content's anchored y is taken as the distance scrolled down from the top.
    const float top = c ? c->anchoredPosition().y : 0.f;
    const float bottom = top + ViewHeight();
    auto wanted = [&](int r) {
      const float t = rowTops_[static_cast<std::size_t>(r)];
      const float h = rowHeights_[static_cast<std::size_t>(r)];
      // Rows that only touch an edge are out: for a view from 100 to 400, a row from 60 to 100 and
      // a row starting at 400 are both unwanted. The small minimum height lets a row of height 0
      // count as visible.
      return t < bottom && t + std::max(h, 0.001f) > top;
    };
    std::vector<int> leaving;
    for (const auto& [row, cell] : visible_)
      if (row >= rowCount() || !wanted(row)) leaving.push_back(row);
    for (int row : leaving) Recycle(row);
    // Cells that stay are placed again, as a new layout may have moved their rows.
    for (auto& [row, cell] : visible_)
      if (cell) PlaceCell(cell.get(), row);
    for (int r = 0; r < rowCount(); ++r) {
      if (!wanted(r)) {
        // Tops never decrease, so once an unwanted row starts at or below the bottom edge, no
        // later row can be in view.
        if (rowTops_[static_cast<std::size_t>(r)] >= bottom) break;
        continue;
      }
      if (visible_.count(r)) continue;
      // The source is tested for each row because an earlier callback or listener may have unset
      // it during this pass.
      RecyclingTableViewCell* cell = dataSource_ ? dataSource_->GetCellForRowInTableView(*this, r) : nullptr;
      // The callback may have shortened the list, so the index is checked again before the layout
      // is read. A row that got no cell is asked for again at the next pass or refresh.
      if (!cell || r >= rowCount()) continue;
      PlaceCell(cell, r);
      // Stored before the event, so listeners can already find the cell with GetCellAtRow.
      visible_[r] = Ref<RecyclingTableViewCell>(cell);
      onCellVisibilityChanged.Invoke(r, true);
      // A height learnt on the way moves the rows below: lay out again before going on.
      if (dirty_) break;
    }
  }
  // While this flag is set every Refresh stops at the guard, so the loop above is left by break
  // and never by return.
  refreshing_ = false;
}

void RegisterRecyclingTableView() {
  auto rect = [](SceneObject& o) { RectTransform::Ensure(&o); };
  RegisterFieldsWith<RecyclingTableView>(
      "RecyclingTableView",
      [rect](SceneObject& o) -> RecyclingTableView* {
        rect(o);
        return o.AddComponent<RecyclingTableView>();
      },
      FieldList<RecyclingTableView>().Ref("scrollRect", &RecyclingTableView::scrollRect));
  RegisterFieldsWith<RecyclingTableViewCell>(
      "RecyclingTableViewCell",
      [rect](SceneObject& o) -> RecyclingTableViewCell* {
        rect(o);
        return o.AddComponent<RecyclingTableViewCell>();
      },
      FieldList<RecyclingTableViewCell>().Member("reuseIdentifier", &RecyclingTableViewCell::reuseIdentifier));
}

}  // namespace engine::ui
