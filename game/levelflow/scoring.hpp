// The result screen's arithmetic, as plain functions so that one table can test every rule: the
// total a finished run earns, the cash it pays, the text the total is shown as, and the level
// unlocked afterwards. Owns no state and touches neither the store nor any scene object.
#pragma once
#include <string>

// The level's base score times 2.5 when more than half the time limit was left (half in
// whole-number division, so 91 s gives 45), else times 2; a 32-bit float as the screen shows it.
float total_score(int levelscore, float finishedtime, int timeseconds);

// What a total pays into the cash balance: whole units, a half rounded up (an odd base score
// times 2.5 ends in .5 and pays the next unit, never nothing).
int payout(float total);

// The balance after a payout; it stops at the largest stored integer rather than wrapping round.
int add_cash(int balance, int amount);

// The total in its shortest decimal form: 250 for 250.0, 262.5 for 262.5.
std::string score_text(float total);

// "LevelsUnlocked" after completing `level`: one more when it was the highest unlocked level,
// else unchanged. No upper bound: the tenth level unlocks an eleventh.
int unlocked_after(int levelsunlocked, int level);
