// The train's side of the junctions, on a small trigger sensor at the head of the player's train:
// a junction volume it enters ("Lefttrigger" or "Righttrigger", with its `Attachtrack`) opens
// that side's offer and makes that junction the one a throw acts on; a throw asked of the driver's
// controls (by the screen buttons "Left" or "Right", the points lever, keys or the controller,
// driver_controls.hpp) throws it, hiding the junction's obstacle and moving its track piece to
// the thrown place with a move-to tween.
// The points are locked under a train: a throw asked for while a car of this train stands on the
// movable piece waits until the piece is clear, so no car is carried off with it.
// It also keeps the junction ahead in view, so the driver can be told in time: which way its
// points must go (the branch its volume's tag names; straight on runs into the blocked spur), how
// they are set now, and, for a throw that cannot help any more (a car already at or past the
// points) or a button of the wrong side, a short message instead of a silent derailment. A throw
// of the junction ahead is on offer from the moment it is near, not only once its volume is met:
// a driver who acts on the advice as soon as it shows must not find the press wasted.
// Each junction gets a points indicator beside its signal, a board the driving camera reads on
// the approach: red "STRAIGHT" while the points lead into the spur, green with the branch's side
// once thrown.
// Owns its offers, the throws under way, the indicators it builds and its message; touches only
// the junction objects it was handed or found by their tags, and reads the screen buttons, found
// by name once. Published as `Triggercheck.Mee` on its first frame.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/driving/driver_controls.hpp"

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

  // A junction is near once its points lie this far ahead of the train's head, or closer.
  static constexpr float kNear = 140;
  // A throw asked for while a car is this close to the points, or past them, comes too late: the
  // piece would move under a bogie in the step that follows.
  static constexpr float kTooClose = 2;
  // How long a message stays up, in real seconds (a hint's slow motion must not stretch it).
  static constexpr float kMessageSeconds = 3;

  // For scripts and the HUD: the side the junction ahead leads on to, "left", "right" or "" when
  // none is near; and how its points are set now, "left" or "right" once thrown, "straight"
  // (into the blocked spur) before, "" when no junction is near.
  std::string ahead;
  std::string setting;
  // The message about the last throw asked for, "" once it has been up for kMessageSeconds.
  std::string message;

  Points ahead_side() const { return ahead_ < 0 ? Points::None : junctions_[ahead_].leads; }
  // Read from the piece itself, so that a throw made later in this frame shows at once.
  bool ahead_set() const { return ahead_ >= 0 && is_thrown(junctions_[ahead_]); }
  // A throw of that side would be taken now: on offer, or the side the junction ahead leads on to.
  bool offers(Points side) const;
  // Whether the level has any junction at all (the HUD shows the points controls only then).
  bool has_junctions() const { return !junctions_.empty(); }

 private:
  struct Throw {
    engine::ObjectRef track, obstacle;
    engine::Vec3 to{0.0f};
    bool started = false;
  };
  // A junction of the level, found by its volume's tag on the first frame.
  struct Junction {
    engine::ObjectRef volume;
    Points leads = Points::None;
    engine::ObjectRef board;  // the indicator's board, whose colour shows the setting
    engine::ObjectRef label;  // its text
    bool thrown = false;
  };
  void throw_points(bool& offer);
  void find_junctions();
  void build_indicator(Junction& j);
  void watch_junctions();
  void show_indicator(Junction& j);
  // How far the points of `j` lie ahead of the nearest car of this train along the approach
  // (below 0 once a car is past them), and of the head alone.
  float clearance(const Junction& j) const;
  float ahead_of_head(const Junction& j, float* aside = nullptr) const;
  bool is_thrown(const Junction& j) const;
  int junction_of(const engine::SceneObject* track) const;
  void say(std::string text);
  void ask(Points side, bool& offer);
  void offer_junction(const Junction& j);
  void advance(Throw& t);
  bool occupied(const engine::SceneObject& piece) const;
  void announce(engine::SceneObject& volume);
  bool pressed(const engine::KeptRef& button) const;
  std::vector<Throw> throws_;
  std::vector<Junction> junctions_;
  int ahead_ = -1;
  float message_left_ = 0;
  // The screen's points buttons, kept once found.
  engine::KeptRef left_ = engine::KeptRef::named("Left"), right_ = engine::KeptRef::named("Right");
};
