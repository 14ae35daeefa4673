// What the fail screen says: the figures of a stop overrun worked out from the speeds measured, the
// sentence of each cause with its figures, and the wrapping of a sentence to a width.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/font.hpp"
#include "game/levelflow/fail_reason.hpp"

namespace {

TEST(FailReason, AStopHeldFromItsStartWasTakenTooFastAStopNotHeldWasOverrun) {
  // Held from 20 m/s and still at 12 at the end: the stop took 16 m/s away over its length.
  const FailReason fast = stop_overrun(2, true, 20, 12);
  EXPECT_EQ(fast.cause, FailCause::Toofast);
  EXPECT_EQ(fast.stop, 2);
  EXPECT_FLOAT_EQ(fast.speed, 20);
  EXPECT_FLOAT_EQ(fast.most, 16);
  EXPECT_EQ(fail_reason_text(fast), "TOO FAST INTO THE STATION: 72 km/h, the most it takes is 58 km/h. Brake earlier.");

  const FailReason through = stop_overrun(1, false, 20, 15);
  EXPECT_EQ(through.cause, FailCause::Overrun);

  // Given the stop's own limit, the fail screen names it whatever the slide measured: a train that
  // came to rest against the border (end speed 0) must not read as a stop that takes 60 km/h.
  const FailReason at_border = stop_overrun(1, true, 16.6f, 0, 6.7f);
  EXPECT_FLOAT_EQ(at_border.most, 6.7f);
  EXPECT_EQ(fail_reason_text(at_border),
            "TOO FAST INTO THE STATION: 60 km/h, the most it takes is 24 km/h. Brake earlier.");
  EXPECT_FLOAT_EQ(through.speed, 15);
  EXPECT_EQ(fail_reason_text(through),
            "OVERRAN THE STOP: the train ran past the end of stop 1 at 54 km/h. Stop with its front before the yellow "
            "board.");
}

TEST(FailReason, TwoSpeedsThatRoundAlikeAreShownToATenth) {
  // 7.0 and 6.95 m/s are both 25 km/h: a player told "25, the most is 25" learns nothing.
  FailReason r;
  r.cause = FailCause::Toofast;
  r.speed = 7.0f;
  r.most = 6.95f;
  EXPECT_EQ(fail_reason_text(r),
            "TOO FAST INTO THE STATION: 25.2 km/h, the most it takes is 25.0 km/h. Brake earlier.");
}

TEST(FailReason, EachCauseSaysItsFigures) {
  struct Case {
    FailReason r;
    const char* says;
  };
  auto reason = [](FailCause cause, float speed, std::string side = "") {
    FailReason r;
    r.cause = cause;
    r.speed = speed;
    r.side = std::move(side);
    return r;
  };
  FailReason late;
  late.cause = FailCause::Timeup;
  late.seconds = 150;
  late.stops_made = 1;
  late.stops_needed = 3;
  FailReason unheld;
  unheld.cause = FailCause::Stopnotcounted;
  unheld.stop = 3;
  const Case cases[] = {
      {FailReason{}, ""},
      {reason(FailCause::Obstacle, 10), "HIT AN OBSTACLE at 36 km/h."},
      {reason(FailCause::Train, 5), "HIT ANOTHER TRAIN at 18 km/h."},
      {reason(FailCause::Bufferstop, 2.5f), "HIT THE BUFFER STOP at 9 km/h:"},
      {reason(FailCause::Failzone, 12.5f), "RAN PAST A NO-ENTRY BOARD at 45 km/h:"},
      {reason(FailCause::Blockedtrack, 10, "RIGHT"), "Press RIGHT once the train passes"},
      {reason(FailCause::Blockedtrack, 10), "Throw them once the train passes"},
      {late, "TIME IS UP: your 150 s ran out with 1 of 3 stops made."},
      {unheld, "not standing in stop 3"},
  };
  for (const Case& c : cases) {
    const std::string text = fail_reason_text(c.r);
    SCOPED_TRACE(text);
    if (*c.says == '\0')
      EXPECT_EQ(text, "");
    else
      EXPECT_NE(text.find(c.says), std::string::npos);
  }
}

TEST(FailReason, WrappingKeepsEveryWordAndEachLineInsideTheWidth) {
  ASSERT_GT(engine::measure_text("", 20, "word").x, 0) << "no font to measure with";
  const std::string text =
      "TOOK THE BLOCKED TRACK at 63 km/h: the points were left set straight on, into a closed spur.";
  const float width = engine::measure_text("", 20, "TOOK THE BLOCKED TRACK").x;
  const std::string wrapped = wrap_text(text, "", 20, width);
  std::vector<std::string> lines;
  std::string joined;
  std::size_t at = 0;
  while (at <= wrapped.size()) {
    std::size_t end = wrapped.find('\n', at);
    if (end == std::string::npos) end = wrapped.size();
    lines.push_back(wrapped.substr(at, end - at));
    joined += (joined.empty() ? "" : " ") + lines.back();
    at = end + 1;
  }
  EXPECT_EQ(joined, text);
  EXPECT_EQ(lines.front(), "TOOK THE BLOCKED TRACK");
  for (const std::string& line : lines) EXPECT_LE(engine::measure_text("", 20, line).x, width) << line;
  // A word wider than the width stands alone rather than being lost or split.
  EXPECT_EQ(wrap_text("a verylongword b", "", 20, engine::measure_text("", 20, "a").x), "a\nverylongword\nb");
  EXPECT_EQ(wrap_text("", "", 20, 100), "");
}

}  // namespace
