// The first-run defaults of the progress store: the seven keys a menu needs before it reads cash,
// levels or trains. Owns only the writing of those defaults; it never changes a key that exists,
// whatever it holds, and reads or writes no other key.
#pragma once
#include "engine/store/progress_store.hpp"

// Writes each missing key's default, in this order: "LevelsUnlocked" 1, "Train1" "true",
// "Train2" to "Train5" "false", "coinscollected" 0. The menu runs it on every start.
void Initiateplayerpref(engine::ProgressStore& store);
