// The train's side of the junctions, on a small trigger sensor at the head of the player's train:
// a junction volume it enters ("Lefttrigger" or "Righttrigger", with its `Attachtrack`) opens
// that side's offer and makes that junction the one a throw acts on; a throw asked of the driver's
// controls (by the screen buttons "Left" or "Right", the points lever, keys or the controller,
// driver_controls.hpp) throws it, hiding the junction's obstacle and moving its track piece to
// the thrown place with a move-to tween.
// The points are locked under a train: a throw asked for while a car of this train stands on the
// movable piece waits until the piece is clear, so no car is carried off with it.
// Owns its offers and the throws under way; touches only the junction objects it was handed, and
// reads the screen buttons, found by name once. Published as `Triggercheck.Mee` on its first frame.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"

class Triggercheck : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Triggercheck> Mee;

  // The newest announced junction: its movable piece, its obstacle and the piece's thrown place.
  engine::ObjectRef tracktoattach;
  engine::ObjectRef trackcrash;
  engine::Vec3 trackpos{0.0f};
  // A throw to that side is on offer; each is cleared only by a throw to its own side.
  bool isleft = false;
  bool isright = false;

  static void describe(engine::ClassBuilder<Triggercheck>& c);
  void first_frame() override;
  void frame() override;
  void trigger_enter(engine::SceneObject& other) override;

  void Lefttrigger();
  void Righttrigger();

  // Throws asked for and not yet finished (waiting for the piece to clear, or moving).
  std::size_t throws_under_way() const { return throws_.size(); }

 private:
  struct Throw {
    engine::ObjectRef track, obstacle;
    engine::Vec3 to{0.0f};
    bool started = false;
  };
  void throw_points(bool& offer);
  void advance(Throw& t);
  bool occupied(const engine::SceneObject& piece) const;
  void announce(engine::SceneObject& volume);
  bool pressed(const engine::KeptRef& button) const;
  std::vector<Throw> throws_;
  // The screen's points buttons, kept once found.
  engine::KeptRef left_ = engine::KeptRef::named("Left"), right_ = engine::KeptRef::named("Right");
};
