// Crash handling of the player's train, on the train's body: what a contact means. Solid contacts
// with obstacles ("Obstacle"), blocking objects ("Crash") and other trains' carriages
// ("Traincrash") lose the run once and show an explosion each time; a carriage hit is thrown off
// the line as a free body on layer 8. Trigger volumes start the tutorial hints ("Helptrigger",
// "Traintrigger", "Braketrigger", each once per load) or, tagged "Obstacle", fail the run
// without a crash. Each loss goes to the referee with its reason and the speed it was met at;
// an obstacle that is the last announced junction's (Triggercheck.Mee) means the blocked track.
// A hint's slow-down is asked of the game's speed (game_speed.hpp) for that
// hint. Owns `crashcheck.iscrashed`; reaches the referee, the train sounds and the
// junction finger only through their published instances, and the HUD's hints only by name; it
// never touches the train's own bodies.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/levelflow/fail_reason.hpp"

class crashcheck : public engine::Behaviour {
 public:
  // The run is lost: crash, failed stop confirmation or time-out.
  static inline bool iscrashed = false;

  static void describe(engine::ClassBuilder<crashcheck>& c);
  void first_frame() override { iscrashed = false; }
  void contact_enter(const engine::Contact& c) override;
  void trigger_enter(engine::SceneObject& other) override;

  // Delayed calls of the tutorials: game time stops for the oldest hint waiting to stop it, or
  // slows to a creep for the junction hint; each asks the game's speed, for its hint.
  void Pauseit();
  void Pauseit1();

 private:
  void crash(const FailReason& why);
  // Why a solid hit on `hit` at `speed` (m/s) lost the run.
  static FailReason reason_for(const engine::SceneObject& hit, float speed);
  void explode_at(const engine::Vec3& where);
  void throw_away(engine::SceneObject& carriage);
  // The HUD hint of that name; null, and one warning naming the tutorial, when the scene lacks it.
  engine::SceneObject* hint(const char* name, const char* tutorial);
  // True the first time a tutorial volume is met in this load: it is hidden then.
  static bool take_volume(engine::SceneObject& volume);
  // Shows that the hint is up and stops the game for it a second later.
  void stop_for(const char* hint);
  std::vector<std::string> stopping_hints_;
};
