// Delayed calls and timed routines, in game time. Each belongs to a scene object and ends when
// that object is destroyed or deactivated. Due work runs once per frame, in the order it fell due
// (earliest first, then in the order it was scheduled); work scheduled while the due work runs
// waits for the next frame, so nothing is added to the list being walked.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.hpp"

namespace engine {

class Behaviour;
class Clock;
class Component;

class Scheduler {
 public:
  explicit Scheduler(const Clock& clock);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  static Scheduler* current();
  double now() const;

  // A call of the behaviour's method by name, once after `delay` or repeating every `period` > 0.
  void call(Behaviour& target, std::string name, float delay, float period = 0);
  void cancel_calls(const Behaviour& target, std::string_view name);
  bool has_call(const Behaviour& target, std::string_view name) const;
  // An engine-internal callback owned by no object (delayed destruction).
  void after(float delay, std::function<void()> fn);

  // Runs the routine on the object up to its first wait; keeps it if it is not finished.
  void start(std::uint64_t object_id, Routine routine);
  void stop_routines(std::uint64_t object_id);
  std::size_t routine_count() const;

  // Ends everything that belongs to the object.
  void cancel_object(std::uint64_t object_id);
  void clear();

  // Runs what is due at the current game clock.
  void run_due();

 private:
  struct Entry {
    std::uint64_t seq = 0;
    std::uint64_t object_id = 0;
    double due = 0;
    bool wait_frame = false;
    bool dead = false;
    // delayed call
    std::weak_ptr<Component> target;
    const Component* target_raw = nullptr;
    std::uint64_t frame = 0;
    std::string method;
    float period = 0;
    std::function<void()> callback;
    // routine
    Routine::Handle routine;
  };
  void resume(Entry& e);
  void add(Entry e);

  const Clock& clock_;
  std::uint64_t next_seq_ = 1;
  std::vector<Entry> entries_;
  std::vector<Entry> incoming_;
  bool running_ = false;
  Scheduler* previous_ = nullptr;
};

}  // namespace engine
