// Small shared tools of the panels: children made and found by path, sorting layers of
// renderers, pictures from atlases or the CDN, and pointer events turned into callbacks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/Extension.h"
#include "resources/CdnHttpInterface.h"
#include "ui/UIDepth.h"


class UITools {
 public:
  // A new empty object `name` under `parent`, on the parent's layer, at local position zero
  // with scale one; null for a missing parent.
  static engine::SceneObject* AddChild(engine::Transform* parent, std::string_view name);
  // Moves `child` under `parent` at local position zero (and scale one with `reset`).
  static void AddChild(engine::Transform* parent, engine::Transform* child, bool reset = true);
  // The T at a "/" path under `parent`. With `autoCreate`, missing levels are made (so the same
  // path finds the child next time) and a T is added where the object has none.
  template <typename T>
  static T* FindChild(engine::Transform* parent, std::string_view name, bool autoCreate = false) {
    return ZvLib::Extension::FindChild<T>(parent, name, autoCreate);
  }
  // Every renderer under the object (itself included, last first) gets the sorting layer
  // named by `sortLayer` when it is above 0; `order` changes nothing.
  static void SetDepth(engine::SceneObject* object, int sortLayer, int order);
};

class ImageEx {
 public:
  // The sprite of an atlas into an image; a sprite name starting with "http" is downloaded
  // from the CDN instead. False when the atlas or the sprite is missing (the picture stays).
  static bool setPic(engine::ui::Image* image, const std::string& path, const std::string& sprite);
  // The same for a sprite renderer; no downloads (an "http" name gives false).
  static bool setPic(engine::SpriteRenderer* render, const std::string& path, const std::string& sprite);
  static bool SetCdnImage(engine::ui::Image* image, const std::string& url, bool useCache = true,
                          bool defaultImage = true, ZvLib::OnDownCdnFile callBack = nullptr);
  static bool SetCdnImage(engine::ui::RawImage* image, const std::string& url, bool useCache = true);
  // Tweens the image colour's alpha to `endValue` over `duration` seconds (linear); red, green
  // and blue stay. The tween ends silently with the image. Null for a missing image.
  static engine::tween::TweenHandle DOFade(engine::ui::Image* image, float endValue, float duration);
};

// Pointer and selection callbacks of the toolkit as plain callbacks with the listener's object.
class EventTriggerListener : public engine::Component,
                             public engine::ui::IPointerClickHandler,
                             public engine::ui::IPointerDownHandler,
                             public engine::ui::IPointerUpHandler,
                             public engine::ui::IPointerEnterHandler,
                             public engine::ui::IPointerExitHandler,
                             public engine::ui::IDragHandler,
                             public engine::ui::ISelectHandler,
                             public engine::ui::IUpdateSelectedHandler,
                             public engine::ui::IMoveHandler {
 public:
  using VoidDelegate = std::function<void(engine::SceneObject*)>;
  VoidDelegate onClick, onDown, onDrag, onEnter, onExit, onUp, onSelect, onUpdateSelect, onMove;

  // The object's listener, added when it has none; null for a missing object.
  static EventTriggerListener* Get(engine::SceneObject* object);

  void OnPointerClick(engine::ui::PointerEventData&) override { Call(onClick); }
  void OnPointerDown(engine::ui::PointerEventData&) override { Call(onDown); }
  void OnPointerUp(engine::ui::PointerEventData&) override { Call(onUp); }
  void OnPointerEnter(engine::ui::PointerEventData&) override { Call(onEnter); }
  void OnPointerExit(engine::ui::PointerEventData&) override { Call(onExit); }
  void OnDrag(engine::ui::PointerEventData&) override { Call(onDrag); }
  void OnSelect(engine::ui::BaseEventData&) override { Call(onSelect); }
  void OnUpdateSelected(engine::ui::BaseEventData&) override { Call(onUpdateSelect); }
  void OnMove(engine::ui::BaseEventData&) override { Call(onMove); }

 private:
  void Call(const VoidDelegate& fn) {
    if (fn) fn(gameObject());
  }
};

// A click, or a long press once the pointer stayed down longer than durationThreshold.
class LongPressOrClickEventTrigger : public engine::Component,
                                     public engine::ui::IPointerDownHandler,
                                     public engine::ui::IPointerUpHandler,
                                     public engine::ui::IPointerExitHandler,
                                     public engine::ui::IPointerClickHandler {
 public:
  float durationThreshold = 0.5f;
  std::function<void()> onClick, onLongPress, onLongPressEnd;
  bool isPointerDown = false;
  bool longPressTriggered = false;
  float timePressStarted = 0;

  void OnPointerDown(engine::ui::PointerEventData&) override;
  void OnPointerUp(engine::ui::PointerEventData&) override;
  void OnPointerExit(engine::ui::PointerEventData&) override;
  void OnPointerClick(engine::ui::PointerEventData&) override;

 protected:
  void Update() override;
};
