#include "framework/CancelManager.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace ZvLib {

void CancelItem::Release() {
  // Asking for the manager here would create one during teardown; only an existing one is told.
  if (CancelManager::IsCreatedInstance()) CancelManager::Instance()->UnRegister(this);
}

void CancelManager::Init() {
  ComponentManagerBase::Init();
  canCancel_ = true;
}

void CancelManager::Clear() {
  ComponentManagerBase::Clear();
  listCancelItem_.clear();
}

std::shared_ptr<CancelItem> CancelManager::Register(std::function<void()> action, bool autoRelease) {
  if (!action) return nullptr;
  auto item = std::make_shared<CancelItem>();
  item->id = index_++;
  item->autoRelease = autoRelease;
  item->func = std::move(action);
  listCancelItem_.push_back(item);
  return item;
}

void CancelManager::UnRegister(const CancelItem* item) {
  if (!item || listCancelItem_.empty()) return;
  auto it = std::find_if(listCancelItem_.begin(), listCancelItem_.end(),
                         [&](const std::shared_ptr<CancelItem>& e) { return e && e->id == item->id; });
  if (it != listCancelItem_.end()) listCancelItem_.erase(it);
}

void CancelManager::Update() {
  if (!canCancel_ || !engine::Input::GetKeyDown(engine::KeyCode::Escape) || listCancelItem_.empty()) return;
  std::shared_ptr<CancelItem> item = listCancelItem_.back();
  if (!item) return;
  if (item->autoRelease) UnRegister(item.get());
  // The action may remove its own entry (a window closing itself): run a copy.
  std::function<void()> action = item->func;
  if (action) action();
}

}  // namespace ZvLib
