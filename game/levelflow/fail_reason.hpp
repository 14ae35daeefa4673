// Why a level run was lost, as the fail screen tells the player: the cause, the figures measured
// where the loss was decided, and the sentence made of them. Plain data and plain functions; it
// reads and writes nothing of the game's state. The referee (leveltarget.hpp) keeps the first
// reason of a run; the fail screen (levelfail.hpp) only shows it.
#pragma once
#include <string>

enum class FailCause {
  None,
  Toofast,         // came into a stop faster than the stop could hold it, and slid past its end
  Overrun,         // ran past a stop's end without the stop holding the train
  Stopnotcounted,  // the stop's check found the train not standing in it
  Obstacle,
  Train,
  Bufferstop,
  Blockedtrack,  // ran onto a junction's closed spur: the points were not thrown
  Failzone,
  Timeup,
};

struct FailReason {
  FailCause cause = FailCause::None;
  float speed = 0;   // m/s: at the impact, coming into the stop (too fast) or at its end (overrun)
  float most = 0;    // m/s: the most the stop could have held (too fast)
  int stop = 0;      // the stop concerned, 1 to 3
  std::string side;  // the points button that would have taken the free line: "LEFT", "RIGHT" or ""
  int seconds = 0;   // the level's time limit (time up)
  int stops_made = 0, stops_needed = 0;
};

// A front that reached the end of stop `stop`. `held`: the stop had the train held (its tyre locked,
// sliding) since `entry_speed`. `most`: the fastest the stop takes, the figure the readout's advice
// gives (stop_advice's arrive_limit), so the fail screen and the readout name one speed; at 0 or
// below it is worked out from the slide, from `entry_speed` to `end_speed` over the stop's length.
FailReason stop_overrun(int stop, bool held, float entry_speed, float end_speed, float most = 0);

// The sentence the player reads: the cause in capitals, its figures, and what to do next time;
// "" for no cause.
std::string fail_reason_text(const FailReason& r);

// `text` broken at spaces into lines ("\n") no wider than `width` pixels in `font` at `size_px`; a
// word wider than that stands alone on its line.
std::string wrap_text(const std::string& text, const std::string& font, int size_px, float width);
