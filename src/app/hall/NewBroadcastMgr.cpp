/*
 * Runs the broadcast bar in turns. Play takes a broadcast, fetches a pooled entry for its style,
 * switches the bar to the matching look and, after a short layout wait, has PlayAnimation slide
 * the entry from the right end of the strip to beyond the left one. OnComplete gives the entry
 * back to its pool and calls Play for the next turn. With no broadcast or no entry to show, RePlay
 * tries again after kRetryWait.
 */
#include "app/hall/NewBroadcastMgr.h"

#include "app/hall/HallText.h"
#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "config/dict/DictManager.h"
#include "engine/render/Animator.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Extension.h"
#include "framework/GlobalTool.h"
#include "framework/PoolManager.h"

using ZvData::BroadcastStyle;
using ZvLib::Extension;

namespace {

constexpr std::uint32_t kPoolCapacity = 20;

}  // namespace

// The position is local to the parent, so the entry must already hang under its strip.
void BroadcastItemBase::InitPos(engine::Vector3 position) { _transform()->SetLocalPosition(position); }

// ---- Entries ------------------------------------------------------------------------------

void BroadcastItemNormal::onAwake() {
  text_.Reset(Extension::FindChild<engine::ui::Text>(_transform(), "Text"));
}

void BroadcastItemNormal::SetData(const ZvData::BroadcastPtr& model) {
  BroadcastItemBase::SetData(model);
  if (model && text_) text_->SetText(model->content);
}

// Measured from the model's string, so SetData has to come first; without a model the length is 0.
float BroadcastItemNormal::ItemLength() {
  if (!model_) return 0.f;
  return GlobalTool::lengthOfText(text_.get(), model_->content);
}

// Everything hangs under "Body", whose rect also serves as the entry's length. Without it the
// references stay null and ItemLength gives 0.
void BroadcastItemFish::onAwake() {
  engine::SceneObject* bodyObject = Extension::FindChildObj(_transform(), "Body");
  if (!bodyObject) return;
  engine::Transform* body = bodyObject->transform();
  rect_.Reset(bodyObject->GetComponent<engine::ui::RectTransform>());
  name_.Reset(Extension::FindChild<engine::ui::Text>(body, "Play_name"));
  scene_.Reset(Extension::FindChild<engine::ui::Text>(body, "scene_id"));
  fishId_.Reset(Extension::FindChild<engine::ui::Text>(body, "fish_id"));
  gold_.Reset(Extension::FindChild<engine::ui::Text>(body, "gold_valu"));
}

std::string BroadcastItemFish::RoomName(const std::string& roomId) {
  const auto id = hall::ParseU32(roomId);
  if (!id) return "";
  auto row = ZvDict::DictManager::Instance()->getConfigById<ZvDict::tdictroom>(
      ZvDict::tdictroom::ItemDefine::ROOM_ID, *id);
  return row ? ZvLib::LanguageManager::getValue(std::string_view(row->ROOM_NAME_KEY())) : "";
}

std::string BroadcastItemFish::FishName(const std::string& fishId, std::int32_t uiType) {
  const auto id = hall::ParseU32(fishId);
  if (!id) return "";
  auto row = ZvDict::DictManager::Instance()->getConfigById<ZvDict::tDictFish>(
      ZvDict::tDictFish::ItemDefine::FishTypeID, *id);
  if (!row) return "";
  // Two fish carry a different name under UI type 2: id 135 reads text 140839 there, but its row's
  // NAME_KEY under type 1.
  if (uiType == 2 && row->FishTypeID() == 135) return ZvLib::LanguageManager::getValue(140839);
  if (uiType == 2 && row->FishTypeID() == 138) return ZvLib::LanguageManager::getValue(191026001);
  return ZvLib::LanguageManager::getValue(static_cast<std::int32_t>(row->NAME_KEY()));
}

void BroadcastItemFish::SetData(const ZvData::BroadcastPtr& model) {
  BroadcastItemBase::SetData(model);
  // The fields are read by position: player name, room id, fish id, gold. A list of three or five
  // fields therefore sets no text.
  if (!model || model->contentList.size() != COUNT) return;
  const auto& c = model->contentList;
  if (name_) name_->SetText(c[0]);
  if (scene_) scene_->SetText(RoomName(c[1]));
  if (fishId_) fishId_->SetText(FishName(c[2], ZvLib::ConfigManager::Instance()->getInt("UIType", 1)));
  if (gold_) gold_->SetText(c[3]);
}

float BroadcastItemFish::ItemLength() {
  if (!model_ || !rect_) return 0.f;
  return rect_->sizeDelta().x;
}

// ---- Bar ----------------------------------------------------------------------------------

void NewBroadcastMgr::OnInitView() {
  // Overwrites a duration assigned earlier, so a different tweenTime has to be set after this has
  // run.
  tweenTime = 12.f;
  engine::Transform* t = _transform();
  goNormal_.Reset(Extension::FindChildObj(t, "Normal"));
  goFish_.Reset(Extension::FindChildObj(t, "Fish"));
  normalMask_.Reset(Extension::FindChild<engine::ui::RectTransform>(t, "Normal/Mask"));
  fishMask_.Reset(Extension::FindChild<engine::ui::RectTransform>(t, "Fish/Mask"));
  // The strip sizes are read once here; the start and end points of later slides use these copies.
  if (normalMask_) normalSizeDelta_ = normalMask_->sizeDelta();
  if (fishMask_) fishSizeDelta_ = fishMask_->sizeDelta();
  if (goFish_) fishAnimator_.Reset(goFish_->GetComponent<engine::Animator>());
  if (goNormal_) goNormal_->SetActive(false);
  if (goFish_) goFish_->SetActive(false);
}

