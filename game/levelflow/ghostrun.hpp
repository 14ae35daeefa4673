// The ghost of the best run, an addition of ours that a player can switch off: every level run's
// train path is recorded (ghost_path.hpp) whatever the setting; when the setting is on and a best
// run of this level with this train is kept, a see-through copy of the train (its looks alone: no
// bodies, colliders, sensors or behaviours, so it can never collide, trigger or count a stop)
// drives that run's path, and at each counted stop a small label beside the stop badge says how
// much sooner or later than the best run the stop came. The setting is the store's "Ghost": "On",
// "Off", or nothing yet, which is on. Owns the ghost's objects and the label; it reads the player's
// train and never changes it.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/levelflow/ghost_path.hpp"
#include "game/levelflow/runs.hpp"

class Ghostrun : public engine::Behaviour {
 public:
  static constexpr const char* kKey = "Ghost";
  static constexpr float kLabelSeconds = 2.5f;
  // Whether the ghost is on as the store has it now.
  static bool on();
  // The label for a stop counted at `now` that the best run counted at `best` (scene seconds):
  // "-1.4 s" when this run is sooner, "+0.8 s" when later.
  static std::string difference_text(float now, float best);

  bool shown = false;  // a ghost was built in this run
  int labels = 0;      // stop labels shown in this run

  static void describe(engine::ClassBuilder<Ghostrun>& c);
  void first_frame() override;
  void frame() override;
  void gui() override;
  void Hidelabel();

 private:
  bool on_ = false;
  std::optional<GhostPath> best_path_;
  std::vector<RunStop> best_stops_;
  bool has_best_ = false;
  bool built_ = false;
  bool looked_up_ = false;
  std::size_t stops_seen_ = 0;
  engine::KeptRef body_ = engine::KeptRef::tagged("Playerbody");  // the train, made after this
  std::vector<engine::ObjectRef> vehicles_;
  std::vector<std::pair<std::size_t, engine::ObjectRef>> ghost_;  // a path vehicle and its copy
  engine::ObjectRef label_, label_text_;

  void look_up_best();
  bool find_train();
  void build_ghost();
  void show_label(std::size_t stop);
};

// The settings page's switch of the ghost: pressed, it goes between on and off. Shows the state
// with its own texture.
class Ghostswitch : public engine::Behaviour {
 public:
  engine::ResourceRef onTexture, offTexture;
  static void describe(engine::ClassBuilder<Ghostswitch>& c);
  void first_frame() override;
  void frame() override;

 private:
  void show();
};
