// The scrolling broadcast bar of the hall, the game scene and the shop: one queued broadcast at
// a time slides across a masked strip, plain texts in the normal look and big catches in their
// own look; the hall and game bars fall back on the default text when nothing waits.
#pragma once

#include <cstdint>
#include <string>

#include "data/DataNewBroadcast.h"
#include "engine/math/Vector.h"
#include "framework/ZvBehaviour.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

class BroadcastItemBase : public ZvLib::ZvBehaviour {
 public:
  virtual void SetData(const ZvData::BroadcastPtr& model) { model_ = model; }
  // The entry's width in strip units.
  virtual float ItemLength() { return 0.f; }
  void InitPos(engine::Vector3 position);
  const ZvData::BroadcastPtr& model() const { return model_; }

 protected:
  ZvData::BroadcastPtr model_;
};

class BroadcastItemNormal : public BroadcastItemBase {
 public:
  static constexpr const char* kName = "BroadcastItemNormal";
  void SetData(const ZvData::BroadcastPtr& model) override;
  float ItemLength() override;

 protected:
  void onAwake() override;

 private:
  engine::Ref<engine::ui::Text> text_;
};

class BroadcastItemFish : public BroadcastItemBase {
 public:
  static constexpr const char* kName = "BroadcastItemFish";
  static constexpr std::size_t COUNT = 4;
  void SetData(const ZvData::BroadcastPtr& model) override;
  float ItemLength() override;
  // The names shown for a room id and a fish kind id ("" for ones the tables lack).
  static std::string RoomName(const std::string& roomId);
  static std::string FishName(const std::string& fishId, std::int32_t uiType);

 protected:
  void onAwake() override;

 private:
  engine::Ref<engine::ui::RectTransform> rect_;
  engine::Ref<engine::ui::Text> name_;
  engine::Ref<engine::ui::Text> scene_;
  engine::Ref<engine::ui::Text> fishId_;
  engine::Ref<engine::ui::Text> gold_;
};

class NewBroadcastMgr : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "NewBroadcastMgr";
  static constexpr float kLayoutWait = 0.2f;
  static constexpr float kRetryWait = 1.f;
  static constexpr const char* kNormalItem = "UIItem/BroadcastItemNormal";
  static constexpr const char* kFishItem = "UIItem/BroadcastItemFish";

  ZvData::BroadcastPos pos = ZvData::BroadcastPos::Hall;
  float tweenTime = 12.f;

  void Play();
  void DelayPlay() { RePlay(); }
  // The entry moving now (null while waiting).
  BroadcastItemBase* current() const { return current_.get(); }

 protected:
  void OnInitView() override;
  void onStart() override;

 private:
  void RePlay();
  BroadcastItemBase* GetBroadcastItem(ZvData::BroadcastStyle style);
  void PlayAnimation(BroadcastItemBase* item, engine::Vector3 end);
  void OnComplete(engine::SceneObject* object);
  engine::Ref<engine::SceneObject> goNormal_;
  engine::Ref<engine::SceneObject> goFish_;
  engine::Ref<engine::ui::RectTransform> normalMask_;
  engine::Ref<engine::ui::RectTransform> fishMask_;
  engine::Vector2 normalSizeDelta_;
  engine::Vector2 fishSizeDelta_;
  engine::Ref<engine::Animator> fishAnimator_;
  engine::Ref<BroadcastItemBase> current_;
};
