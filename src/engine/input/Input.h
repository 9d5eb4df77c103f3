// Keyboard, mouse and touch input as a per-frame snapshot (engine naming).
//
// Backends and tests feed events (PressKey, BeginTouch, ...) at any time, from any thread;
// they take effect at the next frame's input snapshot, the first step of the frame. During a
// frame every query answers from that snapshot, so all components see the same input.
// Escape is the device's back key.
//
// Touches: each has an id (the mouse's left button is touch 0, device fingers 1 and up) and a
// phase: Began in the snapshot it starts, then Moved or Stationary, then Ended or Canceled in
// one snapshot, after which it is gone. A touch that begins and ends before one snapshot is
// still seen as Began, and as Ended in the snapshot after. Tests script touches through the
// same feed (BeginTouch, MoveTouch, EndTouch, CancelTouch on the host's input).
#pragma once

#include <mutex>
#include <set>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow,
  RightArrow,
  LeftArrow,
  Mouse0 = 323,
  Mouse1,
  Mouse2,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  Vector2 position;       // screen pixels, origin bottom left
  Vector2 deltaPosition;  // since the previous snapshot
  TouchPhase phase = TouchPhase::Canceled;
};

// One host's input. Host::input() owns it; the static Input API reads the current host's.
class InputSystem {
 public:
  // Event feed (thread-safe). Mouse buttons are 0 left, 1 right, 2 middle.
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  // Down in the next snapshot, released again in the one after.
  void TapKey(KeyCode key);
  void SetMousePosition(Vector2 position);
  void PressMouse(int button);
  void ReleaseMouse(int button);
  void BeginTouch(int fingerId, Vector2 position);
  void MoveTouch(int fingerId, Vector2 position);
  void EndTouch(int fingerId, Vector2 position);
  void CancelTouch(int fingerId);

  // Builds the frame's snapshot from the queued events (the host's first step).
  void Snapshot();

  bool GetKey(KeyCode key) const { return held_.count(key) > 0; }
  bool GetKeyDown(KeyCode key) const { return down_.count(key) > 0; }
  bool GetKeyUp(KeyCode key) const { return up_.count(key) > 0; }
  bool anyKey() const { return !held_.empty(); }
  bool anyKeyDown() const { return !down_.empty(); }
  Vector2 mousePosition() const { return mouse_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Out of range gives a default touch (fingerId -1), never a fault.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

 private:
  enum class Kind { KeyDown, KeyUp, MouseMove, TouchBegin, TouchMove, TouchEnd, TouchCancel };
  struct Event {
    Kind kind;
    KeyCode key = KeyCode::None;
    int finger = 0;
    Vector2 pos;
  };
  void Push(Event e);

  mutable std::mutex mutex_;
  std::vector<Event> pending_;
  std::vector<Event> deferred_;  // releases of tapped keys, queued for the snapshot after next

  std::set<KeyCode> held_, down_, up_;
  Vector2 mouse_;
  std::vector<Touch> touches_;
};

// The current host's input (engine naming).
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  static InputSystem& Current();
};

}  // namespace engine
