// A replay played X times as fast plays X seconds of its tape per real second, counted frame by
// frame on a pretend clock: each drawn frame costs the machine its drawing (or the display's
// refresh), an undrawn one only the simulation. The window draws as often as it can and never
// lets the picture stand still for long, and every frame of the tape is played.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/app/replay_pace.hpp"

namespace {

struct Played {
  double tape_seconds = 0, real_seconds = 0;
  int frames = 0, drawn = 0;
  double longest_undrawn = 0;  // real seconds between two drawn frames
};

// Plays `seconds` of tape frames of `dt` at `speed`; a drawn frame costs `draw_cost` real seconds,
// an undrawn one `play_cost`; a drawn frame ahead of its time waits until it is due, as the
// window's loop does.
Played play(double speed, double dt, double seconds, double draw_cost, double play_cost) {
  engine::ReplayPace pace;
  pace.speed = speed;
  Played r;
  double real = 0, last_draw = 0;
  const int n = static_cast<int>(seconds / dt + 0.5);
  for (int i = 0; i < n; ++i) {
    const bool drawn = pace.draw(dt, real);
    real += drawn ? draw_cost : play_cost;
    if (drawn) {
      real = std::max(real, pace.due());
      r.longest_undrawn = std::max(r.longest_undrawn, real - last_draw);
      last_draw = real;
      ++r.drawn;
    }
    ++r.frames;
    r.tape_seconds += dt;
  }
  r.real_seconds = real;
  return r;
}

TEST(ReplayPaceTest, XTimesIsXSecondsOfTheTapePerRealSecondWhateverTheDrawingCosts) {
  struct Case {
    double speed, dt, draw_cost;
  };
  // Drawing at 11 ms (software GL), at a 60 Hz refresh, at 4 ms; tapes of 30, 60 and 144 frames a
  // second.
  const Case cases[] = {{1, 1.0 / 60, 0.011},  {4, 1.0 / 60, 0.011},    {4, 1.0 / 60, 1.0 / 60},
                        {4, 1.0 / 30, 0.011},  {4, 1.0 / 144, 0.004},   {2, 1.0 / 144, 1.0 / 60},
                        {16, 1.0 / 60, 0.011}, {0.25, 1.0 / 60, 0.011}, {8, 1.0 / 60, 1.0 / 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x" << c.speed << ", tape frames of " << c.dt << " s, drawing " << c.draw_cost
                                    << " s");
    const Played r = play(c.speed, c.dt, 60, c.draw_cost, 0.0005);
    EXPECT_NEAR(r.tape_seconds / r.real_seconds, c.speed, c.speed * 0.03);
    EXPECT_GT(r.drawn, 0);
    EXPECT_LE(r.longest_undrawn, std::max(c.draw_cost, c.dt / c.speed) + engine::ReplayPace::kMostUndrawn + 1e-9);
  }
}

TEST(ReplayPaceTest, AtItsOwnPaceOrSlowerEveryFrameIsDrawn) {
  for (double speed : {1.0, 0.5, 0.25}) {
    const Played r = play(speed, 1.0 / 60, 10, 0.005, 0.0005);
    EXPECT_EQ(r.drawn, r.frames) << speed;
  }
}

TEST(ReplayPaceTest, AMachineTooSlowToKeepUpStillDrawsEveryTwentiethOfASecond) {
  // Playing a frame costs more than its share of the real second at x16: the replay falls
  // behind, and the picture still moves.
  const Played r = play(16, 1.0 / 60, 30, 0.02, 0.004);
  EXPECT_LT(r.tape_seconds / r.real_seconds, 16);
  EXPECT_LE(r.longest_undrawn, 0.02 + engine::ReplayPace::kMostUndrawn + 0.004 + 1e-9);
  EXPECT_GT(r.drawn, static_cast<int>(r.real_seconds * 10));
}

}  // namespace
