// How a stop is judged before the train gets there: the braking the train really does (the
// brake button's drag growing each step, game/driving/move.cpp; a locked tyre sliding once both
// sensors are in the zone), run forward from where the train is, and the advice drawn from it for
// the assist's readout and level 1's brake hint. The model is plain functions on plain figures, so
// tests can try any speed and distance; `look` reads those figures off the live scene. Owns no
// object and writes nothing in the scene.
#pragma once
#include <optional>
#include <string>

#include "engine/core/engine.hpp"

namespace stop_advice {

// The driven train's braking, as the rails and Move apply it.
struct Train {
  float step = 0.02f;       // the physics step
  float brake_rate = 2;     // drag added a second while the brake is held
  float brake_held = 10;    // drag stops growing here
  float skid = 2.4525f;     // m/s^2: a locked tyre's slide (its friction times g)
  float top_speed = 17.5f;  // the tyre's spin limit times its radius
};

// Where the train stands towards the next stop.
struct Approach {
  float speed = 0;  // m/s
  float ahead = 0;  // from the front sensor's leading edge to the zone's start, m (negative: in it)
  float zone = 10;  // the zone's length up to its border, which fails the stop
  float drag = 0;   // the tyre's drag now: what braking has built up so far
  float accel = 0;  // m/s^2 the train gains until the brake acts (lever, slope)
  float delay = 0;  // seconds until the brake acts
};

enum class End { Short, In, Over };
struct Run {
  End end = End::Short;
  float at = 0;     // where the front comes to rest, metres past the zone's start (negative: short)
  float entry = 0;  // speed at the zone's start, m/s; 0 when it stops short
};

// The brake held from `a.delay` seconds on, until the train stands or overruns the zone.
Run brake(const Train& t, const Approach& a);

// The fastest a train may cross into the zone, brake off, for the locked slide to end before the
// border: the speed the readout tells the driver to arrive under.
float arrive_limit(const Train& t, float zone);

enum class Advice { None, Fine, BrakeNow, TooFast };

// A driver reacts within this: the readout's cue comes early enough for the slowest.
constexpr float kSlowReaction = 1.0f;

// The train's braking point for a driver who brakes `reaction` seconds from now: braking then
// brings the front well into the zone (or it is already too late not to overrun).
bool at_braking_point(const Train& t, const Approach& a, float reaction, float frame);

// What the driver should do now. Brake off: "BRAKE NOW" once braking a slow reaction from now
// would bring the front well into the zone, "TOO FAST" once braking at once would overrun it.
// Braking: "BRAKE NOW" while holding on ends in the zone, "TOO FAST" while it overruns, "FINE"
// while it would stop short (let go, roll in under the limit). Standing still: "FINE".
Advice advise(const Train& t, const Approach& a, bool braking, float frame);

// What the readout shows; "" for None.
std::string advice_text(Advice a, float limit);
// Its colour as a screen tint (0.5 neutral): green, amber, red.
engine::Colour advice_colour(Advice a);

// The readout begins to judge a stop this far before it.
constexpr float kNear = 300;

// What `look` keeps between frames: the objects it reads, and the last speed for the train's
// acceleration.
struct Watch {
  engine::KeptRef front = engine::KeptRef::named("Frontsensor");
  engine::KeptRef tyre = engine::KeptRef::tagged("Maintyre");
  engine::KeptRef marker;
  int marker_for = 0;
  float last_speed = 0;
  double last_time = -1;
  float accel = 0;
};

struct Seen {
  bool found = false;  // the stop's marker is there; the rest below is about it
  Train train;
  Approach approach;
  bool braking = false;
  float distance = 0;  // to the stop's marker along the way, 0 once reached (what the readout shows)
  float limit = 0;     // arrive_limit for this zone
};

// The train and the next stop (`stop`, 1 to 3) as they stand now; nothing without a train.
std::optional<Seen> look(Watch& w, int stop);

}  // namespace stop_advice
