// The hint fingers' tap: once started, a finger moves along one axis out by its reach and back
// without end, each move started by the other's completion, all in game time (a slowed time scale
// slows it, 0 stops it). The content knows it by two names, one per finger, and each name keeps
// its own settings (`kFingertaps`) and its own published instance (`mee`, which the level flow,
// the crash check and the scripts read): "tweenTexture" is the vertical finger of level 1's lever
// hint, "tweentexture1" the sideways finger of the junction hint. Touches only its own object's
// position and alpha.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/screen/tweens.hpp"

enum class Finger { Vertical, Sideways };

struct Fingertap {
  engine::Axis axis;
  float reach;            // viewport units from where each move starts
  float move_seconds;     // each way
  float move_delay;       // before each move starts
  float first_delay;      // from the start to the first move out
  float shown_alpha;      // what the finger fades in to
  float show_delay;       // from the start, and from each return when `shows_each_round`, to the fade
  bool shows_each_round;  // a finger hidden meanwhile comes back at the next round
  // Only an object of this name fades in (empty: any); a finger of another name taps unseen.
  std::string_view shows_only;
};

inline constexpr std::array<Fingertap, 2> kFingertaps{{
    // Waits 5 s after the start, as level 1 opens with its controls hidden, then taps fast.
    {engine::Axis::Y, 0.2f, 0.03f, 0.0f, 5.0f, 0.4f, 5.0f, false, "Finger"},
    {engine::Axis::X, 0.1f, 0.02f, 0.001f, 0.0f, 0.4f, 1.0f, true, ""},
}};

template <Finger F>
class Fingertween : public engine::Behaviour {
 public:
  static constexpr const Fingertap& how = kFingertaps[static_cast<int>(F)];
  static inline std::shared_ptr<Fingertween> mee;

  static void describe(engine::ClassBuilder<Fingertween>& c);
  // Published on its first frame.
  void first_frame() override { mee = self<Fingertween>(); }
  void start();
  // The names the level flow and the crash check start each finger by.
  void Fistlevel() { start(); }
  void tweenagain() { start(); }
  // Puts the finger off the screen.
  void Relocate();

 private:
  void show();
  void tapout();
  void tapback();
  void tapagain();
};

using tweenTexture = Fingertween<Finger::Vertical>;
using tweentexture1 = Fingertween<Finger::Sideways>;
