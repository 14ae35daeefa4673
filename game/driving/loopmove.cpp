/*
 * Moves an object along its waypoints, one step a frame. Arrival is tested before the step, so the
 * frame that reaches a waypoint already heads for the next one. `targetwaypoint` carries the
 * progress between frames.
 */
#include "game/driving/loopmove.hpp"

#include "game/driving/crashcheck.hpp"

void Loopmove::describe(engine::ClassBuilder<Loopmove>& c) {
  c.field("waypoints", &Loopmove::waypoints)
      .field("waypointRadius", &Loopmove::waypointRadius)
      .field("loop", &Loopmove::loop)
      .field("speed", &Loopmove::speed)
      .field("targetwaypoint", &Loopmove::targetwaypoint);
}

void Loopmove::first_frame() {
  targetwaypoint = 0;
  if (waypoints.empty())
    engine::warn(engine::scene_name() + ": Loopmove on \"" + object()->name +
                 "\" has no waypoints; it stays where it is");
}

void Loopmove::frame() {
  if (crashcheck::iscrashed || waypoints.empty()) return;
  const int count = static_cast<int>(waypoints.size());
  // The index is an exposed field and the list can have any length, so a value outside it starts
  // the path over instead of reading past the end.
  if (targetwaypoint < 0 || targetwaypoint >= count) targetwaypoint = 0;
  engine::SceneObject* self = object();
  auto target = [&]() { return waypoints[static_cast<std::size_t>(targetwaypoint)].get(); };
  engine::SceneObject* to = target();
  if (!to) {
    engine::warn_once(engine::scene_name() + ": Loopmove on \"" + self->name + "\" lost waypoint " +
                      std::to_string(targetwaypoint) + "; it stays where it is");
    return;
  }
  if (glm::distance(self->position(), to->position()) <= waypointRadius) {
    if (++targetwaypoint >= count) {
      targetwaypoint = 0;
      // The function runs on after this, which gives the closing step towards the first waypoint.
      if (!loop) set_enabled(false);
    }
    to = target();
    if (!to) return;
  }
  const engine::Vec3 here = self->position();
  const engine::Vec3 gap = to->position() - here;
  const float distance = glm::length(gap);
  const float step = speed * engine::frame_time();
  // With speed 5 and a 0.02 s frame the step is 0.1, so a gap of 10 is closed by a hundredth. A
  // gap no longer than the step ends exactly on the waypoint, which prevents overshoot and, while
  // `speed` is not negative, a division by zero.
  self->set_position(distance <= step ? to->position() : here + gap * (step / distance));
}
