#include "ui/UITable.h"

#include "engine/ui/Layout.h"
#include "framework/PoolManager.h"

namespace {
constexpr std::uint32_t kPoolCapacity = 20;
}

void UITableItemContainer::Awake() { _transRect.Reset(GetComponent<engine::ui::RectTransform>()); }

void UITableItemContainer::show() {
  if (_itemGameObj) return;
  // Before the managers' root exists there are no pools: the cell stays empty.
  ZvLib::IPoolManager* pools = ZvLib::PoolManager::Instance();
  if (!pools) return;
  engine::SceneObject* o = pools->getPooledObject(itemPath, kPoolCapacity);
  if (!o) return;
  o->SetLayer(gameObject()->layer());
  o->SetParent(gameObject());
  auto* rt = engine::ui::RectTransform::Ensure(o);
  rt->SetAnchoredPosition3D({0, 0, 0});
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({0, 0});
  o->transform()->SetLocalScale(engine::Vector3::one());
  o->SetActive(true);
  _itemGameObj.Reset(o);
  _item.Reset(o->GetComponent<UITableItemBase>());
  if (UITableItemBase* item = _item.get()) {
    item->init(data);
    item->show();
  }
}

void UITableItemContainer::Clear() {
  if (engine::SceneObject* o = _itemGameObj.get()) {
    if (ZvLib::IPoolManager* pools = ZvLib::PoolManager::Instance())
      pools->recycle(o, 0);
    else
      engine::Destroy(o);
  }
  _itemGameObj.Reset();
}

void UITableItemContainer::release() {
  if (engine::SceneObject* o = _itemGameObj.get()) engine::Destroy(o);
  _itemGameObj.Reset();
  if (UITableItemBase* item = _item.get()) item->Clear();
}

void UITable::Awake() {
  _transRect.Reset(GetComponent<engine::ui::RectTransform>());
  if (!scrollRect) {
    engine::SceneObject* parent = gameObject()->parent();
    scrollRect.Reset(parent ? parent->GetComponentInParent<engine::ui::ScrollRect>() : nullptr);
  }
  if (engine::ui::ScrollRect* sr = scrollRect.get()) {
    engine::Ref<UITable> self(this);
    sr->onValueChanged.AddListener([self](engine::Vector2) {
      if (UITable* t = self.get()) t->onDrag();
    });
  }
  if (auto* grid = GetComponent<engine::ui::GridLayoutGroup>()) _cellSize = grid->cellSize;
}

void UITable::onDestroy() {
  // The cells go with the table's object; only the items are let go here.
  for (auto& [index, ref] : _itemList)
    if (UITableItemContainer* c = ref.get()) c->release();
  _itemList.clear();
  if (ZvLib::PoolManager::IsCreatedInstance() && !_itemPath.empty())
    ZvLib::PoolManager::Instance()->releasePool(_itemPath);
}

void UITable::SetItemTemplate(const std::string& path, const std::string& name) {
  _itemPath = path;
  _itemName = name;
}

// The visible area: the parent's rectangle, read at each update so a resized screen is seen.
engine::Vector2 UITable::TableSize() const {
  auto* rt = _transRect.get();
  auto* parent = rt ? rt->parentRectTransform() : nullptr;
  if (!parent) return {};
  engine::Rect r = parent->rect();
  return {r.width, r.height};
}

UITableItemContainer* UITable::cell(int index) const {
  auto it = _itemList.find(index);
  return it == _itemList.end() ? nullptr : it->second.get();
}

void UITable::AddItem(std::any element) {
  engine::SceneObject* o = engine::SceneObject::Create(_itemName, gameObject());
  o->SetLayer(gameObject()->layer());
  auto* rt = engine::ui::RectTransform::Ensure(o);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetPivot({0.5f, 0.5f});
  o->transform()->SetLocalScale(engine::Vector3::one());
  o->transform()->SetAsLastSibling();
  auto* c = o->AddComponent<UITableItemContainer>();
  c->data = std::move(element);
  c->itemPath = _itemPath;
  c->size = _cellSize;
  _itemList[o->transform()->GetSiblingIndex()] = engine::Ref<UITableItemContainer>(c);
}

void UITable::ModifyItem(int index, std::any element) {
  UITableItemContainer* c = cell(index);
  if (!c) return;
  c->data = std::move(element);
  // A cell showing an item shows the new element at once; the others get their items from
  // the update at the end of the frame, and only when they are visible.
  if (c->hasItem())
    if (UITableItemBase* item = c->item()) {
      item->init(c->data);
      item->show();
    }
}

void UITable::RemoveItem(int index) {
  auto it = _itemList.find(index);
  if (it == _itemList.end()) return;
  if (UITableItemContainer* c = it->second.get()) {
    c->Clear();
    engine::Destroy(c->gameObject());
  }
  _itemList.erase(it);
}

