/*
 * Helpers for UI objects: attaching children, setting renderer layers, filling images and reading
 * pointer input. Pictures come either from an atlas, immediately, or through CdnFileManager when
 * the sprite name is a URL. The long-press trigger is a small state machine in which the pointer
 * events and Update share a start time and two flags, so that one press yields either a click or a
 * long press.
 */
#include "ui/UITools.h"

#include "engine/core/Time.h"
#include "engine/tween/Shortcuts.h"
#include "resources/AtlasManager.h"
#include "resources/CdnFileManager.h"


engine::SceneObject* UITools::AddChild(engine::Transform* parent, std::string_view name) {
  return ZvLib::Extension::AddChild(parent, name);
}

void UITools::AddChild(engine::Transform* parent, engine::Transform* child, bool reset) {
  if (ZvLib::Extension::IsNullOrDestroyed(parent) || ZvLib::Extension::IsNullOrDestroyed(child)) return;
  // Parent first: the position and scale written next are local to it.
  child->SetParent(parent, false);
  child->SetLocalPosition(engine::Vector3());
  if (reset) child->SetLocalScale(engine::Vector3::one());
}

void UITools::SetDepth(engine::SceneObject* object, int sortLayer, int /*order*/) {
  if (ZvLib::Extension::IsNullOrDestroyed(object)) return;
  auto renderers = object->GetComponentsInChildren<engine::Renderer>(true);
  // A sortLayer of 0 or less leaves the renderers on the layers they have.
  for (auto it = renderers.rbegin(); it != renderers.rend(); ++it)
    if (sortLayer > 0) (*it)->SetSortingLayerName(UIDepth::LayerName(static_cast<UIDepth::SortingLayerName>(sortLayer)));
}

namespace {
// Matches at position 0 only, so "https" passes too, while "http" further inside a name does not.
bool IsHttp(const std::string& s) { return s.rfind("http", 0) == 0; }

std::shared_ptr<const engine::Sprite> AtlasSprite(const std::string& path, const std::string& name) {
  auto atlas = ZvLib::AtlasManager::Instance()->LoadAtlas(path, false);
  if (!atlas) return nullptr;
  // Taken before the atlas is cleared; the returned shared pointer is what keeps the sprite for
  // the caller.
  auto sprite = atlas->getSprite(name, "png");
  atlas->Clear();
  return sprite;
}
}  // namespace

bool ImageEx::setPic(engine::ui::Image* image, const std::string& path, const std::string& sprite) {
  // For a URL, path is ignored and the result is that of the download call.
  if (IsHttp(sprite)) return SetCdnImage(image, sprite, true, true, nullptr);
  if (!image) return false;
  auto s = AtlasSprite(path, sprite);
  if (!s) return false;
  image->SetSprite(s);
  return true;
}

bool ImageEx::setPic(engine::SpriteRenderer* render, const std::string& path, const std::string& sprite) {
  // URLs are refused here, since SetCdnImage takes UI images and not sprite renderers.
  if (IsHttp(sprite) || !render) return false;
  auto s = AtlasSprite(path, sprite);
  if (!s) return false;
  render->SetSprite(s);
  return true;
}

bool ImageEx::SetCdnImage(engine::ui::Image* image, const std::string& url, bool useCache, bool defaultImage,
                          ZvLib::OnDownCdnFile callBack) {
  return ZvLib::CdnFileManager::Instance()->DownImage(image, url, useCache, defaultImage, std::move(callBack));
}

bool ImageEx::SetCdnImage(engine::ui::RawImage* image, const std::string& url, bool useCache) {
  return ZvLib::CdnFileManager::Instance()->DownRawImage(image, url, useCache);
}

engine::tween::TweenHandle ImageEx::DOFade(engine::ui::Image* image, float endValue, float duration) {
  return engine::tween::DOFade(static_cast<engine::ui::Graphic*>(image), endValue, duration);
}

EventTriggerListener* EventTriggerListener::Get(engine::SceneObject* object) {
  if (ZvLib::Extension::IsNullOrDestroyed(object)) return nullptr;
  // Reuses the listener already on the object, so callers share one set of handlers.
  if (auto* l = object->GetComponent<EventTriggerListener>()) return l;
  return object->AddComponent<EventTriggerListener>();
}

void LongPressOrClickEventTrigger::OnPointerDown(engine::ui::PointerEventData&) {
  timePressStarted = static_cast<float>(engine::Time::time());
  isPointerDown = true;
  longPressTriggered = false;
}

// Fires once per press, on the first update past the threshold: with durationThreshold 0.5 and a
// press at 10.0, that is the first update later than 10.5.
void LongPressOrClickEventTrigger::Update() {
  if (isPointerDown && !longPressTriggered &&
      static_cast<float>(engine::Time::time()) - timePressStarted > durationThreshold) {
    longPressTriggered = true;
    if (onLongPress) onLongPress();
  }
}

void LongPressOrClickEventTrigger::OnPointerUp(engine::ui::PointerEventData&) {
  // longPressTriggered stays set, so a click that follows the release of a long press is still
  // suppressed; the next press or an exit resets it.
  isPointerDown = false;
  if (longPressTriggered && onLongPressEnd) onLongPressEnd();
}

void LongPressOrClickEventTrigger::OnPointerExit(engine::ui::PointerEventData&) {
  // A touch also exits right after its release, which already ended the long press: only a
  // finger sliding off while still down ends it here.
  if (isPointerDown && longPressTriggered && onLongPressEnd) onLongPressEnd();
  // Once the pointer has left, Update can no longer start a long press; it takes a new press.
  isPointerDown = false;
  longPressTriggered = false;
}

void LongPressOrClickEventTrigger::OnPointerClick(engine::ui::PointerEventData&) {
  if (!longPressTriggered && onClick) onClick();
}
