// The driver's assist, an addition of ours that a player can switch off: a readout of the train's
// speed and of the distance to the next stop's marker, a short rising cue as the stop comes within
// braking distance while the train can still stop for it, and a badge ("Stop") with a chime as a
// stop is counted. The readout sits with the other controls, so it hides with them. The setting is
// the store's "Assist": "On", "Off", or nothing yet (or "Auto"), which is on in levels 1 to 3 and off from
// level 4 until the player turns it on. Owns the readout's texts, the badge and its own sound.
#pragma once
#include <string>

#include "engine/core/engine.hpp"

class Assist : public engine::Behaviour {
 public:
  static constexpr const char* kKey = "Assist";
  // Whether the assist is on in `level` as the store has it now.
  static bool on_in(int level);
  // The braking distance the cue allows for from `speed` (m/s) with the brake button: its drag
  // takes half a second to bite, then the train slows at about 6 m/s^2.
  static float braking_distance(float speed);

  int cues = 0;    // cues given in this run
  int badges = 0;  // stops shown counted

  static void describe(engine::ClassBuilder<Assist>& c);
  void first_frame() override;
  void frame() override;
  void Hidebadge();

 private:
  bool on_ = false;
  int counted_ = 0;  // stops counted so far
  int cued_ = 0;     // the stop the cue was given for
  // What it reads and writes every frame, kept once found: the train and its stop zones come to
  // life in the level's first frames, after this, and the next stop's marker changes with each stop.
  engine::KeptRef front_ = engine::KeptRef::named("Frontsensor"), tyre_ = engine::KeptRef::tagged("Maintyre"),
                  speed_text_ = engine::KeptRef::named("Readoutspeed"),
                  distance_text_ = engine::KeptRef::named("Readoutdistance"), marker_;
  engine::KeptRef badge_ = engine::KeptRef::any_named("Stopbadge");
  int marker_for_ = 0;  // the stop whose marker `marker_` is
  void play(const char* clip);
};

// The settings page's switch of the assist: each press goes one step round auto, on, off (auto is
// stored as "Auto", read as no choice). Shows the state with its own texture.
class Assistswitch : public engine::Behaviour {
 public:
  engine::ResourceRef autoTexture, onTexture, offTexture;
  static void describe(engine::ClassBuilder<Assistswitch>& c);
  void first_frame() override;
  void frame() override;

 private:
  void show();
};
