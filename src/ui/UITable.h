// The virtualised list of the hall windows: a scroll view's content laid out as a grid, with
// one light placeholder cell per element and a real item (from the pool of the item template)
// only in the cells inside the visible area. Scrolling makes items for cells coming into view
// and returns the items of cells leaving it to the pool. A scroll update walks from the edge
// of the previous visible range and stops at the first invisible cell beyond it.
//
// Visible cells are found after the layout pass: every fill, and every refresh that reuses the
// cells, updates the visible items at the end of its frame. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ZvBehaviour.h"

// Base of the list items.
class UITableItemBase : public ZvLib::ZvBehaviour {
 public:
  virtual void Clear() {}
  virtual void init(const std::any& data) {}
  virtual void show() {}
};

// The placeholder cell of one element.
class UITableItemContainer : public engine::Component {
 public:
  std::string itemPath;
  std::any data;
  engine::Vector2 size;

  // Takes an item from the pool into the cell (nothing when it has one) and fills it.
  void show();
  // Returns the item to its pool.
  void Clear();
  // Destroys the item (at the end of the frame), then clears it.
  void release();
  bool hasItem() const { return static_cast<bool>(_itemGameObj); }
  engine::SceneObject* itemObject() const { return _itemGameObj.get(); }
  UITableItemBase* item() const { return _item.get(); }
  engine::ui::RectTransform* rect() const { return _transRect.get(); }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::SceneObject> _itemGameObj;
  engine::Ref<engine::ui::RectTransform> _transRect;
  engine::Ref<UITableItemBase> _item;
};

class UITable : public ZvLib::ZvBehaviour {
 public:
  engine::Ref<engine::ui::ScrollRect> scrollRect;

  void SetItemTemplate(const std::string& path, const std::string& name);
  void ShowTable(const std::vector<std::any>& data, bool userCacheItem = false);
  void ShowTable(int count, bool userCacheItem = false);
  void Clear();
  void onDrag();

  int cellCount() const { return static_cast<int>(_itemList.size()); }
  UITableItemContainer* cell(int index) const;
  int minIndex() const { return _minIndex; }
  int maxIndex() const { return _maxIndex; }

 protected:
  void Awake() override;
  void Start() override {}
  void onDestroy() override;

 private:
  void AddItem(std::any element);
  void ModifyItem(int index, std::any element);
  void RemoveItem(int index);
  bool canShow(UITableItemContainer* c, engine::Vector2 move) const;
  void InitList();
  void goTail();
  void goHeader();
  void OnEnable() override;
  void OnDisable() override;
  void ScheduleUpdate();
  engine::Routine UpdateAtEndOfFrame();
  engine::Vector2 TableSize() const;

  std::string _itemName;
  std::string _itemPath;
  engine::Ref<engine::ui::RectTransform> _transRect;
  engine::Vector2 _cellSize;
  engine::Vector2 _prePos;
  int _minIndex = 0;
  int _maxIndex = 0;
  std::map<int, engine::Ref<UITableItemContainer>> _itemList;
  bool _updateQueued = false;
};
