#include "engine/core/time.hpp"

#include <algorithm>

namespace engine {

void Clock::begin_frame(float real_dt) {
  unscaled_frame_time_ = std::clamp(real_dt, 0.0f, kMaxFrameTime);
  frame_time_ = unscaled_frame_time_ * time_scale_;
  game_time_ += frame_time_;
  scene_time_ += frame_time_;
  real_time_ += real_dt;
  physics_accumulator_ += frame_time_;
  ++frame_count_;
}

bool Clock::take_physics_step() {
  // A small tolerance keeps 0.02 + 0.02 + ... from missing a step to rounding.
  if (physics_accumulator_ + 1e-9 < kFixedStep) return false;
  physics_accumulator_ -= kFixedStep;
  return true;
}

int Clock::physics_steps_left() const {
  return static_cast<int>((physics_accumulator_ + 1e-9) / kFixedStep);
}

float Clock::physics_fraction() const {
  return static_cast<float>(std::clamp(physics_accumulator_ / kFixedStep, 0.0, 1.0));
}

}  // namespace engine
