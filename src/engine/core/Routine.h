// Routines: C++20 coroutines owned by a component (the engine's resumable routines).
//
//   engine::Routine Blink(int times) {          // a member function of a component
//     for (int i = 0; i < times; ++i) {
//       co_await engine::WaitForSeconds{0.5f};
//     }
//   }
//   StartRoutine(Blink(3));
//
// Rules:
// - A Routine does nothing until it is given to Component::StartRoutine, which runs it at once
//   up to its first co_await (the initial suspension keeps the arguments safe until then).
// - NextFrame resumes in the next frame's routine step; WaitForSeconds on scaled time and
//   WaitForSecondsRealtime on the clock, both checked in the routine step and never in the
//   frame that started the wait; WaitUntil checks its predicate once at the co_await and then
//   in every routine step; EndOfFrame resumes in the end-of-frame phase (a wait begun during
//   that phase resumes at the next frame's end).
// - A routine ends when its body returns, when it is stopped, when its owner is destroyed, or
//   when the owner's object is deactivated.
// - `co_await Child(...)` runs another routine in place: it starts at once, and the awaiting
//   routine goes on as soon as the child has ended (in the same step). An exception in a
//   child ends the whole routine. An exception escaping the body is logged at Error
//   with the owner's name and ends that routine only.
// - g++ 12: pass coroutine parameters by value, and bind a predicate or any non-trivial
//   temporary to a local before the co_await expression.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class RoutineWait { None, NextFrame, Seconds, Realtime, Until, EndOfFrame, Child };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double until = 0;
    std::function<bool()> predicate;
    int waitFrame = 0;  // the frame in which the wait began
    std::exception_ptr exception;
    std::coroutine_handle<promise_type> child;  // the routine this one awaits; owned here

    promise_type() = default;
    promise_type(const promise_type&) = delete;
    promise_type& operator=(const promise_type&) = delete;
    ~promise_type() {
      if (child) child.destroy();
    }

    // Frames come from the kept blocks (engine/core/KeptBlocks.h), so a routine started for
    // every shot or every sound costs no allocation once its kind has run before.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over (to the scheduler).
  Handle Release() { return std::exchange(handle_, nullptr); }

  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle parent) {
      parent.promise().wait = RoutineWait::Child;
      parent.promise().child = std::exchange(child, nullptr);
    }
    void await_resume() const noexcept {}
    ~ChildAwaiter() {
      if (child) child.destroy();
    }
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

// Identifies a started routine, for StopRoutine. 0 is "none".
struct RoutineHandle {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
int CurrentFrame();
double CurrentTime();
double CurrentRealtime();
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait::NextFrame;
    h.promise().waitFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait::Seconds;
    h.promise().until = detail::CurrentTime() + seconds;
    h.promise().waitFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait::Realtime;
    h.promise().until = detail::CurrentRealtime() + seconds;
    h.promise().waitFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || predicate(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = RoutineWait::Until;
    h.promise().predicate = std::move(predicate);
    h.promise().waitFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait::EndOfFrame;
    h.promise().waitFrame = detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
