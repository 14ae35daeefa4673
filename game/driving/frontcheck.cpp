/*
 * Notes which front volume the train's head is in and judges the stop after a delay. Checkfinish
 * either marks Move::iscrashed or hands over to the referee's Checklevelcomplete, while a border
 * volume marks the crash at once.
 */
#include "game/driving/frontcheck.hpp"

#include "game/driving/move.hpp"
#include "game/levelflow/leveltarget.hpp"

namespace {
constexpr float kCheckDelay = 3.25f;

bool is_front_volume(const std::string& n) { return n == "Frontcheck1" || n == "Frontcheck2" || n == "Frontcheck3"; }
bool is_border_volume(const std::string& n) {
  return n == "Frontborder1" || n == "Frontborder2" || n == "Frontborder3";
}
}  // namespace

void frontcheck::describe(engine::ClassBuilder<frontcheck>& c) { c.method("Checkfinish", &frontcheck::Checkfinish); }

void frontcheck::trigger_enter(engine::SceneObject& other) {
  if (is_front_volume(other.name)) {
    Frontname = other.name;
    // Leaving the volume does not cancel this call.
    call_later("Checkfinish", kCheckDelay);
  }
  if (is_border_volume(other.name)) {
    Move::iscrashed = true;
    if (Leveltarget::mee) Leveltarget::mee->Checkcrash();
  }
}

void frontcheck::trigger_exit(engine::SceneObject& other) {
  if (is_front_volume(other.name)) Frontname = std::string();
}

void frontcheck::Checkfinish() {
  // Only a count of 0 fails here; from 1 on, the referee decides.
  if (Move::finishcount == 0) {
    Move::iscrashed = true;
    return;
  }
  if (Leveltarget::mee) Leveltarget::mee->Checklevelcomplete();
}
