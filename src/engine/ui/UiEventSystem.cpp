/*
 * Turns each frame's touches and mouse state into press, release, click, drag, hover and selection
 * callbacks. One pass updates the selected object, then handles each touch, or the mouse when
 * there is no touch. For each pointer it refreshes a record in pointers_, hit-tests the position,
 * and hands the record to the press, release, drag and enter/exit steps. These steps talk to each
 * other through that record, so a press must set up its fields before a drag or release reads
 * them. Handlers may destroy objects midway, so targets are held as Ref and tested again after
 * callbacks.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

namespace {
// Kept in the order of enabling, with the latest at the back.
std::vector<Ref<EventSystem>>& Systems() {
  static std::vector<Ref<EventSystem>> systems;
  return systems;
}

// Masks and canvas groups above a graphic that stop a hit at this point.
bool PassesFilters(Graphic* g, Vector2 sp, const Camera* cam) {
  // The walk starts at the graphic's own object, so a mask component beside the graphic filters it
  // too.
  for (SceneObject* o = g->gameObject(); o; o = o->parent()) {
    for (RectMask2D* m : o->GetComponents<RectMask2D>())
      if (m->enabled() && !m->IsRaycastLocationValid(sp, cam)) return false;
    for (Mask* m : o->GetComponents<Mask>())
      if (m->enabled() && !m->IsRaycastLocationValid(sp, cam)) return false;
  }
  return CanvasGroup::AllowsRaycast(g->gameObject());
}

bool IsAncestorOrSelf(SceneObject* a, SceneObject* of) {
  for (SceneObject* t = of; t; t = t->parent())
    if (t == a) return true;
  return false;
}

// Climbs from a and returns the first object that is also at or above b, so two buttons in one
// panel give the panel, and a itself is returned when it contains b. Null means separate trees,
// and callers then walk whole chains.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  for (SceneObject* t = a; t; t = t->parent())
    if (IsAncestorOrSelf(t, b)) return t;
  return nullptr;
}
}  // namespace

EventSystem* EventSystem::current() {
  auto& s = Systems();
  // Entries whose object is gone are dropped first, because the loop below dereferences each one.
  s.erase(std::remove_if(s.begin(), s.end(), [](const Ref<EventSystem>& e) { return !e; }), s.end());
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) return it->get();
  return nullptr;
}

void EventSystem::OnEnable() {
  auto& s = Systems();
  // Removing its own entry before the push keeps one entry per system and moves a re-enabled one
  // to the back, where current() looks first.
  s.erase(
      std::remove_if(s.begin(), s.end(), [this](const Ref<EventSystem>& e) { return !e || e.get() == this; }),
      s.end());
  s.push_back(Ref<EventSystem>(this));
}

void EventSystem::OnDisable() {
  auto& s = Systems();
  s.erase(
      std::remove_if(s.begin(), s.end(), [this](const Ref<EventSystem>& e) { return !e || e.get() == this; }),
      s.end());
  // Pointers in flight end without a click, so that nothing waits for an up or an end of
  // drag that would never come.
  auto pointers = std::move(pointers_);
  // A moved-from map has no guaranteed content. Clearing it means handlers called below find no
  // tracked pointers, while the loop runs over the local map.
  pointers_.clear();
  if (Host::Current().isQuitting()) return;  // the objects are going away with the host
  for (auto& [id, d] : pointers) {
    // With no eligibility and no hit, the release sends up, end-drag if a drag had begun, and
    // exits, but no click. Passing true makes the mouse leave its hovered objects as a touch does.
    d.eligibleForClick = false;
    d.pointerCurrentRaycast = {};
    ProcessRelease(d, true);
  }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 sp) {
  std::vector<RaycastResult> out;
  std::vector<UiBatch> batches = CollectUiBatches();
  // Batches and their graphics come in drawing order, so both loops run backwards to put the
  // topmost hit at index 0.
  for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
    Camera* cam = b->camera;
    if (cam && !cam->pixelRect().Contains(sp)) continue;
    // Only what the last drawn frame showed can have been aimed at: a canvas or a graphic that
    // came on since (a scene made in this frame, a window opened in it) takes taps from the
    // frame after it is first drawn.
    if (!b->canvas->shownSinceEnabled()) continue;
    for (auto it = b->graphics.rbegin(); it != b->graphics.rend(); ++it) {
      Graphic* g = *it;
      if (!g->raycastTarget() || !g->isActiveAndEnabled() || !g->shownSinceEnabled()) continue;
      auto* rt = g->rectTransform();
      if (!rt || !RectTransform::RectangleContainsScreenPoint(rt, sp, cam)) continue;
      if (!g->Raycast(sp, cam) || !PassesFilters(g, sp, cam)) continue;
      RaycastResult r;
      r.gameObject = Ref<SceneObject>(g->gameObject());
      r.graphic = Ref<Graphic>(g);
      r.eventCamera = Ref<Camera>(cam);
      r.screenPosition = sp;
      r.index = static_cast<int>(out.size());
      out.push_back(std::move(r));
    }
  }
  return out;
}

RaycastResult EventSystem::Raycast(Vector2 sp) {
  auto all = RaycastAll(sp);
  return all.empty() ? RaycastResult{} : all.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  if (pointerId < 0) return IsScreenPointOverUI(Input::mousePosition());
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    if (t.fingerId == pointerId) return IsScreenPointOverUI(t.position);
  }
  // A finger absent from this frame's input is answered from its last processed record; an unknown
  // id gives false.
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && static_cast<bool>(it->second.pointerEnter);
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // This points into the map, and a touch's record is erased after its release, so don't keep it
  // across frames.
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  if (selected_.get() == object) return;
  BaseEventData e;
  SceneObject* old = selected_.get();
  // Stored before OnDeselect runs, so that handler already sees the new selection. If it selects
  // something else, the check below fails and the overtaken object gets no OnSelect.
  selected_ = Ref<SceneObject>(object);
  if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
  if (object && selected_.get() == object)
    ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(e); });
}

void EventSystem::DeselectIfSelectionChanged(SceneObject* over) {
  // The hit is resolved upwards first, so pressing a label inside the selected field keeps the
  // field selected. This step only clears; selecting the new object is left to handlers.
  SceneObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
  if (handler != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::UpdateSelected() {
  if (SceneObject* s = selected_.get()) {
    BaseEventData e;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(s,
                                                   [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(e); });
  }
}

void EventSystem::Process() {
  Host::Current().Guard(this, "EventSystem", [this] { ProcessImpl(); });
}

void EventSystem::ProcessImpl() {
  UpdateSelected();
  // Touches.
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    bool pressed = t.phase == TouchPhase::Began;
    bool canceled = t.phase == TouchPhase::Canceled;
    bool released = t.phase == TouchPhase::Ended || canceled;
    PointerEventData& d = pointers_[t.fingerId];
    d.pointerId = t.fingerId;
    // A new touch's record has no earlier position, so subtracting would report a false jump on
    // the first frame.
    d.delta = pressed ? Vector2{} : t.position - d.position;
    d.position = t.position;
    d.Reset();
    d.pointerCurrentRaycast = Raycast(t.position);
    if (pressed) ProcessPress(d);
    if (!released) {
      // On the press frame ProcessPress has already brought enter and exit up to date.
      if (!pressed) HandleEnterExit(d, d.pointerCurrentRaycast.gameObject.get());
      ProcessDrag(d);
    } else {
      if (canceled) d.eligibleForClick = false;  // the system took the touch away: no click
      ProcessRelease(d, true);
      pointers_.erase(t.fingerId);
    }
  }
  // Any touch, even one released just above, keeps the mouse from being processed this frame.
  if (Input::touchCount() > 0) return;

  // The mouse's left button as pointer -1.
  Vector2 mp = Input::mousePosition();
  bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0), held = Input::GetMouseButton(0);
  if (!mouseSeen_ && !down && !up && !held && mp == lastMouse_) return;
  bool moved = !mouseSeen_ || !(mp == lastMouse_);
  mouseSeen_ = true;
  lastMouse_ = mp;
  // A still mouse with no button activity is not hit-tested again, so its hover changes only with
  // the next move or button event.
  if (!moved && !down && !up && !held) return;
  PointerEventData& d = pointers_[-1];
  d.pointerId = -1;
  d.delta = mp - d.position;
  d.position = mp;
  d.Reset();
  d.pointerCurrentRaycast = Raycast(mp);
  SceneObject* over = d.pointerCurrentRaycast.gameObject.get();
  // Press comes before release, so a button that goes down and up within one frame still makes a
  // click.
  if (down) ProcessPress(d);
  if (up) ProcessRelease(d, false);
  (void)over;
  HandleEnterExit(d, d.pointerCurrentRaycast.gameObject.get());
  // On the release frame the drag has already been ended and its target cleared.
  if (held && !up) ProcessDrag(d);
}

void EventSystem::ProcessPress(PointerEventData& d) {
  d.eligibleForClick = true;
  d.delta = {};
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  SceneObject* over = d.pointerCurrentRaycast.gameObject.get();
  Ref<SceneObject> overRef(over);
  // Runs before the down handlers, so a selection they make is not cleared again.
  DeselectIfSelectionChanged(over);
  if (d.pointerEnter.get() != over) HandleEnterExit(d, overRef.get());
  over = overRef.get();
  SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  over = overRef.get();
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  float now = Time::unscaledTime();
  // The gap is measured from the previous press, not the first: at 0.3 seconds, presses at 1.0,
  // 1.2 and 1.4 on one object count 1, 2, 3, and one at 2.0 starts again at 1. The down handlers
  // have already run with the earlier count.
  if (pressed && d.lastPress.get() == pressed && now - d.clickTime < multiClickTime)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = Ref<SceneObject>(pressed);
  d.rawPointerPress = overRef;
  d.lastPress = Ref<SceneObject>(pressed);
  // Looked up separately from the pressed object: on a button inside a draggable list, the button
  // is pressed while the list is the drag target.
  d.pointerDrag =
      Ref<SceneObject>(overRef ? ExecuteEvents::GetEventHandler<IDragHandler>(overRef.get()) : nullptr);
  if (SceneObject* drag = d.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::ProcessRelease(PointerEventData& d, bool isTouch) {
  SceneObject* over = d.pointerCurrentRaycast.gameObject.get();
  Ref<SceneObject> overRef(over);
  Ref<SceneObject> press = d.pointerPress;
  if (press)
    ExecuteEvents::Execute<IPointerUpHandler>(press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // A click needs the pressed object to be the nearest click handler at the release point too.
  // Pressing a button's label and releasing on its icon therefore still clicks the button.
  SceneObject* upHandler =
      overRef ? ExecuteEvents::GetEventHandler<IPointerClickHandler>(overRef.get()) : nullptr;
  if (press && press.get() == upHandler && d.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(press.get(),
                                                 [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  Ref<SceneObject> drag = d.pointerDrag;
  // A press that never became a drag gets no end-drag.
  if (drag && d.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.pointerDrag = nullptr;
  if (isTouch) HandleEnterExit(d, nullptr);
}

void EventSystem::ProcessDrag(PointerEventData& d) {
  Ref<SceneObject> drag = d.pointerDrag;
  if (!drag || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    float t = static_cast<float>(pixelDragThreshold);
    // Compares squares, measured from the press point, so slow movement adds up over frames. With
    // a threshold of 10, an offset of (6, 8) gives 100 and starts the drag; (6, 7) gives 85 and
    // does not.
    bool start = !d.useDragThreshold || (d.pressPosition - d.position).sqrMagnitude() >= t * t;
    if (!start) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // Set after OnBeginDrag, which therefore still sees dragging as false.
    d.dragging = true;
    // A drag cancels the click; a pressed object that is not dragged hears its up now.
    d.eligibleForClick = false;
    Ref<SceneObject> press = d.pointerPress;
    if (press && press.get() != drag.get()) {
      ExecuteEvents::Execute<IPointerUpHandler>(press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
  }
  // The first drag follows begin-drag in the same frame, unless the begin handler destroyed the
  // target.
  if (drag) ExecuteEvents::Execute<IDragHandler>(drag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::HandleEnterExit(PointerEventData& d, SceneObject* newEnter) {
  Ref<SceneObject> target(newEnter);
  // Also taken when the previously entered object has been destroyed: survivors in hovered get
  // their exit, then the new target's whole chain is entered afresh.
  if (!newEnter || !d.pointerEnter) {
    auto hovered = d.hovered;
    d.hovered.clear();
    // Innermost first, as when the pointer leaves the chain step by step.
    auto depth = [](const Ref<SceneObject>& r) {
      int n = 0;
      for (SceneObject* t = r.get(); t; t = t->parent()) ++n;
      return n;
    };
    // The list is not always innermost first: moving from a button to a slider in one panel leaves
    // panel, slider. Destroyed entries have depth 0, sort last and are skipped.
    std::stable_sort(hovered.begin(), hovered.end(), [&](auto& a, auto& b) { return depth(a) > depth(b); });
    for (auto& h : hovered)
      if (h)
        ExecuteEvents::Execute<IPointerExitHandler>(h.get(),
                                                    [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    if (!target) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  if (d.pointerEnter.get() == target.get()) return;
  SceneObject* old = d.pointerEnter.get();
  SceneObject* common = old ? CommonRoot(old, target.get()) : nullptr;
  if (old) {
    // The chain is collected before any callback, since a handler may destroy or re-parent objects
    // and break the walk.
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* t = old; t && t != common; t = t->parent()) chain.emplace_back(t);
    for (auto& t : chain) {
      d.hovered.erase(std::remove(d.hovered.begin(), d.hovered.end(), t), d.hovered.end());
      if (t)
        ExecuteEvents::Execute<IPointerExitHandler>(t.get(),
                                                    [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    }
  }
  // Changed between the two rounds, so exit handlers still see the old object and enter handlers
  // the new one.
  d.pointerEnter = target;
  if (!target) return;
  std::vector<Ref<SceneObject>> chain;
  // Stops below the common ancestor: it and everything above were entered already and stay in
  // hovered.
  for (SceneObject* t = target.get(); t && t != common; t = t->parent()) chain.emplace_back(t);
  for (auto& t : chain) {
    if (!t) continue;
    d.hovered.push_back(t);
    ExecuteEvents::Execute<IPointerEnterHandler>(t.get(),
                                                 [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
  }
}

}  // namespace engine::ui
