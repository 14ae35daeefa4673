// Timed routines: C++20 coroutines that wait in game time. A routine is started on a scene object
// (`Behaviour::start_routine`) and lives with it: it ends when that object is destroyed or
// deactivated. It runs at once up to its first wait; the scheduler resumes it when the wait is
// over (after the every-frame calls, see runtime.hpp). Waits stand still at time scale 0.
//
//   Routine Move::waitforcrashcheck(float dwell) {
//     co_await wait_seconds(3);
//     ...
//   }
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

#include "engine/core/arena.hpp"

namespace engine {

class Routine {
 public:
  struct promise_type {
    double wake_at = 0;       // game clock at which a seconds wait ends
    bool wait_frame = false;  // waiting for the next frame rather than for time
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
    // Frames live beside the behaviours that run them (arena.hpp).
    static void* operator new(std::size_t bytes) { return arena_allocate(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { arena_free(frame, bytes); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // Hands the coroutine to its new owner (the scheduler).
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait_frame = true; }
  void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(float seconds) { return WaitSeconds{seconds}; }
inline WaitFrame wait_frame() { return WaitFrame{}; }

}  // namespace engine
