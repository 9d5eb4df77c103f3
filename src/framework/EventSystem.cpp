#include "framework/EventSystem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/NestedBuffer.h"

namespace ZvLib {
namespace {
int32_t CheckedId(uint32_t id) {
  if (id > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    throw std::overflow_error("event id " + std::to_string(id) + " is above 2147483647");
  return static_cast<int32_t>(id);
}
}  // namespace

const std::vector<OnEventFunc>* EventGroup::GetEventFunc(int32_t id) const {
  auto it = eventFuncDic_.find(id);
  return it == eventFuncDic_.end() ? nullptr : &it->second;
}

void EventGroup::Register(int32_t id, const OnEventFunc& handler) {
  auto& list = eventFuncDic_[id];
  // Its last occurrence goes, then it is appended: registering again moves it to the end.
  auto it = std::find(list.rbegin(), list.rend(), handler);
  if (it != list.rend()) list.erase(std::next(it).base());
  list.push_back(handler);
}

void EventGroup::UnRegister(int32_t id, const OnEventFunc& handler) {
  auto found = eventFuncDic_.find(id);
  if (found == eventFuncDic_.end()) return;
  auto& list = found->second;
  auto it = std::find(list.rbegin(), list.rend(), handler);
  if (it != list.rend()) list.erase(std::next(it).base());
}

void EventGroup::SendEvent(int32_t id, const std::any& param) {
  auto found = eventFuncDic_.find(id);
  if (found == eventFuncDic_.end() || found->second.empty()) return;
  // The list as it stood when delivery began, copied into a buffer kept per nesting level
  // (events are sent every frame; a new list each time was an allocation each).
  engine::NestedBuffer<OnEventFunc> buffer;
  std::vector<OnEventFunc>& snapshot = buffer.list();
  snapshot.assign(found->second.begin(), found->second.end());
  for (const auto& h : snapshot)
    if (h.IsLive()) h(id, param);
}

void EventFuncItem::Release() const {
  if (!EventSystem::IsCreatedInstance()) return;
  if (EventGroup* g = EventSystem::Instance()->GetGroupDict(eventKey_, false)) g->UnRegister(eventId_, onFunc_);
}

void EventFuncList::Release() {
  // Take the records out first: an unregistration never re-enters, but a list emptied twice
  // must stay harmless.
  std::vector<EventFuncItem> items;
  items.swap(theList_);
  for (const auto& item : items) item.Release();
}

EventGroup* EventSystem::GetGroupDict(std::string_view key, bool autoCreate) {
  auto it = groupList_.find(std::string(key));
  if (it != groupList_.end()) return it->second.get();
  if (!autoCreate) return nullptr;
  auto [ins, ok] = groupList_.emplace(std::string(key), std::make_unique<EventGroup>());
  return ins->second.get();
}

void EventSystem::RegisterInt(std::string_view key, uint32_t id, const OnEventFunc& handler) {
  int32_t i = CheckedId(id);
  Instance()->GetGroupDict(key, true)->Register(i, handler);
}

void EventSystem::UnRegisterEventInt(std::string_view key, uint32_t id, const OnEventFunc& handler) {
  int32_t i = CheckedId(id);
  Instance()->GetGroupDict(key, true)->UnRegister(i, handler);
}

void EventSystem::SendEventInt(std::string_view key, uint32_t id, const std::any& param) {
  int32_t i = CheckedId(id);
  Instance()->GetGroupDict(key, true)->SendEvent(i, param);
}

void EventSystem::ReleaseAll() { Instance()->groupList_.clear(); }

}  // namespace ZvLib
