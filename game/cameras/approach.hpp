// How the cameras close a gap: a value covers the fraction `rate` × frame time of what is left
// each frame at 60 frames a second, and the same amount per second at any other rate, so that a
// camera feels the same on every machine. A rate that covers the whole gap in a sixtieth of a
// second or less jumps at once.
#pragma once
#include <cmath>

inline float approach_fraction(float rate, float frame_time) {
  constexpr float kReference = 1.0f / 60.0f;
  const float per_reference = rate * kReference;
  if (per_reference >= 1) return 1;
  if (per_reference <= 0 || frame_time <= 0) return 0;
  return 1 - std::pow(1 - per_reference, frame_time / kReference);
}

inline float towards(float from, float to, float rate, float frame_time) {
  return from + (to - from) * approach_fraction(rate, frame_time);
}
