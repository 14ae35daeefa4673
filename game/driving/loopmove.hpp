// A path mover: carries its object (another train, a lorry, a boat) in straight lines from
// waypoint to waypoint at `speed` units per second of game time, without turning it. After the
// last waypoint it heads for the first again; with `loop` false it takes that one step and then
// switches itself off for good. A crash (`crashcheck.iscrashed`) holds every mover where it is.
// Moves only its own object.
#pragma once
#include <vector>

#include "engine/core/engine.hpp"

class Loopmove : public engine::Behaviour {
 public:
  // Authored: the path in order, the distance at which a waypoint counts as reached, whether the
  // path starts over, and the speed.
  std::vector<engine::ObjectRef> waypoints;
  float waypointRadius = 1;
  bool loop = true;
  float speed = 5;
  // Index of the waypoint being approached.
  int targetwaypoint = 0;

  static void describe(engine::ClassBuilder<Loopmove>& c);
  void first_frame() override;
  void frame() override;
};
