/*
 * Adds the frame to the tape time played, then compares its due time with the real clock.
 */
#include "engine/app/replay_pace.hpp"

namespace engine {

bool ReplayPace::draw(double dt, double real) {
  played += dt;
  const bool on_time = due() >= real;
  if (!on_time && real - last_drawn < kMostUndrawn) return false;
  last_drawn = real;
  return true;
}

}  // namespace engine
