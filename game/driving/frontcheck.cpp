/*
 * Follows the front of the train through a stop. Entering a front volume records the tyre's speed
 * and starts the delayed `Checkfinish`; entering a border volume fails the attempt and passes that
 * recorded speed on in the reason. The recorded speed stays until the next front volume is
 * entered.
 */
#include "game/driving/frontcheck.hpp"

#include "engine/physics/rigid_body.hpp"
#include "game/driving/move.hpp"
#include "game/levelflow/leveltarget.hpp"

namespace {
// Longer than the 3 s Move waits before it counts a stop, so a tyre locked as the front comes in
// has set `finishcount` before the check reads it.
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
    entry_speed_ = train_speed();
    call_later("Checkfinish", kCheckDelay);
  }
  if (is_border_volume(other.name)) {
    Move::iscrashed = true;
    // The last character is the stop's number: "Frontborder2" gives '2' - '0' = 2. This holds only
    // for single digits, which the name test above ensures.
    if (Leveltarget::mee) Leveltarget::mee->Checkcrash(overrun(other.name.back() - '0'));
  }
}

float frontcheck::train_speed() const {
  const engine::SceneObject* tyre = tyre_.get();
  const auto* body = tyre ? tyre->get<engine::RigidBody>() : nullptr;
  return body ? body->speed() : 0.0f;
}

FailReason frontcheck::overrun(int stop) const {
  // The stop holds the train (Move locks its tyre) from the moment both sensors are in it, which is
  // as the front comes in: held, the train slid all the way here from that speed.
  const engine::SceneObject* tyre = tyre_.get();
  const Move* move = tyre ? tyre->get<Move>() : nullptr;
  // Move fills `frontobj` when it locks the tyre and clears it on release, so a matching name
  // means this very stop has hold of the train.
  const bool held = move && move->frontobj == "Frontcheck" + std::to_string(stop);
  const std::optional<stop_advice::Seen> seen = stop_advice::look(advice_, stop);
  return stop_overrun(stop, held, entry_speed_, train_speed(), seen && seen->found ? seen->limit : 0.0f);
}

void frontcheck::trigger_exit(engine::SceneObject& other) {
  if (is_front_volume(other.name)) Frontname = std::string();
}

void frontcheck::Checkfinish() {
  // Move sets the count to 0 on its first frame, so 0 means no stop has been confirmed in this
  // run; after the first one the referee makes the check.
  if (Move::finishcount == 0) {
    Move::iscrashed = true;
    return;
  }
  if (Leveltarget::mee) Leveltarget::mee->Checklevelcomplete();
}
