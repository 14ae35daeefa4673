/*
 * Turns the real length of each frame into scaled game time and pays that time out in fixed
 * physics steps. begin_frame fills the accumulator and resets the step count; repeated calls of
 * take_physics_step draw it down. What is left below a whole step carries over to the next frame
 * and gives the blend fraction.
 */
#include "engine/core/time.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

void Clock::begin_frame(float real_dt) {
  real_frame_time_ = real_dt;
  unscaled_frame_time_ = std::clamp(real_dt, 0.0f, kMaxFrameTime);
  frame_time_ = unscaled_frame_time_ * time_scale_;
  game_time_ += frame_time_;
  scene_time_ += frame_time_;
  // Uncapped, unlike the game clocks: a 2 s hitch adds 2 s here, but only 1/3 s times the scale to
  // game_time_.
  real_time_ += real_dt;
  physics_accumulator_ += frame_time_;
  steps_this_frame_ = 0;
  ++frame_count_;
}

void Clock::restore(const State& s) {
  set_time_scale(s.time_scale);
  game_time_ = s.game_time;
  scene_time_ = s.scene_time;
  real_time_ = s.real_time;
  physics_accumulator_ = s.physics_accumulator;
  frame_count_ = s.frame_count;
}

bool Clock::take_physics_step() {
  // A small tolerance keeps 0.02 + 0.02 + ... from missing a step to rounding.
  if (physics_accumulator_ + 1e-9 < kFixedStep) return false;
  // A frame that starts with 1.0 s accumulated runs 10 steps, then drops the 40 still held; only
  // the part below a whole step is kept.
  if (steps_this_frame_ >= kMaxPhysicsSteps) {
    const int dropped = static_cast<int>((physics_accumulator_ + 1e-9) / kFixedStep);
    physics_accumulator_ = std::max(0.0, physics_accumulator_ - dropped * static_cast<double>(kFixedStep));
    if (!told_of_dropped_steps_) {
      told_of_dropped_steps_ = true;
      warn("physics fell behind: a frame asked for " + std::to_string(kMaxPhysicsSteps + dropped) + " fixed steps, " +
           std::to_string(dropped) + " were dropped (at most " + std::to_string(kMaxPhysicsSteps) +
           " run in a frame; said once)");
    }
    return false;
  }
  physics_accumulator_ -= kFixedStep;
  ++steps_this_frame_;
  return true;
}

int Clock::physics_steps_left() const {
  const int held = static_cast<int>((physics_accumulator_ + 1e-9) / kFixedStep);
  return std::min(held, kMaxPhysicsSteps - steps_this_frame_);
}

float Clock::physics_fraction() const {
  return static_cast<float>(std::clamp(physics_accumulator_ / kFixedStep, 0.0, 1.0));
}

}  // namespace engine