void NewBroadcastMgr::onStart() { Play(); }

void NewBroadcastMgr::RePlay() {
  Invoke([this] { Play(); }, kRetryWait);
}

// Both large-rate styles share the fish entry and strip. A style that is neither of them nor
// Normal gives null, which Play answers with a retry.
BroadcastItemBase* NewBroadcastMgr::GetBroadcastItem(BroadcastStyle style) {
  const bool fish = style == BroadcastStyle::HitLargeRateFish || style == BroadcastStyle::HitLargeRateFishEx;
  if (!fish && style != BroadcastStyle::Normal) return nullptr;
  engine::ui::RectTransform* strip = fish ? fishMask_.get() : normalMask_.get();
  if (!strip) return nullptr;
  // No pools before the managers' root exists, or after a restart took it away.
  ZvLib::IPoolManager* pools = ZvLib::PoolManager::Instance();
  if (!pools) return nullptr;
  engine::SceneObject* object = pools->getPooledObject(fish ? kFishItem : kNormalItem, kPoolCapacity);
  if (!object) return nullptr;
  object->transform()->SetParent(strip->transform(), false);
  // A pooled entry still has the place where its last slide ended, so position and scale are reset
  // under the new parent.
  object->transform()->SetLocalPosition({0, 0, 0});
  object->transform()->SetLocalScale({1, 1, 1});
  BroadcastItemBase* item = nullptr;
  if (fish) {
    // A reused object may already have its component; adding one only when it is missing keeps a
    // single component per object.
    item = object->GetComponent<BroadcastItemFish>();
    if (!item) item = object->AddComponent<BroadcastItemFish>();
  } else {
    item = object->GetComponent<BroadcastItemNormal>();
    if (!item) item = object->AddComponent<BroadcastItemNormal>();
  }
  const float width = fish ? fishSizeDelta_.x : normalSizeDelta_.x;
  // The start is half a strip right of the centre: x = 300 for a strip 600 wide.
  item->InitPos({width / 2, 0, 0});
  object->SetActive(true);
  return item;
}

void NewBroadcastMgr::Play() {
  // Cleared first, so current() is null through the waits and does not point at an entry already
  // recycled.
  current_.Reset(nullptr);
  ZvData::BroadcastPtr model = ZvData::DataNewBroadcast::Instance()->GetData(pos, false);
  if (!model) {
    // Only the shop's bar vanishes when nothing waits; the bars elsewhere keep the look they had.
    if (pos == ZvData::BroadcastPos::Mall) {
      if (goNormal_) goNormal_->SetActive(false);
      if (goFish_) goFish_->SetActive(false);
    }
    RePlay();
    return;
  }
  // Fetched before the looks are touched, so a failure leaves the bar as it is.
  BroadcastItemBase* item = GetBroadcastItem(model->style);
  if (!item) {
    RePlay();
    return;
  }
  // Anything but Normal is a fish style by now, as GetBroadcastItem has turned the other styles
  // away.
  const bool fish = model->style != BroadcastStyle::Normal;
  if (!fish) {
    // The fish look is dismissed through its animator flag, not deactivated here, whereas the
    // normal look is switched off at once in the other branch.
    if (goFish_ && goFish_->activeSelf() && fishAnimator_) fishAnimator_->SetBool("ON", false);
    if (goNormal_ && !goNormal_->activeSelf()) goNormal_->SetActive(true);
  } else {
    if (goNormal_) goNormal_->SetActive(false);
    if (goFish_ && !goFish_->activeSelf()) goFish_->SetActive(true);
    if (fishAnimator_) fishAnimator_->SetBool("ON", true);
  }
  item->SetData(model);
  current_.Reset(item);
  engine::Ref<BroadcastItemBase> entry(item);
  // The texts are laid out before the entry's length is read.
  Invoke(
      [this, entry, fish] {
        if (!entry) return;
        const float width = fish ? fishSizeDelta_.x : normalSizeDelta_.x;
        // The end lies the entry's own length beyond the left edge: a strip of 600 and an entry of
        // 200 give x = -500.
        PlayAnimation(entry.get(), {-width / 2 - entry->ItemLength(), 0, 0});
      },
      kLayoutWait);
}

// The duration is fixed, so longer entries move faster: on a 600 strip, lengths of 200 and 1200
// cover 800 and 1800 units in the same tweenTime. Linear easing keeps the pace even along the way.
void NewBroadcastMgr::PlayAnimation(BroadcastItemBase* item, engine::Vector3 end) {
  engine::Ref<BroadcastItemBase> entry(item);
  engine::Ref<NewBroadcastMgr> self(this);
  engine::tween::DOLocalMove(item->_transform(), end, tweenTime)
      ->SetEase(engine::tween::Ease::Linear)
      .SetUpdate(true)
      .OnComplete([self, entry] {
        // The bar or the entry may be gone when the slide ends, so both are tested before the next
        // turn starts.
        if (self && entry) self->OnComplete(entry->gameObject());
      });
}

// The entry is hidden and handed back before Play runs, so it has left the strip when the next
// broadcast is fetched.
void NewBroadcastMgr::OnComplete(engine::SceneObject* object) {
  object->SetActive(false);
  if (ZvLib::IPoolManager* pools = ZvLib::PoolManager::Instance())
    pools->recycle(object, 0.f);
  else
    engine::Destroy(object);  // its pool went with the managers' root
  Play();
}
