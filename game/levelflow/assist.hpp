// The driver's assist, an addition of ours that a player can switch off: a readout of the train's
// speed, of the distance to the next stop's marker and, as the stop comes near, of what to do for
// it ("FINE", "BRAKE NOW", "TOO FAST", with the speed to arrive under; stop_advice.hpp judges
// it), a short rising cue as the advice first says to brake, and a badge ("Stop") with a chime as
// a stop is counted. The readout sits with the other controls, so it hides with them. The setting is
// the store's "Assist": "On", "Off", or nothing yet (or "Auto"), which is on in levels 1 to 3 and off from
// level 4 until the player turns it on. Owns the readout's texts, the badge and its own sound.
#pragma once
#include <string>

#include "engine/core/engine.hpp"
#include "game/levelflow/stop_advice.hpp"

class Assist : public engine::Behaviour {
 public:
  static constexpr const char* kKey = "Assist";
  // Whether the assist is on in `level` as the store has it now.
  static bool on_in(int level);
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
  stop_advice::Watch watch_;
  engine::KeptRef speed_text_ = engine::KeptRef::named("Readoutspeed"),
                  distance_text_ = engine::KeptRef::named("Readoutdistance"),
                  advice_text_ = engine::KeptRef::any_named("Readoutadvice"),
                  advice_plate_ = engine::KeptRef::any_named("Readoutadviceplate");
  engine::KeptRef badge_ = engine::KeptRef::any_named("Stopbadge");
  void show_advice(stop_advice::Advice advice, float limit);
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
