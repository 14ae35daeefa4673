// Which frames of a replay a window draws, so that `--replay-speed X` plays X seconds of the tape
// per real second. Every tape frame must be played, each with its own frame time, or the run
// would go otherwise than recorded; what speed asks for is that the drawing keeps out of the way.
// A frame is drawn when, once played, it is at or ahead of where the real clock says the tape
// should be (the caller then waits until it is due); a frame that finds the replay behind is
// played without drawing, unless nothing has been drawn for kMostUndrawn real seconds, so a
// machine that cannot keep up still shows the run moving. Plain arithmetic on the seconds it is
// given: it reads no clock and draws nothing itself.
#pragma once

namespace engine {

struct ReplayPace {
  static constexpr double kMostUndrawn = 1.0 / 20;

  double speed = 1;
  double played = 0;  // tape seconds played, the frame just asked about included
  double last_drawn = -1e9;

  // Before a tape frame of `dt` seconds, `real` seconds after the replay began: whether to draw it.
  bool draw(double dt, double real);
  // The real second, from the replay's start, at which the frames played so far are due.
  double due() const { return played / speed; }
};

}  // namespace engine
