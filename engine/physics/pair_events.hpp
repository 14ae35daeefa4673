// Pairs of objects that touch (contacts) or overlap (a trigger and what is in it), as the physics
// finds them each step, and the calls behaviours get when a pair appears, stays or goes. Knows
// nothing of Bullet: pairs are object ids, found elsewhere; calls go to the live behaviours of
// both objects (and of the bodies that triggers ride on).
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/values.hpp"

namespace engine {

struct TriggerPair {
  std::uint64_t a = 0, a_body = 0, b = 0, b_body = 0;
};

struct ContactPair {
  std::uint64_t a = 0, b = 0;        // the objects of the two bodies (or scenery)
  Vec3 relative_velocity{0.0f};      // a's velocity less b's
  std::vector<ContactPoint> points;  // normals point from b towards a
};

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

// Enter for the pairs new in `now`, stay for those kept, exit for those gone; `pairs` becomes `now`.
void deliver_changes(std::map<PairKey, ContactPair>& pairs, std::map<PairKey, ContactPair>&& now);
void deliver_changes(std::map<PairKey, TriggerPair>& pairs, std::map<PairKey, TriggerPair>&& now);

// The pairs of objects about to be freed end now: the other side hears the exit while the leaving
// object can still be named; the leaving objects hear nothing.
void leave_pairs(std::map<PairKey, ContactPair>& pairs, const std::set<std::uint64_t>& doomed);
void leave_pairs(std::map<PairKey, TriggerPair>& pairs, const std::set<std::uint64_t>& doomed);

}  // namespace engine
