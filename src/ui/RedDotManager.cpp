/*
 * Stores the state of each dot by group and type and passes changes on to the receiver widgets
 * listed for that type. A change made by a feature enters through SendEvent and the server's list
 * through RecvRedDotInfo; both store first with setData, which also keeps the group's count, then
 * update receivers with sendData and raise updateRedDot. A receiver reads the stored state itself
 * in Start, so a dot may be set before its widget exists. The dot object is borrowed from the pool
 * at the first Show and handed back when the receiver is destroyed.
 */
#include "ui/RedDotManager.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "framework/Events.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"
#include "ui/UITools.h"

void RedDotTrans::Awake() {
  // A hook that is already set wins, then a child named "RedDot", then the first child. With no
  // children it stays empty and the receiver puts the dot on its own transform.
  if (redDotTrans) return;
  if (auto* t = ZvLib::Extension::FindChild<engine::Transform>(transform(), "RedDot")) {
    redDotTrans.Reset(t);
  } else if (transform()->childCount() > 0) {
    redDotTrans.Reset(transform()->GetChild(0));
  }
}

namespace ZvLib {

namespace {
RedDotRequestSender& Sender() {
  // Created on first use and kept outside the manager, so the request functions can be registered
  // before a manager exists and survive Clear.
  static RedDotRequestSender sender;
  return sender;
}
}  // namespace

void RedDotManager::SetRequestSender(RedDotRequestSender sender) { Sender() = std::move(sender); }

void RedDotManager::Clear() {
  // Widgets still alive are forgotten too: they get no further updates until CreateRecver lists
  // them again.
  _recverDict.clear();
  _redDotGroup.clear();
  _hasReqReddotInfo = false;
}

void RedDotManager::ReqRedDotInfo() {
  if (_hasReqReddotInfo) return;
  // One request is made until Clear resets the flag, which happens at logout as well.
  _hasReqReddotInfo = true;
  if (auto& send = Sender().reqRedDotInfo) send();
}

void RedDotManager::ReqSetRedDotStatus(int32_t type, uint32_t id, uint32_t status, uint32_t clearFlag) {
  if (auto& send = Sender().reqSetRedDotStatus) send(type, id, status, clearFlag);
}

RedDotGroupInfo* RedDotManager::GetGroup(RedDotGroup group) {
  auto it = _redDotGroup.find(group);
  // The pointer stays good while other groups are added, since map nodes do not move, but not past
  // Clear.
  return it == _redDotGroup.end() ? nullptr : &it->second;
}

RedDotItem* RedDotManager::GetDataItem(int32_t type, RedDotGroup group) {
  RedDotGroupInfo* g = GetGroup(group);
  if (!g) return nullptr;
  auto it = g->_dataDict.find(type);
  return it == g->_dataDict.end() ? nullptr : it->second.get();
}

SwitchDefine RedDotManager::GetReddotSwitch(RedDotType type) {
  auto it = redDotSwtich.find(type);
  return it == redDotSwtich.end() ? static_cast<SwitchDefine>(0) : it->second;
}

bool RedDotManager::SwitchAllows(int32_t type) {
  auto it = redDotSwtich.find(static_cast<RedDotType>(type));
  // A type without a switch entry is always allowed to count.
  if (it == redDotSwtich.end()) return true;
  return ZvData::DataSwitch::Instance()->SwitchFlag(it->second, false);
}

void RedDotManager::setData(int32_t type, bool show, int32_t count, bool clearFlag, RedDotGroup group) {
  RedDotGroupInfo& g = _redDotGroup[group];
  auto& slot = g._dataDict[type];
  // A repeated show state leaves the item as it is, number and clear flag included. Showing a dot
  // twice therefore counts once: the count goes 0, 1, 1 and returns to 0 on hide.
  if (slot && slot->show == show) return;
  if (!slot) {
    slot = std::make_shared<RedDotItem>();
    slot->type = type;
  }
  slot->show = show;
  slot->number = count;
  // A dot leaves the count only when it was counted, so a switched-off dot cannot drive the
  // count below the dots really shown.
  if (show && !slot->counted_ && SwitchAllows(type)) {
    slot->counted_ = true;
    ++g._redDotCount;
  } else if (!show && slot->counted_) {
    slot->counted_ = false;
    --g._redDotCount;
  }
  // The flag is only raised here; passing false does not lower it.
  if (clearFlag) slot->clearFlag = true;
}

void RedDotManager::sendData(int32_t type, bool show, int32_t count) {
  auto it = _recverDict.find(type);
  if (it == _recverDict.end()) return;
  auto& list = it->second;
  // Receivers whose widgets have been destroyed are dropped from the list before it is used.
  list.erase(std::remove_if(list.begin(), list.end(), [](auto& r) { return !r; }), list.end());
  // The loop runs on a copy, so a change to the list during Show cannot invalidate it. Each
  // reference is read again just before use because an earlier Show may have destroyed that
  // receiver.
  auto snapshot = list;
  for (auto& r : snapshot)
    if (RedDotRecver* recver = r.get()) recver->Show(show, count);
}

void RedDotManager::SendEvent(int32_t type, bool show, int32_t count, RedDotGroup group) {
  // Storing comes first, so that receivers and event handlers that query the manager see the new
  // state. The event goes out even if setData found nothing to change.
  setData(type, show, count, false, group);
  sendData(type, show, count);
  EventSystem::SendEvent(Event_Commen::updateRedDot, type);
}

void RedDotManager::RecvRedDotInfo(const std::vector<RedPointRecord>& info) {
  for (const RedPointRecord& p : info) {
    bool show = p.status == 1;
    bool clear = p.clearFlag == 1;
    auto type = static_cast<int32_t>(p.redPointId);
    RedDotGroup group;
    switch (p.redPointType) {
      case 1:
        group = RedDotGroup::Mail;
        break;
      case 2:
        group = RedDotGroup::Activity;
        break;
      case 5:
        group = RedDotGroup::PrizePool;
        break;
      case 6:
        group = RedDotGroup::RechargeFund;
        break;
      case 3:
        // FreeCoin points are stored and counted, but only the button's own record is passed on to
        // receivers.
        setData(type, show, 0, clear, RedDotGroup::FreeCoin);
        if (p.redPointId == static_cast<uint32_t>(RedDotType::FreeCoinButton)) sendData(type, show, 0);
        continue;
      default:
        // A record of another type is skipped without storing anything.
        continue;
    }
    setData(type, show, 0, clear, group);
    sendData(type, show, 0);
  }
  // Raised once after the whole list and without a type, so listeners refresh against the complete
  // state.
  EventSystem::SendEvent(Event_Commen::updateRedDot);
}

RedDotRecver* RedDotManager::CreateRecver(int32_t type, engine::Transform* parent, engine::Vector2 pos,
                                          RedDotGroup group) {
  if (Extension::IsNullOrDestroyed(parent)) return nullptr;
  engine::SceneObject* o = parent->gameObject();
  // An object keeps a single receiver: a second call for the same parent reuses it and overwrites
  // type, position and group.
  RedDotRecver* r = o->GetComponent<RedDotRecver>();
  if (!r) r = o->AddComponent<RedDotRecver>();
  // A receiver follows one type: it leaves the list of the type it had before (left there, a
  // widget moved to another type would keep showing the old type's dot).
  if (r->_dotType != type) {
    auto old = _recverDict.find(r->_dotType);
    if (old != _recverDict.end())
      old->second.erase(
          std::remove_if(old->second.begin(), old->second.end(), [r](auto& ref) { return ref.get() == r; }),
          old->second.end());
  }
  // Type and group have to be set before Start runs, because Start looks up the stored state by
  // them.
  r->_dotType = type;
  r->pos = pos;
  r->group = group;
  // Appended even when already listed: a receiver listed twice shows the same state twice.
  _recverDict[type].emplace_back(r);
  return r;
}

RedDotRecver* RedDotManager::CreateRecver(engine::Transform* parent, engine::Vector2 pos) {
  if (Extension::IsNullOrDestroyed(parent)) return nullptr;
  // Gives the receiver a type of its own, 1000000 for the first and 1000001 for the next; the
  // caller reads it back with dotType().
  return CreateRecver(_curIndex++, parent, pos, RedDotGroup::Default);
}

std::unique_ptr<IRedDotSender> RedDotManager::CreateSender(int32_t type) {
  return std::make_unique<RedDotSender>(type, [](int32_t t, bool show, int32_t count, RedDotGroup group) {
    // The manager is looked up at each send, so the sender holds no pointer to it.
    RedDotManager::Instance()->SendEvent(t, show, count, group);
  });
}

void RedDotManager::SetActivityRedDot() {
  if (RedDotGroupInfo* g = GetGroup(RedDotGroup::Activity))
    SendEvent(static_cast<int32_t>(RedDotType::ActivityButton), g->_redDotCount > 0, 0,
              RedDotGroup::Activity);
}

void RedDotManager::SetFreeCoinRedDot() {
  // The free-coin button is one of the hall's activity buttons: its dot is recorded under
  // Activity, from the count of the FreeCoin points.
  if (RedDotGroupInfo* g = GetGroup(RedDotGroup::FreeCoin))
    SendEvent(static_cast<int32_t>(RedDotType::FreeCoinButton), g->_redDotCount > 0, 0,
              RedDotGroup::Activity);
}

void RedDotManager::ForgetPrizePool() {
  // Checked first because setData would otherwise create the group. Receivers are unlisted without
  // a Show and no event is raised.
  if (GetGroup(RedDotGroup::PrizePool))
    setData(static_cast<int32_t>(RedDotType::PrizePool), false, 0, false, RedDotGroup::PrizePool);
  _recverDict.erase(static_cast<int32_t>(RedDotType::PrizePool));
}

// ---- receiver ----

void RedDotRecver::Start() {
  // Catches up with a state stored earlier. Without one, no pooled dot is taken yet.
  if (RedDotItem* item = RedDotManager::Instance()->GetDataItem(_dotType, group))
    Show(item->show, item->number);
}

void RedDotRecver::Show(bool show, int32_t) {
  _isShow = show;
  if (!_redDotObj) {
    // Before the managers' root exists there are no pools: the receiver then shows no dot.
    IPoolManager* pools = PoolManager::Instance();
    engine::SceneObject* dot =
        pools ? pools->getPooledObject(kTemplate, PoolManager::kDefaultCapacity) : nullptr;
    // The wanted state is already in _isShow, and the next Show tries the pool again.
    if (!dot) return;
    _redDotObj.Reset(dot);
    auto* hook = GetComponent<RedDotTrans>();
    engine::Transform* at = hook ? hook->redDotTrans.get() : nullptr;
    if (at) {
      UITools::AddChild(at, dot->transform(), true);
    } else {
      UITools::AddChild(transform(), dot->transform(), true);
      dot->transform()->SetAsLastSibling();
    }
    auto* rt = engine::ui::RectTransform::Ensure(dot);
    // A hooked dot keeps the template's own layout; otherwise it is centred on the parent's top
    // right corner, shifted by pos.
    if (!at) {
      rt->SetAnchoredPosition(pos);
      rt->SetAnchorMin({1, 1});
      rt->SetAnchorMax({1, 1});
      rt->SetPivot({0.5f, 0.5f});
    }
    _rectTrans.Reset(rt);
    _textNumber.Reset(Extension::FindChild<engine::ui::Text>(dot->transform(), "Text"));
  }
  if (engine::SceneObject* dot = _redDotObj.get()) dot->SetActive(show);
  if (auto* t = _textNumber.get()) t->SetText("");
}

void RedDotRecver::onDestroy() {
  ZvBehaviour::onDestroy();
  // The dot goes back to the pool only while the pool manager exists, which may no longer be so at
  // shutdown.
  if (PoolManager::IsCreatedInstance())
    if (engine::SceneObject* dot = _redDotObj.get()) PoolManager::Instance()->recycle(dot, 0);
}

}  // namespace ZvLib
