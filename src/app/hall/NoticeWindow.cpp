/*
 * Shows the notice list on a recycling table view. NoticeTableSource copies the list in Attach,
 * then answers the view's questions about row count, heights and cells. A cell's height is known
 * only after init has set its text and measured it; the cell then reports the height, and the
 * source keeps it by row number and tells the view. The panel fills a cell while handing it over,
 * the window when the view reports the row visible. Detach has to run before the source goes away,
 * because view and cells both call back into it.
 */
#include "app/hall/NoticeWindow.h"

#include "engine/io/ComponentFields.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Template.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "net/http/BrowersManager.h"
#include "ui/TextTools.h"
#include "ui/ZvHreText.h"

using ZvLib::Extension;

// ---- Cell ---------------------------------------------------------------------------------

void NoticeItemCell::Awake() {
  FindParts();
  // A cell filled before it woke already has a measured height, which the default must not
  // overwrite.
  if (!data_) height = defaultHeight;
}

// A cell can be filled before it wakes (its view fills rows while the window itself wakes).
void NoticeItemCell::FindParts() {
  // Runs once per cell, whether init or Awake comes first; a second run would add a second link
  // listener and open every link twice.
  if (found_) return;
  found_ = true;
  engine::Transform* t = gameObject()->transform();
  title_.Reset(Extension::FindChild<engine::ui::Text>(t, "Head/title"));
  time_.Reset(Extension::FindChild<engine::ui::Text>(t, "Head/time"));
  content_.Reset(Extension::FindChild<ZvHreText>(t, "content"));
  cellTrans_.Reset(engine::ui::RectTransform::Ensure(gameObject()));
  if (ZvHreText* content = content_.get()) {
    engine::Ref<NoticeItemCell> self(this);
    content->onHrefClick().AddListener([self](const std::string& url) {
      if (NoticeItemCell* cell = self.get()) cell->OnHrefClick(url);
    });
  }
}

void NoticeItemCell::init(const std::shared_ptr<ZvData::NoticeItem>& notice) {
  // A null notice is stored too, but the texts and the height stay as they were.
  data_ = notice;
  if (!notice) return;
  FindParts();
  if (title_) title_->SetText(ColorMarkupConverter::ConvertColor(notice->title));
  if (content_) content_->SetText(ColorMarkupConverter::ConvertColor(notice->content));
  if (time_) time_->SetText(ColorMarkupConverter::ConvertColor(notice->time));
  // The content is measured after its text is set, since the height depends on it. With
  // defaultHeight 80 and content 140 tall, the row becomes 220.
  height = defaultHeight + (content_ ? content_->preferredHeight() : 0.f);
  if (cellTrans_)
    cellTrans_->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, height);
  // Sent even when the height is unchanged; the source drops repeats. rowNumber must be right by
  // now, because the height is stored under it.
  onCellHeightChanged.Invoke(rowNumber, height);
}

void NoticeItemCell::OnHrefClick(const std::string& url) {
  // The browser bridge lets only web addresses out of the client.
  if (ZvLib::IBrowersManager* browser = ZvLib::BrowersManager::Instance()) browser->showByBrowser(url);
}

// ---- Data source --------------------------------------------------------------------------

void NoticeTableSource::Attach(bool fillInCellForRow) {
  fillInCellForRow_ = fillInCellForRow;
  theList = ZvData::DataNotice::Instance()->getDataList();
  // Learnt heights are keyed by row number, so they mean nothing for a new list. List and heights
  // are ready before the view gets its source and can start asking.
  m_customRowHeights.clear();
  if (engine::ui::RecyclingTableView* view = m_tableView.get()) view->SetDataSource(this);
}

void NoticeTableSource::Detach() {
  // Expires the weak pointers held by the cells' height listeners, so a late report no longer
  // reaches this object.
  alive_.reset();
  // A view that has been given another source in the meantime keeps it.
  if (engine::ui::RecyclingTableView* view = m_tableView.get())
    if (view->dataSource() == this) view->SetDataSource(nullptr);
}

int NoticeTableSource::GetNumberOfRowsForTableView(engine::ui::RecyclingTableView&) {
  return static_cast<int>(theList.size());
}

float NoticeTableSource::GetHeightForRowInTableView(engine::ui::RecyclingTableView&, int row) {
  return GetHeightOfRow(row);
}

// A height learnt from a filled cell wins over the template's. If row 3 once measured 220 it
// returns 220, while a row not yet filled gets the template's 80.
float NoticeTableSource::GetHeightOfRow(int row) const {
  auto it = m_customRowHeights.find(row);
  if (it != m_customRowHeights.end()) return it->second;
  NoticeItemCell* tpl = m_cellTemplate.get();
  if (!tpl) return 0.f;
  // A template that never woke still has its height unset.
  return tpl->height > 0 ? tpl->height : tpl->defaultHeight;
}

