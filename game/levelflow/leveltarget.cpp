#include "game/levelflow/leveltarget.hpp"

// The referee itself (timer, outcome, completion and fail sequences) comes in a later issue;
// until then these are the seam the driving code calls through. They only count the reports of a
// lost run, so that the driving code's calls can be seen.
void Leveltarget::describe(engine::ClassBuilder<Leveltarget>& c) {
  c.field("checkcrashcalls", &Leveltarget::checkcrashcalls);
}

void Leveltarget::Checklevelcomplete() {}

void Leveltarget::Checkcrash() { ++checkcrashcalls; }
