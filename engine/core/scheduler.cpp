#include "engine/core/scheduler.hpp"

#include <algorithm>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {
Scheduler* g_current = nullptr;
constexpr double kDueSlack = 1e-9;
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait_frame = false;
  h.promise().wake_at = (Scheduler::current() ? Scheduler::current()->now() : 0.0) + seconds;
}

Scheduler::Scheduler(const Clock& clock) : clock_(clock), previous_(g_current) { g_current = this; }

Scheduler::~Scheduler() {
  clear();
  if (g_current == this) g_current = previous_;
}

Scheduler* Scheduler::current() { return g_current; }

double Scheduler::now() const { return clock_.game_time(); }

namespace {
// std heap functions keep the largest on top; this puts the earliest (due, seq) there.
struct Later {
  template <class T>
  bool operator()(const T& a, const T& b) const {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
};
}  // namespace

bool Scheduler::valid(const Ticket& t) const {
  const Entry& e = slots_[t.slot];
  return e.live && e.generation == t.generation;
}

Scheduler::Ticket Scheduler::ticket(std::uint32_t slot) const {
  const Entry& e = slots_[slot];
  return Ticket{e.due, e.seq, slot, e.generation};
}

std::uint32_t Scheduler::add(Entry e) {
  std::uint32_t slot;
  if (free_.empty()) {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  e.generation = slots_[slot].generation;
  e.seq = next_seq_++;
  e.live = true;
  // Engine callbacks belong to no object and are never cancelled by one.
  e.indexed = e.routine || e.target_raw;
  if (e.indexed) {
    auto& list = by_object_[e.object_id];
    e.index_place = list.size();
    list.push_back(slot);
  }
  if (e.routine) ++routines_;
  ++live_;
  slots_[slot] = std::move(e);
  queue(slot);
  return slot;
}

void Scheduler::queue(std::uint32_t slot) {
  if (slots_[slot].wait_frame) {
    frame_waits_.push_back(ticket(slot));
  } else {
    timed_.push_back(ticket(slot));
    std::push_heap(timed_.begin(), timed_.end(), Later{});
  }
}

void Scheduler::release(std::uint32_t slot) {
  Entry& e = slots_[slot];
  if (e.indexed) {
    auto it = by_object_.find(e.object_id);
    auto& list = it->second;
    const std::uint32_t moved = list.back();
    list[e.index_place] = moved;
    slots_[moved].index_place = e.index_place;
    list.pop_back();
    if (list.empty()) by_object_.erase(it);
  }
  if (e.routine) {
    --routines_;
    // The routine may be the one running now, or one that started the one running now.
    if (resuming_ > 0)
      graveyard_.push_back(e.routine);
    else
      e.routine.destroy();
  }
  const std::uint32_t generation = e.generation + 1;
  auto callback = std::move(e.callback);  // freed after the slot is consistent again
  e = Entry{};
  e.generation = generation;
  --live_;
  free_.push_back(slot);
}

void Scheduler::bury_routines() {
  // Destroying a frame may end others (its locals' destructors), so take the list first.
  while (!graveyard_.empty()) {
    std::vector<Routine::Handle> dead;
    dead.swap(graveyard_);
    for (Routine::Handle h : dead) h.destroy();
  }
}

template <class Match>
void Scheduler::cancel_where(std::uint64_t object_id, Match match) {
  auto it = by_object_.find(object_id);
  if (it == by_object_.end()) return;
  std::vector<std::uint32_t> doomed;
  for (std::uint32_t slot : it->second)
    if (match(slots_[slot])) doomed.push_back(slot);
  for (std::uint32_t slot : doomed) release(slot);
}

void Scheduler::call(Behaviour& target, std::string name, float delay, float period) {
  Entry e;
  e.object_id = target.object() ? target.object()->id() : 0;
  e.due = now() + std::max(0.0f, delay);
  e.target = target.weak_from_this();
  e.target_raw = &target;
  if (const ClassInfo* info = target.class_info()) e.call = info->method(name);
  e.method = std::move(name);
  e.period = period;
  add(std::move(e));
}

void Scheduler::after(float delay, std::function<void()> fn) {
  Entry e;
  e.due = now() + std::max(0.0f, delay);
  e.callback = std::move(fn);
  add(std::move(e));
}

namespace {
std::uint64_t owner_of(const Behaviour& target) { return target.object() ? target.object()->id() : 0; }
}  // namespace

void Scheduler::cancel_calls(const Behaviour& target, std::string_view name) {
  cancel_where(owner_of(target), [&](const Entry& e) {
    return !e.routine && e.target_raw == &target && (name.empty() || e.method == name);
  });
}

bool Scheduler::has_call(const Behaviour& target, std::string_view name) const {
  auto it = by_object_.find(owner_of(target));
  if (it == by_object_.end()) return false;
  for (std::uint32_t slot : it->second) {
    const Entry& e = slots_[slot];
    if (!e.routine && e.target_raw == &target && (name.empty() || e.method == name)) return true;
  }
  return false;
}

void Scheduler::start(std::uint64_t object_id, Routine routine, const Component* owner) {
  Routine::Handle h = routine.release();
  if (!h) return;
  ++resuming_;
  h.resume();
  --resuming_;
  // Its first steps may have switched off or destroyed its own object: then it ends here.
  SceneObject* o = SceneObject::by_id(object_id);
  if (h.done() || !o || !o->active() || o->destroy_pending()) {
    h.destroy();
  } else {
    Entry e;
    e.object_id = object_id;
    e.routine = h;
    e.target_raw = owner;
    e.due = h.promise().wake_at;
    e.wait_frame = h.promise().wait_frame;
    e.frame = clock_.frame_count();
    add(std::move(e));
  }
  if (resuming_ == 0) bury_routines();
}

void Scheduler::stop_routines(std::uint64_t object_id) {
  cancel_where(object_id, [](const Entry& e) { return static_cast<bool>(e.routine); });
}

std::size_t Scheduler::routine_count() const { return routines_; }

void Scheduler::cancel_object(std::uint64_t object_id) {
  if (object_id == 0) return;
  cancel_where(object_id, [](const Entry&) { return true; });
}

void Scheduler::clear() {
  for (Entry& e : slots_)
    if (e.live && e.routine) e.routine.destroy();
  for (Routine::Handle h : graveyard_) h.destroy();
  graveyard_.clear();
  slots_.clear();
  free_.clear();
  by_object_.clear();
  timed_.clear();
  frame_waits_.clear();
  routines_ = live_ = 0;
}

void Scheduler::resume(const Ticket& t) {
  const std::uint32_t slot = t.slot;
  // No reference into slots_ is held across the work itself: it may schedule (and so grow or
  // reuse slots) or cancel this very entry.
  if (Routine::Handle h = slots_[slot].routine) {
    h.resume();
    if (!valid(t)) return;  // ended while it ran (its object switched off)
    if (h.done()) {
      release(slot);
      return;
    }
    Entry& e = slots_[slot];
    e.due = h.promise().wake_at;
    e.wait_frame = h.promise().wait_frame;
    e.frame = clock_.frame_count();
    queue(slot);
    return;
  }
  if (slots_[slot].callback) {
    auto fn = std::move(slots_[slot].callback);
    release(slot);
    fn();
    return;
  }
  Entry& e = slots_[slot];
  auto target = e.target.lock();
  if (!target || !target->on_active_object()) {
    release(slot);
    return;
  }
  // A repeating call is due again a period on, but not in this frame: the due set is fixed.
  const std::function<void(Component&)>* call = e.call;
  std::string method = call ? std::string() : e.method;
  if (e.period > 0) {
    e.due += e.period;
    queue(slot);
  } else {
    release(slot);
  }
  if (call)
    (*call)(*target);
  else
    static_cast<Behaviour&>(*target).call_method(method);  // says once that there is no such method
}

void Scheduler::prefetch_ahead(const std::vector<Ticket>& due, std::size_t i) const {
  // In two steps: a slot far ahead, then, once it has had time to come, what that slot runs.
  if (i + 8 < due.size()) __builtin_prefetch(&slots_[due[i + 8].slot]);
  if (i + 4 < due.size()) {
    const Entry& e = slots_[due[i + 4].slot];
    // The first two cache lines of each: where a routine's frame or a behaviour keeps what it
    // reads first lies anywhere in them.
    auto lines = [](const void* p) {
      __builtin_prefetch(p);
      __builtin_prefetch(static_cast<const char*>(p) + 64);
    };
    if (e.routine) lines(e.routine.address());
    if (e.target_raw) lines(e.target_raw);
  }
}

void Scheduler::run_due() {
  const double t = now();
  const std::uint64_t frame = clock_.frame_count();
  std::vector<Ticket> due;
  due.swap(due_);
  due.clear();
  // Frame waits first, in schedule order. Waits that began this frame stay for the next.
  std::size_t kept = 0;
  for (const Ticket& w : frame_waits_) {
    if (!valid(w)) continue;
    if (frame > slots_[w.slot].frame)
      due.push_back(w);
    else
      frame_waits_[kept++] = w;
  }
  frame_waits_.resize(kept);
  auto by_seq = [](const Ticket& a, const Ticket& b) { return a.seq < b.seq; };
  if (!std::is_sorted(due.begin(), due.end(), by_seq)) std::sort(due.begin(), due.end(), by_seq);
  // Cancelled entries leave their items in the heap; sweep them once they outnumber the living.
  if (timed_.size() > 2 * live_ + 64) {
    std::erase_if(timed_, [this](const Ticket& w) { return !valid(w); });
    std::make_heap(timed_.begin(), timed_.end(), Later{});
  }
  // Then timed work, earliest first, then in schedule order; the set is fixed before any runs.
  while (!timed_.empty() && timed_.front().due <= t + kDueSlack) {
    std::pop_heap(timed_.begin(), timed_.end(), Later{});
    if (valid(timed_.back())) due.push_back(timed_.back());
    timed_.pop_back();
  }
  ++resuming_;
  for (std::size_t i = 0; i < due.size(); ++i) {
    prefetch_ahead(due, i);
    if (valid(due[i])) resume(due[i]);  // not cancelled by something that ran before it
  }
  --resuming_;
  bury_routines();
  due.swap(due_);
}

}  // namespace engine
