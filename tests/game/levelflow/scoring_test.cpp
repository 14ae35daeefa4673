// The result screen's arithmetic: multiplier and threshold, the payout of a fractional total, the
// shown text and the unlock, in one table each.
#include <climits>

#include <gtest/gtest.h>

#include "game/levelflow/scoring.hpp"

namespace {

TEST(Scoring, TotalsPayoutsAndTexts) {
  struct Case {
    int levelscore;
    float finishedtime;
    int timeseconds;
    float total;
    int paid;
    const char* text;
  };
  for (const Case& c : {
           Case{100, 60.5f, 120, 250, 250, "250"},  // more than half left: × 2.5
           Case{100, 60.0f, 120, 200, 200, "200"},  // exactly half is not more
           Case{100, 45.2f, 91, 250, 250, "250"},   // half of 91 is 45 in whole seconds
           Case{100, 45.0f, 91, 200, 200, "200"},
           Case{100, 45.6f, 90, 250, 250, "250"},      // half of 90 is 45 too
           Case{105, 100, 120, 262.5f, 263, "262.5"},  // an odd base × 2.5 rounds half up
           Case{1, 10, 10, 2.5f, 3, "2.5"},
           Case{3, 1, 10, 6, 6, "6"},
           Case{0, 60.5f, 120, 0, 0, "0"},
           Case{100, 0, 0, 200, 200, "200"},  // no limit: nothing was left over half of it
           Case{100, 0.1f, 0, 250, 250, "250"},
       }) {
    SCOPED_TRACE(testing::Message() << c.levelscore << " " << c.finishedtime << " " << c.timeseconds);
    const float total = total_score(c.levelscore, c.finishedtime, c.timeseconds);
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(payout(total), c.paid);
    EXPECT_EQ(score_text(total), c.text);
  }
}

TEST(Scoring, PayoutRoundsHalvesUpAndStaysInRange) {
  struct Case {
    float total;
    int paid;
  };
  for (const Case& c : {Case{252.5f, 253}, Case{252.4f, 252}, Case{0.5f, 1}, Case{0.49f, 0}, Case{-2.5f, -2},
                        Case{5e9f, INT_MAX}, Case{-5e9f, INT_MIN}, Case{__builtin_nanf(""), 0}}) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(payout(c.total), c.paid);
  }
  EXPECT_EQ(add_cash(1200, 253), 1453);
  EXPECT_EQ(add_cash(INT_MAX - 10, 250), INT_MAX) << "a full balance stays full instead of wrapping negative";
}

TEST(Scoring, OnlyTheHighestUnlockedLevelUnlocksAnother) {
  struct Case {
    int unlocked, level, after;
  };
  for (const Case& c : {Case{4, 4, 5}, Case{4, 3, 4}, Case{3, 3, 4}, Case{4, 2, 4}, Case{10, 10, 11}, Case{11, 10, 11},
                        Case{INT_MAX, INT_MAX, INT_MAX}}) {
    SCOPED_TRACE(testing::Message() << c.unlocked << " " << c.level);
    EXPECT_EQ(unlocked_after(c.unlocked, c.level), c.after);
  }
}

}  // namespace
