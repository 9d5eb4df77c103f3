/*
 * Polls the time since the last shot and shows or hides a pooled countdown text accordingly.
 * CountDownMgr compares that time with the idle limit each frame and acts only when the answer
 * changes, taking an item from the pool or giving its children back. CountDownItem then works by
 * itself: it reads the same last-shot time and rewrites its text on a repeating timer until the
 * count has run out.
 */
#include "game/scene/IdleCountdown.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "config/LanguageManager.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"
#include "framework/StringTools.h"
#include "game/shooting/GameShootManager.h"
#include "ui/UITools.h"

namespace {

// Ticks are 100 ns, so 10,000,000 make a second. The subtraction stays in 64-bit integers; turning
// large tick values into float first would lose the seconds.
float SecondsSince(std::int64_t ticks) {
  return static_cast<float>(static_cast<double>(GameShootManager::NowTicks() - ticks) / 10000000.0);
}

std::int64_t LastShootTime() { return GameShootManager::Instance()->lastShootTime(); }

}  // namespace

float CountDownMgr::s_timeout = 60.0f;

void CountDownMgr::Update() { show(canShow()); }

bool CountDownMgr::canShow() {
  const std::int64_t t = LastShootTime();
  if (_lastShootTime < t) {
    _lastShootTime = t;
    return false;
  }
  return SecondsSince(_lastShootTime) >= s_timeout;
}

void CountDownMgr::show(bool beShow) {
  if (isShowing_ == beShow) return;
  // Set before add, so a pool that has no item to give is not asked again every frame.
  isShowing_ = beShow;
  if (beShow)
    add();
  else
    remove();
}

void CountDownMgr::add() {
  ZvLib::IPoolManager* pool = ZvLib::PoolManager::Instance();
  engine::SceneObject* item = pool ? pool->getPooledObject(kItemPath, kPoolCapacity) : nullptr;
  if (!item) return;
  UITools::AddChild(transform(), item->transform(), true);
  item->SetActive(true);
  if (!item->GetComponent<CountDownItem>()) item->AddComponent<CountDownItem>();
}

void CountDownMgr::remove() {
  ZvLib::IPoolManager* pool = ZvLib::PoolManager::Instance();
  std::vector<engine::SceneObject*> children;
  engine::Transform* t = transform();
  // The children are gathered first, because one that leaves the transform during the loop would
  // shift the indexes of the rest.
  for (int i = 0; i < t->childCount(); ++i) children.push_back(t->GetChild(i)->gameObject());
  for (engine::SceneObject* child : children) {
    if (pool)
      pool->recycle(child, 0);
    else
      engine::Destroy(child);
  }
}

std::string CountDownItem::getStr(float secondsLeft) {
  // Rounds down, then clamps: 60.5 s after the last action 59.5 is left and reads 59, while -0.5
  // floors to -1 and reads 0.
  const int n = std::max(static_cast<int>(std::floor(secondsLeft)), 0);
  const std::string unit = ZvLib::LanguageManager::getValue(kUnit);
  const std::string a = StringTools::setRGB(ZvLib::Extension::Format("{0}{1}", CountDownMgr::s_timeout, unit), kColour);
  const std::string b = StringTools::setRGB(ZvLib::Extension::Format("{0}{1}", n, unit), kColour);
  return ZvLib::Extension::Format(ZvLib::LanguageManager::getValue(kSentence), a, b);
}

void CountDownItem::Awake() { label_.Reset(gameObject()->GetComponentInChildren<engine::ui::Text>(true)); }

void CountDownItem::OnEnable() {
  refresh();
  engine::Ref<CountDownItem> self(this);
  timer_ = InvokeRepeating(
      [self] {
        if (CountDownItem* item = self.get()) item->refresh();
      },
      kRefresh, kRefresh);
}

void CountDownItem::OnDisable() {
  if (timer_) CancelInvoke(timer_);
  timer_ = 0;
}

void CountDownItem::refresh() {
  const float r = kEnd - SecondsSince(LastShootTime());
  // Written also past the end (it reads 0 then): a stall of more than one refresh across the end
  // must not leave the last number shown.
  if (engine::ui::Text* text = label_.get()) text->SetText(getStr(r));
  // A zero timer_ means no timer runs. When the item is enabled past the end, this first call
  // finds none to cancel; OnEnable then starts one and its first tick stops it here.
  if (r < 0) {
    if (timer_) CancelInvoke(timer_);
    timer_ = 0;
  }
}
