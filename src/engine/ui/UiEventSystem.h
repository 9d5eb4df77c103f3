// Pointer events of the UI: the hit test (raycast) and the routing of pointer down, up,
// click, drag (begin, drag, end), enter and exit to the handlers of the object hit.
//
// Hit test: every active, enabled graphic with raycastTarget on, in drawing order (canvas
// batches by sorting, then hierarchy; DrawList.h), topmost first; a graphic is hit when the
// point lies in its rectangle, inside every RectMask2D and Mask above it, and no enabled
// CanvasGroup above it (up to one with ignoreParentGroups) has blocksRaycasts off. The first
// graphic hit is what the pointer is over; a full-screen graphic blocks everything below. Only
// what the last drawn frame showed is hit (Component::shownSinceEnabled, of the graphic and of
// its batch's canvas): a scene made in this frame, or a window opened in it, takes taps from the
// frame after its first drawn one, since nobody can have aimed at it before.
//
// Routing (one pointer per touch, plus the mouse's left button as pointer -1):
// - down goes to the nearest object at or above the hit with a down handler, to every
//   handler component on that object; that object (or else the nearest with a click
//   handler) is the pressed object;
// - the nearest object with a drag handler gets initialize-potential-drag at the press; once
//   the pointer moves pixelDragThreshold pixels from the press it gets begin-drag, then drag
//   on every move and end-drag at the release; a drag cancels the click, and a pressed object
//   that is not the dragged one gets its up at the drag's start;
// - up goes to the pressed object at the release, then click when the release is over the
//   same click handler and no drag started;
// - enter and exit go to each object of the chain between the old and the new object under
//   the pointer (their common ancestor excluded); a touch enters at its press and exits at
//   its release.
// Every callback runs inside the host's guard: an exception is logged and the rest goes on.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Host.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class EventSystem;

struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Camera> eventCamera;
  Vector2 screenPosition;
  int index = 0;  // 0 = topmost
  bool isValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
 public:
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

 private:
  bool used_ = false;
};

class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vector2 position;       // screen pixels
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;  // where the press began
  float clickTime = 0;    // unscaled time of the last press
  int clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  Ref<SceneObject> pointerEnter;     // the object the pointer is over
  Ref<SceneObject> pointerPress;     // the object that received the press
  Ref<SceneObject> rawPointerPress;  // the object hit at the press
  Ref<SceneObject> lastPress;
  Ref<SceneObject> pointerDrag;  // the object receiving the drag
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<SceneObject>> hovered;

  // The cameras of the canvases hit at the press and now (null for overlay canvases).
  Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera.get(); }
  Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera.get(); }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

// Handler interfaces; a component implements the ones it wants.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& e) = 0;
};
class IUpdateSelectedHandler {
 public:
  virtual ~IUpdateSelectedHandler() = default;
  virtual void OnUpdateSelected(BaseEventData& e) = 0;
};
// Pad and keyboard navigation moves; the client turns navigation off, so nothing sends it.
class IMoveHandler {
 public:
  virtual ~IMoveHandler() = default;
  virtual void OnMove(BaseEventData& e) = 0;
};

// Delivery of one event to objects.
namespace ExecuteEvents {

// The live components of an object that implement H and are active and enabled.
template <typename H>
std::vector<Component*> Handlers(SceneObject* o) {
  std::vector<Component*> out;
  if (!o || o->IsDestroyed() || !o->activeInHierarchy()) return out;
  for (Component* c : o->components())
    if (!c->IsDestroyed() && c->enabled() && dynamic_cast<H*>(c)) out.push_back(c);
  return out;
}

// Calls every handler of H on the object; true when there was one.
template <typename H, typename Fn>
bool Execute(SceneObject* o, Fn fn) {
  auto handlers = Handlers<H>(o);
  for (Component* c : handlers) {
    Ref<Component> ref(c);
    Host::Current().Guard(c, "Pointer event", [&] {
      if (ref && ref->enabled()) fn(*dynamic_cast<H*>(c));
    });
  }
  return !handlers.empty();
}

// The nearest object at or above `o` with a handler of H.
template <typename H>
SceneObject* GetEventHandler(SceneObject* o) {
  for (SceneObject* t = o; t; t = t->parent())
    if (!Handlers<H>(t).empty()) return t;
  return nullptr;
}

// Execute on the nearest object with a handler; returns that object (null: none).
template <typename H, typename Fn>
SceneObject* ExecuteHierarchy(SceneObject* o, Fn fn) {
  SceneObject* target = GetEventHandler<H>(o);
  if (target) Execute<H>(target, fn);
  return target;
}

}  // namespace ExecuteEvents

class EventSystem : public Component {
 public:
  // The event system enabled most recently (null: none).
  static EventSystem* current();

  int pixelDragThreshold = 10;
  // Presses of one object within this many seconds count as one multi-click.
  float multiClickTime = 0.3f;

  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(SceneObject* object);

  // Whether the pointer (a touch's finger id, or -1 for the mouse) is over a UI graphic now,
  // hit-tested at its current input position.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // Every graphic hit at a screen point, topmost first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  static RaycastResult Raycast(Vector2 screenPoint);
  static bool IsScreenPointOverUI(Vector2 screenPoint) { return Raycast(screenPoint).isValid(); }

  // One pass over the frame's input (Update runs it).
  void Process();
  // The state of a pointer being tracked (null when none).
  const PointerEventData* pointer(int pointerId) const;

 protected:
  void Update() override { Process(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessImpl();
  void ProcessPress(PointerEventData& d);
  void ProcessRelease(PointerEventData& d, bool isTouch);
  void ProcessDrag(PointerEventData& d);
  void HandleEnterExit(PointerEventData& d, SceneObject* newEnter);
  void DeselectIfSelectionChanged(SceneObject* over);
  void UpdateSelected();

  std::map<int, PointerEventData> pointers_;
  Ref<SceneObject> selected_;
  Vector2 lastMouse_;
  bool mouseSeen_ = false;
};

}  // namespace engine::ui