void UITable::ShowTable(const std::vector<std::any>& data, bool userCacheItem) {
  if (data.empty()) {
    Clear();
    return;
  }
  if (!userCacheItem) {
    Clear();
    for (const auto& e : data) AddItem(e);
  } else {
    int n = static_cast<int>(data.size());
    int c = cellCount();
    if (n < c) {
      for (int i = 0; i < n; ++i) ModifyItem(i, data[i]);
      for (int i = c - 1; i >= n; --i) RemoveItem(i);
      _minIndex = _maxIndex = 0;
    } else {
      for (int i = 0; i < c; ++i) ModifyItem(i, data[i]);
      for (int i = c; i < n; ++i) AddItem(data[i]);
    }
    // Rows added at the tail or a shorter list change the visible range without a scroll:
    // the update rescans from the start.
    _minIndex = _maxIndex = 0;
  }
  ScheduleUpdate();
}

void UITable::ShowTable(int count, bool userCacheItem) {
  std::vector<std::any> data;
  for (int i = 1; i <= count; ++i) data.emplace_back(static_cast<int32_t>(i));
  ShowTable(data, userCacheItem);
}

void UITable::Clear() {
  for (auto& [index, ref] : _itemList) {
    if (UITableItemContainer* c = ref.get()) {
      c->release();
      engine::DestroyImmediate(c->gameObject());
    }
  }
  _minIndex = _maxIndex = 0;
  _itemList.clear();
}

void UITable::ScheduleUpdate() {
  if (_updateQueued) return;
  // A hidden table runs no routine: it lays itself out when it is shown again (OnEnable).
  engine::SceneObject* go = gameObject();
  if (!go || !go->activeInHierarchy() || !enabled()) return;
  _updateQueued = static_cast<bool>(StartRoutine(UpdateAtEndOfFrame()));
}

void UITable::OnEnable() {
  ZvBehaviour::OnEnable();
  ScheduleUpdate();
}

void UITable::OnDisable() {
  // Deactivation ends the routine that was waiting for the end of the frame.
  _updateQueued = false;
  ZvBehaviour::OnDisable();
}

engine::Routine UITable::UpdateAtEndOfFrame() {
  co_await engine::EndOfFrame{};
  _updateQueued = false;
  onDrag();
}

bool UITable::canShow(UITableItemContainer* c, engine::Vector2 move) const {
  engine::ui::RectTransform* rt = c->rect();
  if (!rt) return false;
  engine::Vector2 table = TableSize();
  engine::Vector2 p = rt->anchoredPosition() + move;
  float w = c->size.x, h = c->size.y;
  if (p.x + w / 2 < 0) return false;
  if (p.x > table.x + w / 2) return false;
  if (p.y > h / 2) return false;
  if (p.y < -(table.y + h / 2)) return false;
  return true;
}

void UITable::onDrag() {
  engine::ui::RectTransform* rt = _transRect.get();
  if (!rt) return;
  engine::Vector2 pos = rt->anchoredPosition();
  // (0, 0) means no visible range is known; (-1, -1), nothing was visible at the last update:
  // both rescan from the start, so an empty view does not stay empty once cells come back.
  if ((_minIndex == 0 && _maxIndex == 0) || _minIndex < 0 || _maxIndex < 0) {
    InitList();
  } else if (pos.x < _prePos.x || pos.y > _prePos.y) {
    goTail();
  } else {
    goHeader();
  }
  _prePos = pos;
}

void UITable::InitList() {
  engine::Vector2 move = _transRect->anchoredPosition();
  int first = -1, last = -1;
  for (int i = 0; i < cellCount(); ++i) {
    UITableItemContainer* c = cell(i);
    if (!c) continue;
    if (canShow(c, move)) {
      c->show();
      if (first < 0) first = i;
      last = i;
    } else if (first >= 0) {
      break;
    }
  }
  _minIndex = first < 0 ? 0 : first;
  _maxIndex = last < 0 ? 0 : last;
}

void UITable::goTail() {
  engine::Vector2 move = _transRect->anchoredPosition();
  int first = -1, last = -1;
  for (int i = _minIndex; i < cellCount(); ++i) {
    UITableItemContainer* c = cell(i);
    if (!c) continue;
    if (canShow(c, move)) {
      c->show();
      if (first < 0) first = i;
      last = i;
    } else {
      c->Clear();
      if (first >= 0) break;
    }
  }
  _minIndex = first;
  _maxIndex = last;
}

void UITable::goHeader() {
  engine::Vector2 move = _transRect->anchoredPosition();
  int low = -1, high = -1;
  for (int i = _maxIndex; i >= 0; --i) {
    UITableItemContainer* c = cell(i);
    if (!c) continue;
    if (canShow(c, move)) {
      c->show();
      if (high < 0) high = i;
      low = i;
    } else {
      c->Clear();
      if (high >= 0) break;
    }
  }
  _minIndex = low;
  _maxIndex = high;
}
