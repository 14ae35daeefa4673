#include "game/levelflow/leveltarget.hpp"

// The referee itself (timer, outcome, completion and fail sequences) comes in a later issue;
// until then these are the seam the driving code calls through, and they do nothing.
void Leveltarget::Checklevelcomplete() {}

void Leveltarget::Checkcrash() {}
