#include "game/levelflow/game_speed.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"

void Gamespeed::begin() {
  hints_.clear();
  gone_.clear();
  paused_ = slow_motion_ = over_ = false;
  apply();
}

void Gamespeed::hint_shown(const std::string& hint) {
  if (hint_is_up(hint) || std::find(gone_.begin(), gone_.end(), hint) != gone_.end()) return;
  hints_.push_back({hint});
}

bool Gamespeed::slow_for_hint(const std::string& hint, float scale) {
  if (std::find(gone_.begin(), gone_.end(), hint) != gone_.end()) return false;
  // The newest request is the one the player has in front of them: it goes last.
  std::erase_if(hints_, [&](const HintHold& h) { return h.hint == hint; });
  hints_.push_back({hint, true, scale});
  apply();
  return true;
}

void Gamespeed::hint_gone(const std::string& hint) {
  std::erase_if(hints_, [&](const HintHold& h) { return h.hint == hint; });
  // The player has answered a hint: the game goes on at once, though older hints stay up.
  for (HintHold& h : hints_) h.slowed = false;
  if (std::find(gone_.begin(), gone_.end(), hint) == gone_.end()) gone_.push_back(hint);
  apply();
}

bool Gamespeed::hint_is_up(const std::string& hint) const {
  return std::any_of(hints_.begin(), hints_.end(), [&](const HintHold& h) { return h.hint == hint; });
}

bool Gamespeed::hint_slows(const std::string& hint) const {
  return std::any_of(hints_.begin(), hints_.end(), [&](const HintHold& h) { return h.hint == hint && h.slowed; });
}

void Gamespeed::pause(bool paused) {
  paused_ = paused;
  apply();
}

void Gamespeed::crash_slow_motion(bool on) {
  slow_motion_ = on;
  apply();
}

void Gamespeed::level_over() {
  over_ = true;
  apply();
}

bool Gamespeed::holds(Hold h) const {
  switch (h) {
    case Hold::Paused: return paused_;
    case Hold::CrashSlowMotion: return slow_motion_;
    case Hold::Hint: return std::any_of(hints_.begin(), hints_.end(), [](const HintHold& x) { return x.slowed; });
    case Hold::LevelOver: return over_;
  }
  return false;
}

float Gamespeed::scale() const {
  if (over_) return 1;
  if (paused_) return 0;
  if (slow_motion_) return kCrashSlowMotion;
  for (auto h = hints_.rbegin(); h != hints_.rend(); ++h)
    if (h->slowed) return h->scale;
  return 1;
}

// Without a runtime (a test of the rule alone) there is no clock to set.
void Gamespeed::apply() const {
  if (engine::Runtime::exists()) engine::set_time_scale(scale());
}