engine::ui::RecyclingTableViewCell* NoticeTableSource::GetCellForRowInTableView(
    engine::ui::RecyclingTableView& view, int row) {
  NoticeItemCell* tpl = m_cellTemplate.get();
  if (!tpl) return nullptr;
  // The cast is unchecked, so cells pooled under this identifier must be NoticeItemCell.
  auto* cell = static_cast<NoticeItemCell*>(view.GetReusableCell(tpl->reuseIdentifier));
  if (!cell) {
    engine::SceneObject* parent = view.scrollRect && view.scrollRect->content()
                                      ? view.scrollRect->content()->gameObject()
                                      : view.gameObject();
    engine::SceneObject* o = engine::Instantiate(*tpl->gameObject(), parent);
    cell = o ? o->GetComponent<NoticeItemCell>() : nullptr;
    if (!cell) return nullptr;
    o->SetName(kInstancePrefix + std::to_string(++m_numInstancesCreated));
    // The template waits hidden; its copy finds its texts now, before it is filled.
    o->SetActive(true);
    // The listener is added only when a cell is created, so a reused cell does not report twice.
    // It captures a bare this, which is why it tests the weak pointer first.
    std::weak_ptr<bool> alive = alive_;
    cell->onCellHeightChanged.AddListener([this, alive](int r, float h) {
      if (!alive.expired()) OnCellHeightChanged(r, h);
    });
  }
  // Row number and last known height are set before init, which reports its result under this
  // number.
  cell->rowNumber = row;
  cell->height = GetHeightOfRow(row);
  if (fillInCellForRow_ && row < static_cast<int>(theList.size())) cell->init(theList[row]);
  return cell;
}

// Rows outside the list, and rows for which the view has no cell at the moment, are skipped.
void NoticeTableSource::Fill(int row) {
  engine::ui::RecyclingTableView* view = m_tableView.get();
  if (!view || row < 0 || row >= static_cast<int>(theList.size())) return;
  if (auto* cell = static_cast<NoticeItemCell*>(view->GetCellAtRow(row))) cell->init(theList[row]);
}

void NoticeTableSource::OnCellHeightChanged(int row, float newHeight) {
  // Stops needless layout: row 2 going from 80 to 220 is stored and announced, but filling it
  // again gives 220 and ends here. The height is stored before the view is told, so a view that
  // asks again gets the new value.
  if (newHeight == GetHeightOfRow(row)) return;
  m_customRowHeights[row] = newHeight;
  if (engine::ui::RecyclingTableView* view = m_tableView.get()) view->NotifyCellDimensionsChanged(row);
}

// ---- Window and panel ---------------------------------------------------------------------

void NoticeWindow::OnInitView() {
  WindowBase::OnInitView();
  if (engine::ui::RecyclingTableView* view = m_tableView.get()) {
    engine::Ref<NoticeWindow> self(this);
    // Added before Attach, so rows that become visible while the source is being set are filled as
    // well.
    visibilityListener_ = view->onCellVisibilityChanged.AddListener([self](int row, bool visible) {
      if (NoticeWindow* w = self.get()) w->TableViewCellVisibilityChanged(row, visible);
    });
  }
  Attach(false);
}

void NoticeWindow::onStart() {
  WindowBase::onStart();
  // Opened where it must be read (before login), the back key passes it by.
  if (!canCancel()) UnregisterEscape();
}

// The visibility listener goes first, then the data source, and the base class is torn down last.
void NoticeWindow::onDestroy() {
  if (engine::ui::RecyclingTableView* view = m_tableView.get())
    view->onCellVisibilityChanged.RemoveListener(visibilityListener_);
  Detach();
  WindowBase::onDestroy();
}

void NoticeWindow::TableViewCellVisibilityChanged(int row, bool visible) {
  if (visible) Fill(row);
}

// The panel has no visibility listener, so its cells must be filled as they are handed out.
void NoticePanel::onAwake() {
  ZvBehaviour::onAwake();
  Attach(true);
}

void NoticePanel::onDestroy() {
  Detach();
  ZvBehaviour::onDestroy();
}

// ---- Registration -------------------------------------------------------------------------

namespace ZvLib {

void RegisterNoticeComponents() {
  engine::RegisterFieldsWith<NoticeItemCell>(
      NoticeItemCell::kName,
      [](engine::SceneObject& o) -> NoticeItemCell* {
        engine::ui::RectTransform::Ensure(&o);
        return o.AddComponent<NoticeItemCell>();
      },
      engine::FieldList<NoticeItemCell>()
          .Inherit("RecyclingTableViewCell")
          .Member("defaultHeight", &NoticeItemCell::defaultHeight));
  auto& reg = engine::ComponentRegistry::Instance();
  // One reader serves both classes, since the two references live in their shared base; window and
  // panel therefore use the same field names.
  auto refs = [](NoticeTableSource& c, engine::FieldReader& r) {
    r.ReadRef("m_cellTemplate", c.m_cellTemplate);
    r.ReadRef("m_tableView", c.m_tableView);
  };
  reg.Register<NoticeWindow>(
      NoticeWindow::kName, [refs](NoticeWindow& c, engine::FieldReader& r) { refs(c, r); }, nullptr);
  reg.Register<NoticePanel>(
      NoticePanel::kName, [refs](NoticePanel& c, engine::FieldReader& r) { refs(c, r); }, nullptr);
}

}  // namespace ZvLib
