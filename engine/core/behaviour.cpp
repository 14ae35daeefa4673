/*
 * Passes a behaviour's timed calls and routines to the current Scheduler, and does nothing with
 * them when there is none. Calls by name are first checked against the class's method table, while
 * switching on or off goes through the World's lists.
 */
#include "engine/core/behaviour.hpp"

#include "engine/core/class_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {
std::string class_name(const Behaviour& b) {
  return b.class_info() ? b.class_info()->name : std::string("(unregistered behaviour)");
}

bool knows_method(const Behaviour& b, std::string_view name) {
  // Class info may be null for an unregistered class, so it is tested before the lookup.
  if (b.class_info() && b.class_info()->method(name)) return true;
  warn_once("class " + class_name(b) + " has no callable method \"" + std::string(name) + "\"; the call is ignored");
  return false;
}
}  // namespace

bool Behaviour::is_live() const { return enabled_ && created_ && object_active_; }

void Behaviour::set_enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // The flag is already changed here, so relisting sees the new state.
  if (World* w = World::current(); w && object()) w->relist(*this);
}

void Behaviour::call_later(std::string_view name, float delay) {
  if (!knows_method(*this, name) || !Scheduler::current()) return;
  // The name is copied because the caller's view may end before the delay does.
  Scheduler::current()->call(*this, std::string(name), delay);
}

void Behaviour::call_repeating(std::string_view name, float first_delay, float period) {
  if (!knows_method(*this, name) || !Scheduler::current()) return;
  Scheduler::current()->call(*this, std::string(name), first_delay, period);
}

void Behaviour::cancel_calls(std::string_view name) {
  if (Scheduler::current()) Scheduler::current()->cancel_calls(*this, name);
}

bool Behaviour::has_pending_call(std::string_view name) const {
  return Scheduler::current() && Scheduler::current()->has_call(*this, name);
}

void Behaviour::call_method(std::string_view name) {
  // Passing this check also guarantees the class info and method dereferenced below.
  if (!knows_method(*this, name)) return;
  (*class_info()->method(name))(*this);
}

void Behaviour::start_routine(Routine routine) {
  if (!object() || !Scheduler::current()) return;
  Scheduler::current()->start(object()->id(), std::move(routine), this);
}

void Behaviour::stop_routines() {
  // Goes by object id, so routines started by the object's other behaviours end too.
  if (object() && Scheduler::current()) Scheduler::current()->stop_routines(object()->id());
}

}  // namespace engine
