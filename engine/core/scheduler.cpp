#include "engine/core/scheduler.hpp"

#include <algorithm>

#include "engine/core/behaviour.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {
Scheduler* g_current = nullptr;
}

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

void Scheduler::add(Entry e) {
  e.seq = next_seq_++;
  (running_ ? incoming_ : entries_).push_back(std::move(e));
}

void Scheduler::call(Behaviour& target, std::string name, float delay, float period) {
  Entry e;
  e.object_id = target.object() ? target.object()->id() : 0;
  e.due = now() + std::max(0.0f, delay);
  e.target = target.weak_from_this();
  e.target_raw = &target;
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

void Scheduler::cancel_calls(const Behaviour& target, std::string_view name) {
  for (auto* list : {&entries_, &incoming_})
    for (auto& e : *list)
      if (!e.routine && e.target_raw == &target && (name.empty() || e.method == name)) e.dead = true;
}

bool Scheduler::has_call(const Behaviour& target, std::string_view name) const {
  for (const auto* list : {&entries_, &incoming_})
    for (const auto& e : *list)
      if (!e.dead && !e.routine && e.target_raw == &target && (name.empty() || e.method == name)) return true;
  return false;
}

void Scheduler::start(std::uint64_t object_id, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  h.resume();
  // Its first steps may have switched off or destroyed its own object: then it ends here.
  SceneObject* o = SceneObject::by_id(object_id);
  if (h.done() || !o || !o->active() || o->destroy_pending()) {
    h.destroy();
    return;
  }
  Entry e;
  e.object_id = object_id;
  e.routine = h;
  e.due = h.promise().wake_at;
  e.wait_frame = h.promise().wait_frame;
  e.frame = clock_.frame_count();
  add(std::move(e));
}

void Scheduler::stop_routines(std::uint64_t object_id) {
  for (auto* list : {&entries_, &incoming_})
    for (auto& e : *list)
      if (e.routine && e.object_id == object_id) e.dead = true;
}

std::size_t Scheduler::routine_count() const {
  std::size_t n = 0;
  for (const auto* list : {&entries_, &incoming_})
    for (const auto& e : *list)
      if (e.routine && !e.dead) ++n;
  return n;
}

void Scheduler::cancel_object(std::uint64_t object_id) {
  if (object_id == 0) return;
  for (auto* list : {&entries_, &incoming_})
    for (auto& e : *list)
      if (e.object_id == object_id) e.dead = true;
}

void Scheduler::clear() {
  for (auto* list : {&entries_, &incoming_}) {
    for (auto& e : *list)
      if (e.routine) e.routine.destroy();
    list->clear();
  }
}

void Scheduler::resume(Entry& e) {
  if (e.routine) {
    e.routine.resume();
    if (e.routine.done()) {
      e.dead = true;
      return;
    }
    e.due = e.routine.promise().wake_at;
    e.wait_frame = e.routine.promise().wait_frame;
    e.frame = clock_.frame_count();
    return;
  }
  if (e.callback) {
    e.dead = true;
    auto fn = std::move(e.callback);
    fn();
    return;
  }
  auto target = e.target.lock();
  if (!target || !target->object() || !target->object()->active()) {
    e.dead = true;
    return;
  }
  if (e.period > 0)
    e.due += e.period;
  else
    e.dead = true;
  static_cast<Behaviour&>(*target).call_method(e.method);
}

void Scheduler::run_due() {
  const double t = now();
  const std::uint64_t frame = clock_.frame_count();
  auto is_due = [&](const Entry& e) {
    if (e.dead) return false;
    return e.wait_frame ? frame > e.frame : e.due <= t + 1e-9;
  };
  // The due set is fixed before anything runs; within it, earliest first, then schedule order.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (is_due(entries_[i])) due.push_back(i);
  std::stable_sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
    const Entry &x = entries_[a], &y = entries_[b];
    double dx = x.wait_frame ? -1 : x.due, dy = y.wait_frame ? -1 : y.due;
    return dx != dy ? dx < dy : x.seq < y.seq;
  });
  running_ = true;
  for (std::size_t i : due) {
    Entry& e = entries_[i];
    if (e.dead) continue;  // cancelled by something that ran before it
    resume(e);
  }
  running_ = false;
  // Repeating calls that are due again in the same frame (a period shorter than the frame) run
  // once per frame; the rest catches up in later frames.
  std::erase_if(entries_, [](Entry& e) {
    if (!e.dead) return false;
    if (e.routine) e.routine.destroy();
    return true;
  });
  for (auto& e : incoming_) entries_.push_back(std::move(e));
  incoming_.clear();
}

}  // namespace engine
