// The game's clocks. Frame time is the real frame time, capped at 1/3 s, times the time scale
// (0 to 100); physics advances in fixed steps of 0.02 s of game time, at most 10 of them in one
// frame: a frame that asks for more (a long hitch, a large time scale) drops the rest of its
// whole steps, so physics falls behind the game clock rather than the frame never ending; the
// first time that happens it says so on stderr. During a physics step `frame_time()` is the fixed
// step, as the physics-step callbacks expect.
#pragma once
#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;
  static constexpr float kMaxTimeScale = 100.0f;
  static constexpr int kMaxPhysicsSteps = 10;

  float time_scale() const { return time_scale_; }
  // Below 0 (or not a number) is 0, above kMaxTimeScale is kMaxTimeScale.
  void set_time_scale(float s) { time_scale_ = s > 0 ? (s < kMaxTimeScale ? s : kMaxTimeScale) : 0; }

  // Scaled time of this frame (the fixed step inside physics steps).
  float frame_time() const { return in_physics_ ? kFixedStep : frame_time_; }
  float unscaled_frame_time() const { return unscaled_frame_time_; }
  // The real time this frame was started with, before the cap.
  float real_frame_time() const { return real_frame_time_; }
  // Scaled seconds since the program started (the game clock).
  double game_time() const { return game_time_; }
  // Scaled seconds since the running scene was loaded.
  double scene_time() const { return scene_time_; }
  // Real seconds since the program started.
  double real_time() const { return real_time_; }
  std::uint64_t frame_count() const { return frame_count_; }

  // Starts a frame that took `real_dt` seconds of real time.
  void begin_frame(float real_dt);
  // True (and consumes one step) while the accumulated game time holds another fixed step and
  // the frame has taken fewer than kMaxPhysicsSteps; at that limit the whole steps left are dropped.
  bool take_physics_step();
  // Fixed steps this frame still holds after the one just taken (those it will take).
  int physics_steps_left() const;
  // How far the game clock has run past the last fixed step, as a fraction of a step (0 to 1):
  // what is shown is blended by it between the last two simulated poses.
  float physics_fraction() const;
  void set_in_physics(bool on) { in_physics_ = on; }
  bool in_physics() const { return in_physics_; }
  void scene_loaded() { scene_time_ = 0; }

  // Everything the clock carries from frame to frame, so that a recorded run can start again from
  // the very moment it started (the part of a fixed step already run up included).
  struct State {
    float time_scale = 1;
    double game_time = 0, scene_time = 0, real_time = 0, physics_accumulator = 0;
    std::uint64_t frame_count = 0;
  };
  State state() const { return {time_scale_, game_time_, scene_time_, real_time_, physics_accumulator_, frame_count_}; }
  void restore(const State& s);

 private:
  float time_scale_ = 1;
  float frame_time_ = 0;
  float unscaled_frame_time_ = 0;
  float real_frame_time_ = 0;
  double game_time_ = 0;
  double scene_time_ = 0;
  double real_time_ = 0;
  double physics_accumulator_ = 0;
  int steps_this_frame_ = 0;
  bool told_of_dropped_steps_ = false;
  std::uint64_t frame_count_ = 0;
  bool in_physics_ = false;
};

}  // namespace engine
