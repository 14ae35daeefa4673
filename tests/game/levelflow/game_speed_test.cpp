// The one owner of the time scale: its rule over pauses, hints, the crash slow motion and the
// end of the run, and hints that go taking their slow-downs with them.
#include "game/levelflow/game_speed.hpp"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Each case sends its requests to a new object and checks only the scale that results, so the
// table fixes which request wins when several stand at once.
TEST(GamespeedTest, TheRuleDecidesWhateverOrderTheRequestsCameIn) {
  struct Case {
    const char* what;
    std::function<void(Gamespeed&)> asks;
    float scale;
  } cases[] = {
      {"nothing asked", [](Gamespeed&) {}, 1},
      {"the lever hint", [](Gamespeed& g) { g.slow_for_hint("Speedlever", 0.1f); }, 0.1f},
      {"a hint only shown, its stop not yet due", [](Gamespeed& g) { g.hint_shown("Brake"); }, 1},
      {"the pause menu over a creeping hint",
       [](Gamespeed& g) {
         g.slow_for_hint("Turntrack", 0.05f);
         g.pause(true);
       },
       0},
      {"the pause menu closed again",
       [](Gamespeed& g) {
         g.slow_for_hint("Turntrack", 0.05f);
         g.pause(true);
         // Closing the menu lifts only the pause. The hint's slow-down was kept underneath, so the
         // scale returns to 0.05 and not to 1.
         g.pause(false);
       },
       0.05f},
      {"the crash slow motion over a stopping hint",
       [](Gamespeed& g) {
         // The crash outranks the hint even though the hint asks for a full stop, so the slowest
         // request does not simply win.
         g.slow_for_hint("Brake", 0);
         g.crash_slow_motion(true);
       },
       Gamespeed::kCrashSlowMotion},
      {"the end of the run over everything",
       [](Gamespeed& g) {
         g.slow_for_hint("Brake", 0);
         g.crash_slow_motion(true);
         g.pause(true);
         // The end of the run outranks even the pause's 0 and puts the scale back to 1.
         g.level_over();
       },
       1},
      {"two hints up: the newer one's pace",
       [](Gamespeed& g) {
         g.slow_for_hint("Brake", 0);
         // The later call wins although the earlier one asked for 0.
         g.slow_for_hint("Turntrack", 0.05f);
       },
       0.05f},
      {"a hint answered lets every hint's hold go",
       [](Gamespeed& g) {
         g.slow_for_hint("Brake", 0);
         g.slow_for_hint("Turntrack", 0.05f);
         // Brake's stop goes too. Were it kept, the scale would fall back to 0 here.
         g.hint_gone("Turntrack");
       },
       1},
      {"a stop asked for a hint already answered is refused",
       [](Gamespeed& g) {
         g.hint_shown("Brake");
         // The name is remembered as answered, so the late request below leaves the scale at 1.
         g.hint_gone("Brake");
         g.slow_for_hint("Brake", 0);
       },
       1},
      {"the slow motion over",
       [](Gamespeed& g) {
         g.crash_slow_motion(true);
         g.crash_slow_motion(false);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New for each case, because holds and answered names would otherwise carry over.
    Gamespeed g;
    c.asks(g);
    EXPECT_FLOAT_EQ(g.scale(), c.scale);
  }
}

TEST(GamespeedTest, WhatHoldsIsAskedByReasonNotByTheNumber) {
  Gamespeed g;
  g.slow_for_hint("Traintrack", 0);
  EXPECT_TRUE(g.holds(Hold::Hint));
  EXPECT_TRUE(g.hint_slows("Traintrack"));
  EXPECT_FALSE(g.holds(Hold::Paused));
  g.hint_gone("Traintrack");
  EXPECT_FALSE(g.holds(Hold::Hint));
  EXPECT_FALSE(g.hint_is_up("Traintrack"));
  // The crash slow motion is slower than 1 but is no hint: the pause menu may still open.
  g.crash_slow_motion(true);
  EXPECT_FALSE(g.holds(Hold::Hint));
  EXPECT_TRUE(g.holds(Hold::CrashSlowMotion));
}

TEST(GamespeedTest, ANewRunForgetsTheLastOnesHoldsAndAnsweredHints) {
  Gamespeed g;
  g.slow_for_hint("Brake", 0);
  // Marks a hint as answered although it was never shown in this run.
  g.hint_gone("Speedlever");
  g.pause(true);
  g.level_over();
  g.begin();
  EXPECT_FLOAT_EQ(g.scale(), 1);
  EXPECT_FALSE(g.holds(Hold::LevelOver));
  EXPECT_TRUE(g.slow_for_hint("Speedlever", 0.1f)) << "answered in the last run, not in this one";
  // Also shows that the other holds went: a pause left over would give 0 here, and a finished run
  // 1.
  EXPECT_FLOAT_EQ(g.scale(), 0.1f);
}

}  // namespace
