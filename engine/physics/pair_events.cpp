/*
 * Compares the pairs of the last step with those of this one and turns the difference into enter,
 * stay and exit calls on behaviours. One template does the comparing and another ends the pairs of
 * leaving objects; both pass each pair to the `deliver` for its kind, which looks the ids up again
 * and tells each side about the other. The maps belong to the caller, which must hand in the same
 * one each step.
 */
#include "engine/physics/pair_events.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"

namespace engine {
namespace {

template <class F>
void each_behaviour(SceneObject* o, F&& fn) {
  if (!o) return;
  // By index, up to those it had: a behaviour may add components while called (which move the
  // list), and those wait for the next step. The object itself stays until the end of the frame.
  const std::size_t n = o->components().size();
  for (std::size_t i = 0; i < n; ++i) {
    // Tested just before each call, so a behaviour that an earlier one in this loop switched off
    // is passed over.
    auto* b = o->components()[i]->as_behaviour();
    if (b && b->is_live() && b->has_had_first_frame()) fn(*b);
  }
}

enum class Phase { enter, stay, exit };

// `skip`: objects that get no call (they are leaving).
void deliver(const TriggerPair& p, Phase phase, const std::set<std::uint64_t>* skip = nullptr) {
  // Pairs hold ids, not pointers: if either object can no longer be found, neither side is called.
  SceneObject* a = SceneObject::by_id(p.a);
  SceneObject* b = SceneObject::by_id(p.b);
  if (!a || !b) return;
  auto call = [phase, skip](SceneObject* self, SceneObject* other) {
    if (self && skip && skip->count(self->id())) return;
    each_behaviour(self, [&](Behaviour& beh) {
      if (phase == Phase::enter)
        beh.trigger_enter(*other);
      else if (phase == Phase::stay)
        beh.trigger_stay(*other);
      else
        beh.trigger_exit(*other);
    });
  };
  call(a, b);
  // The body a collider rides on hears too, unless it is the same object, which would be called
  // twice. With a = 7 on body 5 and b = 9 without a body, 7 and 5 hear of 9, and 9 hears of 7.
  if (p.a_body && p.a_body != p.a) call(SceneObject::by_id(p.a_body), b);
  call(b, a);
  if (p.b_body && p.b_body != p.b) call(SceneObject::by_id(p.b_body), a);
}

void deliver(const ContactPair& p, Phase phase, const std::set<std::uint64_t>* skip = nullptr) {
  SceneObject* a = SceneObject::by_id(p.a);
  SceneObject* b = SceneObject::by_id(p.b);
  if (!a || !b) return;
  auto call = [phase, skip](SceneObject* self, SceneObject* other, const Contact& c) {
    if (skip && skip->count(self->id())) return;
    each_behaviour(self, [&](Behaviour& beh) {
      if (phase == Phase::enter)
        beh.contact_enter(c);
      else if (phase == Phase::stay)
        beh.contact_stay(c);
      else
        beh.contact_exit(c);
    });
    (void)other;
  };
  Contact ca{b, b->get<RigidBody>(), p.relative_velocity, p.points};
  Contact cb{a, a->get<RigidBody>(), -p.relative_velocity, p.points};
  // Each side gets its own view: velocity is its own less the other's, and normals point towards
  // it.
  for (auto& pt : cb.points) pt.normal = -pt.normal;
  call(a, b, ca);
  call(b, a, cb);
}

template <class Pair>
void leave(std::map<PairKey, Pair>& pairs, const std::set<std::uint64_t>& doomed) {
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (doomed.count(it->first.first) || doomed.count(it->first.second)) {
      // The exit goes out before the erase, while the pair's data still exists; a pair with both
      // objects doomed is dropped in silence.
      deliver(it->second, Phase::exit, &doomed);
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
}

template <class Pair>
void diff_and_deliver(std::map<PairKey, Pair>& old_pairs, std::map<PairKey, Pair>&& now) {
  // `old_pairs` stays as it was until all three walks are done, since each compares against it.
  // From {1-2, 2-3} to {2-3, 3-4}: enter 3-4, stay 2-3, exit 1-2, the exit with the data of the
  // step before.
  for (auto& [key, pair] : now)
    if (!old_pairs.count(key)) deliver(pair, Phase::enter);
  for (auto& [key, pair] : now)
    if (old_pairs.count(key)) deliver(pair, Phase::stay);
  for (auto& [key, pair] : old_pairs)
    if (!now.count(key)) deliver(pair, Phase::exit);
  old_pairs = std::move(now);
}

}  // namespace

void deliver_changes(std::map<PairKey, ContactPair>& pairs, std::map<PairKey, ContactPair>&& now) {
  diff_and_deliver(pairs, std::move(now));
}
void deliver_changes(std::map<PairKey, TriggerPair>& pairs, std::map<PairKey, TriggerPair>&& now) {
  diff_and_deliver(pairs, std::move(now));
}
void leave_pairs(std::map<PairKey, ContactPair>& pairs, const std::set<std::uint64_t>& doomed) { leave(pairs, doomed); }
void leave_pairs(std::map<PairKey, TriggerPair>& pairs, const std::set<std::uint64_t>& doomed) { leave(pairs, doomed); }

}  // namespace engine
