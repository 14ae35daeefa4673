/*
 * Turns a base score into a total, and a total into cash and display text. The total stays a float
 * until payout rounds it to an int. Payout and add_cash stop at the limits of int, where a plain
 * conversion or sum would be undefined.
 */
#include "game/levelflow/scoring.hpp"

#include <charconv>
#include <cmath>
#include <limits>

float total_score(int levelscore, float finishedtime, int timeseconds) {
  // With a limit of 91, 45.5 left already earns 2.5, while exactly 45 earns 2.
  const float half = static_cast<float>(timeseconds / 2);
  const float factor = finishedtime > half ? 2.5f : 2.0f;
  return static_cast<float>(levelscore) * factor;
}

int payout(float total) {
  if (!std::isfinite(total)) return 0;
  // Added in double because a large float has no room for the half: 8388609 + 0.5 in float would
  // give 8388610.
  const double rounded = std::floor(static_cast<double>(total) + 0.5);
  if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

int add_cash(int balance, int amount) {
  const long long sum = static_cast<long long>(balance) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

std::string score_text(float total) {
  // Whole totals up to a float's exact range read as plain digits, never in exponent form.
  if (std::fabs(total) < 16777216.0f && total == std::trunc(total))
    return std::to_string(static_cast<long long>(total));
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, total);
  return std::string(buf, res.ptr);
}

int unlocked_after(int levelsunlocked, int level) {
  // Replaying an earlier level changes nothing, and the limit test keeps the addition from
  // overflowing.
  if (level != levelsunlocked || levelsunlocked == std::numeric_limits<int>::max()) return levelsunlocked;
  return levelsunlocked + 1;
}
