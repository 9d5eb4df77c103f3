/*
 * Turns queued input events into the state that queries read for one frame. The feed methods only
 * append to pending_ under the mutex. Snapshot takes the queue, then applies the events in order
 * to held_, down_, up_, mouse_ and touches_. The queries read those members without the lock, so
 * they must not run while Snapshot does. The static Input functions forward to the current host's
 * system.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Host.h"

namespace engine {
namespace {
// Relies on Mouse0 to Mouse2 being consecutive: button 1 gives 323 + 1, which is Mouse1. Any other
// button gives None, which PressMouse and ReleaseMouse drop.
KeyCode MouseKey(int button) {
  if (button < 0 || button > 2) return KeyCode::None;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
}  // namespace

void InputSystem::Push(Event e) {
  std::lock_guard lock(mutex_);
  pending_.push_back(e);
}

void InputSystem::PressKey(KeyCode key) { Push({Kind::KeyDown, key}); }
void InputSystem::ReleaseKey(KeyCode key) { Push({Kind::KeyUp, key}); }
// Queues both halves under one lock. If a snapshot could run between them, it would take the press
// but miss the release in deferred_, and the key would stay held one frame too long.
void InputSystem::TapKey(KeyCode key) {
  std::lock_guard lock(mutex_);
  pending_.push_back({Kind::KeyDown, key});
  deferred_.push_back({Kind::KeyUp, key});
}
void InputSystem::SetMousePosition(Vector2 position) { Push({Kind::MouseMove, KeyCode::None, 0, position}); }
void InputSystem::PressMouse(int button) {
  if (KeyCode k = MouseKey(button); k != KeyCode::None) PressKey(k);
}
void InputSystem::ReleaseMouse(int button) {
  if (KeyCode k = MouseKey(button); k != KeyCode::None) ReleaseKey(k);
}
void InputSystem::BeginTouch(int fingerId, Vector2 position) {
  Push({Kind::TouchBegin, KeyCode::None, fingerId, position});
}
void InputSystem::MoveTouch(int fingerId, Vector2 position) {
  Push({Kind::TouchMove, KeyCode::None, fingerId, position});
}
void InputSystem::EndTouch(int fingerId, Vector2 position) {
  Push({Kind::TouchEnd, KeyCode::None, fingerId, position});
}
void InputSystem::CancelTouch(int fingerId) { Push({Kind::TouchCancel, KeyCode::None, fingerId, {}}); }

void InputSystem::Snapshot() {
  std::vector<Event> events;
  {
    std::lock_guard lock(mutex_);
    events.swap(pending_);
    // Must follow the swap above: pending_ is empty by then, so deferred_ is left empty and the
    // releases come ahead of events fed later.
    pending_.swap(deferred_);  // tapped keys are released in the following snapshot
  }
  // Presses and releases last one snapshot, while held_ carries over.
  down_.clear();
  up_.clear();
  // Touches that ended last frame are gone; the others are stationary until an event says more.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  auto find = [this](int finger) {
    return std::find_if(touches_.begin(), touches_.end(),
                        [&](const Touch& t) { return t.fingerId == finger; });
  };
  // A touch that begins and ends between two snapshots would never be seen as Began: its end
  // (and whatever that finger does after it) waits for the next snapshot.
  std::vector<int> begun, held;
  std::vector<Event> later;
  for (const Event& e : events) {
    bool touch = e.kind == Kind::TouchBegin || e.kind == Kind::TouchMove || e.kind == Kind::TouchEnd ||
                 e.kind == Kind::TouchCancel;
    // Once a finger's end is put off, its later events must wait too, or they would be applied
    // before that end.
    if (touch && std::find(held.begin(), held.end(), e.finger) != held.end()) {
      later.push_back(e);
      continue;
    }
    // Begin at x 10, move to 14, end: this snapshot shows Began at 14 with a delta of 4, and the
    // next shows Ended. begun is local, so the end is no longer put off then.
    if ((e.kind == Kind::TouchEnd || e.kind == Kind::TouchCancel) &&
        std::find(begun.begin(), begun.end(), e.finger) != begun.end()) {
      held.push_back(e.finger);
      later.push_back(e);
      continue;
    }
    if (e.kind == Kind::TouchBegin) begun.push_back(e.finger);
    switch (e.kind) {
      case Kind::KeyDown:
        // A repeated press of a held key inserts nothing, so it does not count as a new press.
        if (held_.insert(e.key).second) down_.insert(e.key);
        break;
      case Kind::KeyUp:
        // Releasing a key that is not held reports nothing.
        if (held_.erase(e.key) > 0) up_.insert(e.key);
        break;
      case Kind::MouseMove:
        mouse_ = e.pos;
        break;
      case Kind::TouchBegin: {
        auto it = find(e.finger);
        // A begin for a finger already listed reuses its entry, so an id appears only once.
        if (it == touches_.end()) {
          touches_.push_back({e.finger, e.pos, {}, TouchPhase::Began});
        } else {
          it->position = e.pos;
          it->phase = TouchPhase::Began;
        }
        break;
      }
      case Kind::TouchMove: {
        auto it = find(e.finger);
        if (it == touches_.end()) break;  // a move without a begin is dropped
        // Sums the steps: moves from 10 to 14 to 11 add 4 and -3, a delta of 1.
        it->deltaPosition = it->deltaPosition + (e.pos - it->position);
        it->position = e.pos;
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        break;
      }
      case Kind::TouchEnd:
      case Kind::TouchCancel: {
        auto it = find(e.finger);
        if (it == touches_.end()) break;
        // CancelTouch passes no real position, so a canceled touch keeps its last one.
        if (e.kind == Kind::TouchEnd) {
          it->deltaPosition = it->deltaPosition + (e.pos - it->position);
          it->position = e.pos;
        }
        it->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
      }
    }
  }
  if (!later.empty()) {
    std::lock_guard lock(mutex_);
    // Goes in front because these events are older than what was queued since the swap, which
    // keeps each finger's events in order.
    pending_.insert(pending_.begin(), later.begin(), later.end());
  }
}

Touch InputSystem::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<size_t>(index)];
}

InputSystem& Input::Current() { return Host::Current().input(); }
bool Input::GetKey(KeyCode key) { return Current().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Current().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Current().GetKeyUp(key); }
bool Input::anyKey() { return Current().anyKey(); }
bool Input::anyKeyDown() { return Current().anyKeyDown(); }
bool Input::GetMouseButton(int b) { return Current().GetKey(MouseKey(b)); }
bool Input::GetMouseButtonDown(int b) { return Current().GetKeyDown(MouseKey(b)); }
bool Input::GetMouseButtonUp(int b) { return Current().GetKeyUp(MouseKey(b)); }
Vector2 Input::mousePosition() { return Current().mousePosition(); }
int Input::touchCount() { return Current().touchCount(); }
Touch Input::GetTouch(int index) { return Current().GetTouch(index); }

}  // namespace engine
