// The notice board: the update server's notices as rows of title, date and content, each row
// as tall as its content, on a recycling table view; links in the content open in the system
// browser. The window and the panel variant are the same data source over a copy of the
// notice list taken when they are created.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/DataNotice.h"
#include "engine/ui/RecyclingTableView.h"
#include "framework/ZvBehaviour.h"
#include "ui/WindowManager.h"

namespace engine::ui {
class Text;
}
class ZvHreText;

class NoticeItemCell : public engine::ui::RecyclingTableViewCell {
 public:
  static constexpr const char* kName = "NoticeItemCell";
  // The row number and its new height.
  engine::ui::UIEvent<int, float> onCellHeightChanged;
  // The row's height without its content.
  float defaultHeight = 80;
  int rowNumber = 0;
  float height = 0;

  void init(const std::shared_ptr<ZvData::NoticeItem>& notice);
  void OnHrefClick(const std::string& url);
  const std::shared_ptr<ZvData::NoticeItem>& data() const { return data_; }

 protected:
  void Awake() override;

 private:
  void FindParts();
  bool found_ = false;
  engine::Ref<engine::ui::Text> title_;
  engine::Ref<engine::ui::Text> time_;
  engine::Ref<ZvHreText> content_;
  engine::Ref<engine::ui::RectTransform> cellTrans_;
  std::shared_ptr<ZvData::NoticeItem> data_;
};

// What the window and the panel share: the list, the learnt heights and the cells.
class NoticeTableSource : public engine::ui::IRecyclingTableViewDataSource {
 public:
  static constexpr const char* kInstancePrefix = "NoticeItemCellInstance_";
  engine::Ref<NoticeItemCell> m_cellTemplate;
  engine::Ref<engine::ui::RecyclingTableView> m_tableView;

  int GetNumberOfRowsForTableView(engine::ui::RecyclingTableView& view) override;
  float GetHeightForRowInTableView(engine::ui::RecyclingTableView& view, int row) override;
  engine::ui::RecyclingTableViewCell* GetCellForRowInTableView(engine::ui::RecyclingTableView& view,
                                                              int row) override;
  float GetHeightOfRow(int row) const;
  void OnCellHeightChanged(int row, float newHeight);
  int numInstancesCreated() const { return m_numInstancesCreated; }
  const std::vector<std::shared_ptr<ZvData::NoticeItem>>& list() const { return theList; }

 protected:
  // Takes the list and becomes the view's data source.
  void Attach(bool fillInCellForRow);
  void Detach();
  void Fill(int row);

 private:
  std::map<int, float> m_customRowHeights;
  std::vector<std::shared_ptr<ZvData::NoticeItem>> theList;
  int m_numInstancesCreated = 0;
  bool fillInCellForRow_ = false;
  // Cells outlive a detached source only on their way out; they stop calling it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class NoticeWindow : public WindowBase, public NoticeTableSource {
 public:
  static constexpr const char* kName = "NoticeWindow";

 protected:
  void OnInitView() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void TableViewCellVisibilityChanged(int row, bool visible);
  int visibilityListener_ = 0;
};

class NoticePanel : public ZvLib::ZvBehaviour, public NoticeTableSource {
 public:
  static constexpr const char* kName = "NoticePanel";

 protected:
  void onAwake() override;
  void onDestroy() override;
};

namespace ZvLib {
void RegisterNoticeComponents();
}
