#include "game/levelflow/leveltarget.hpp"

#include "game/driving/goodstransfer.hpp"

// The referee itself (timer, outcome, completion and fail sequences) comes in a later issue;
// until then these are the seam the driving code calls through: a counted stop only goes on to the
// cargo handling, and the reports of a lost run are only counted, so that the driving code's calls
// can be seen.
void Leveltarget::describe(engine::ClassBuilder<Leveltarget>& c) {
  c.field("count", &Leveltarget::count)
      .field("Timeseconds", &Leveltarget::Timeseconds)
      .field("Levelscore", &Leveltarget::Levelscore)
      .field("Timercolor", &Leveltarget::Timercolor)
      .field("Finishedtime", &Leveltarget::Finishedtime)
      .field("checkcrashcalls", &Leveltarget::checkcrashcalls);
}

void Leveltarget::Checklevelcomplete() {
  // Cargo is handled after every counted stop, whether or not it completes the level.
  if (Goodstransfer::mee && Goodstransfer::mee->object()) Goodstransfer::mee->Moveposition();
}

void Leveltarget::Checkcrash() { ++checkcrashcalls; }
