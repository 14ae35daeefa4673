// The rail integrator: binds rail vehicles to track pieces, finds the route from piece to piece
// by their current world positions, and advances coupled sets of vehicles each fixed step (drive
// torque and forces along the track, gravity on slopes, the tyres' spin limit with skidding,
// linear drag, the buffer stop at the end of the line). Called by the Physics module only, before
// Bullet steps, so the kinematic bodies are where the rails put them when contacts are found.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/values.hpp"

namespace engine {

class RailVehicle;
class RigidBody;
class SceneObject;
class TrackPiece;

struct RailGroup {
  std::vector<RailVehicle*> vehicles;  // parents before children
  // Each vehicle's body (null for none), found when the group is made: the group is made again
  // whenever anything on the rails or a body on them comes or goes.
  std::vector<RigidBody*> bodies;
  // Where each vehicle stood before a step's trial advance (kept to save allocations).
  struct Place {
    std::weak_ptr<TrackPiece> piece;
    float s;
    int dir;
  };
  std::vector<Place> trial;
};

// Where a vehicle leaving `from` at its end (or, with at_end false, at its start) goes on: the
// piece whose start (or end) lies at that point now and that runs on in the same sense.
struct Continuation {
  TrackPiece* piece = nullptr;
  bool from_start = true;  // entered at its start (arc length 0) rather than its end
};
std::optional<Continuation> next_piece(const TrackPiece& from, bool at_end, const std::vector<TrackPiece*>& pieces);

// Puts a vehicle on the nearest piece (within 3 m); false when none is near.
bool bind_vehicle(RailVehicle& v, const std::vector<TrackPiece*>& pieces);

// Moves a vehicle `distance` metres along its own forward (negative: backwards), following the
// route; returns the distance covered (less at the end of the line).
float advance(RailVehicle& v, float distance, const std::vector<TrackPiece*>& pieces);

// Sets the object's pose from its place on the rails (and a tyre's spin).
void place_vehicle(RailVehicle& v);

// One fixed step of one coupled set.
void step_rail_group(RailGroup& group, float dt, const Vec3& gravity, const std::vector<TrackPiece*>& pieces);

}  // namespace engine
