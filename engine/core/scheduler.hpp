// Delayed calls and timed routines, in game time. Each belongs to a scene object and ends when
// that object is destroyed or deactivated. Due work runs once per frame, in the order it fell due
// (routines waiting a frame first, then earliest first, then in the order it was scheduled); work
// scheduled while the due work runs waits for the next frame, so nothing is added to the list
// being walked.
//
// Entries live in slots found through an index by object, so ending an object's work costs what
// that object has. Timed work waits in a heap ordered by (due, schedule order), frame waits in a
// plain list; a cancelled entry frees its slot at once and leaves behind only stale heap or list
// items, which are skipped and swept. A cancelled routine's frame is destroyed after the due work,
// never while it may be running.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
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
  // `owner`, the behaviour that starts it, is what the routine will read when it wakes (kept to
  // have the memory bring it ahead of time; never called).
  void start(std::uint64_t object_id, Routine routine, const Component* owner = nullptr);
  void stop_routines(std::uint64_t object_id);
  std::size_t routine_count() const;

  // Ends everything that belongs to the object.
  void cancel_object(std::uint64_t object_id);
  void clear();

  // Runs what is due at the current game clock.
  void run_due();

 private:
  // What resuming a routine or checking an item reads comes first, in the slot's first cache
  // line; a frame runs thousands of them, and the rest of the slot stays out of the cache.
  struct alignas(64) Entry {
    std::uint64_t seq = 0;         // schedule order, kept for the entry's whole life
    std::uint32_t generation = 0;  // grows when the slot is freed, so stale items are known
    bool live = false;
    bool wait_frame = false;
    bool indexed = false;  // listed under its object
    double due = 0;
    std::uint64_t frame = 0;  // frame in which a frame wait began
    Routine::Handle routine;  // a routine, or none for a delayed call
    // The behaviour called, or whose routine it is (what the work will read); null for the
    // engine's own callbacks.
    const Component* target_raw = nullptr;
    // delayed call: the method, found by name when it was scheduled (null: none of that name)
    const std::function<void(Component&)>* call = nullptr;
    // What only scheduling and cancelling read.
    std::uint64_t object_id = 0;
    std::size_t index_place = 0;  // its place in its object's list
    std::weak_ptr<Component> target;
    std::string method;
    float period = 0;
    std::function<void()> callback;
  };
  // A slot as a heap item or frame-list item remembers it.
  struct Ticket {
    double due;
    std::uint64_t seq;
    std::uint32_t slot;
    std::uint32_t generation;
  };
  bool valid(const Ticket& t) const;
  Ticket ticket(std::uint32_t slot) const;
  std::uint32_t add(Entry e);
  void queue(std::uint32_t slot);
  void release(std::uint32_t slot);
  void resume(const Ticket& t);
  // Asks the memory for what the due work a few places on will read, while this one runs.
  void prefetch_ahead(const std::vector<Ticket>& due, std::size_t i) const;
  template <class Match>
  void cancel_where(std::uint64_t object_id, Match match);
  void bury_routines();

  const Clock& clock_;
  std::uint64_t next_seq_ = 1;
  std::vector<Entry> slots_;
  std::vector<std::uint32_t> free_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> by_object_;
  std::vector<Ticket> timed_;  // a heap, earliest (due, seq) on top
  std::vector<Ticket> frame_waits_;
  std::vector<Ticket> due_;  // this frame's due set, kept to save allocations
  std::vector<Routine::Handle> graveyard_;
  std::size_t routines_ = 0;
  std::size_t live_ = 0;
  int resuming_ = 0;  // routines and calls on the stack: cancelled routines wait in the graveyard
  Scheduler* previous_ = nullptr;
};

}  // namespace engine
