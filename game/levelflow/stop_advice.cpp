#include "game/levelflow/stop_advice.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/driving/driver_controls.hpp"
#include "game/driving/move.hpp"
#include "game/state/level.hpp"

namespace stop_advice {
namespace {
// The lock comes in the frame after the front sensor meets the zone, and the border is met by the
// sensor's edge: the slide must end this far before the border to be sure of it.
constexpr float kBorderMargin = 0.75f;
// The cue aims a slow driver's stop this far into the zone, leaving the rest for a slower frame,
// a slope and a misjudged press; a quicker driver stops nearer the start, or short of it and rolls in.
constexpr float kAim = 5;
// Slower than this the train is standing.
constexpr float kStill = 0.2f;
// A run forward gives up here: the train is creeping, it is not going to reach anything.
constexpr float kGiveUp = 60;
}  // namespace

Run brake(const Train& t, const Approach& a) {
  float v = std::max(0.0f, a.speed), d = std::max(0.0f, a.drag), x = 0;
  const float top = std::max(v, t.top_speed);
  const float border = a.zone - kBorderMargin;
  bool locked = a.ahead <= 0;
  Run r;
  r.entry = locked ? v : 0;
  for (float time = 0; v > 1e-3f && time < kGiveUp; time += t.step) {
    const bool held = time >= a.delay;
    if (held) {
      if (d < t.brake_held) d += t.brake_rate * t.step;
    } else {
      d = 0;  // off the brake the tyre's drag is let go at once
      if (!locked) v = std::clamp(v + a.accel * t.step, 0.0f, top);
    }
    if (locked) v = std::max(0.0f, v - t.skid * t.step);
    v *= std::max(0.0f, 1 - d * t.step);
    x += v * t.step;
    if (!locked && x >= a.ahead) {
      locked = true;
      r.entry = v;
    }
    if (x - a.ahead >= border) {
      r.end = End::Over;
      r.at = x - a.ahead;
      return r;
    }
  }
  r.at = x - a.ahead;
  r.end = r.at >= 0 ? End::In : End::Short;
  return r;
}

float arrive_limit(const Train& t, float zone) { return std::sqrt(2 * t.skid * std::max(0.0f, zone - kBorderMargin)); }

Advice advise(const Train& t, const Approach& a, bool braking, float frame) {
  if (a.speed < kStill) return Advice::Fine;
  Approach now = a;
  now.delay = frame;  // what is pressed in a frame acts in the next frame's steps
  if (braking) {
    now.delay = 0;
    switch (brake(t, now).end) {
      case End::Over: return Advice::TooFast;
      case End::In: return Advice::BrakeNow;
      case End::Short: return Advice::Fine;
    }
  }
  now.drag = 0;
  if (brake(t, now).end == End::Over) return Advice::TooFast;
  // Left alone, the lock stops it in the zone: nothing to do.
  Approach coast = now;
  coast.delay = kGiveUp;
  if (brake(t, coast).end == End::In) return Advice::Fine;
  return at_braking_point(t, now, kSlowReaction, frame) ? Advice::BrakeNow : Advice::Fine;
}

bool at_braking_point(const Train& t, const Approach& a, float reaction, float frame) {
  Approach late = a;
  late.drag = 0;
  late.delay = reaction + frame;
  const Run r = brake(t, late);
  return r.end == End::Over || r.at >= kAim;
}

std::string advice_text(Advice a, float limit) {
  const char* state = a == Advice::Fine ? "FINE" : a == Advice::BrakeNow ? "BRAKE NOW" : "TOO FAST";
  if (a == Advice::None) return std::string();
  char text[48];
  // Rounded down: a driver just under the figure shown is under the real one.
  std::snprintf(text, sizeof text, "%s  under %d km/h", state, static_cast<int>(std::floor(limit * 3.6f)));
  return text;
}

engine::Colour advice_colour(Advice a) {
  switch (a) {
    case Advice::Fine: return engine::Colour(0.12f, 0.45f, 0.16f, 0.5f);
    case Advice::BrakeNow: return engine::Colour(0.5f, 0.36f, 0.04f, 0.5f);
    case Advice::TooFast: return engine::Colour(0.5f, 0.2f, 0.17f, 0.5f);
    case Advice::None: break;
  }
  return engine::Colour(0.5f, 0.5f, 0.5f, 0.5f);
}

std::optional<Seen> look(Watch& w, int stop) {
  engine::SceneObject* front = w.front.get();
  engine::SceneObject* tyre = w.tyre.get();
  const auto* body = tyre ? tyre->get<engine::RigidBody>() : nullptr;
  if (!front || !body) return std::nullopt;
  if (w.marker_for != stop) {
    w.marker = engine::KeptRef::named("Finish" + std::to_string(stop));
    w.marker_for = stop;
  }
  engine::SceneObject* marker = w.marker.get();

  Seen s;
  const DriverControls& c = controls();
  s.braking = c.brake;
  const float speed = body->speed();
  s.approach.speed = speed;
  // The train's own gain, measured over a tenth of a second of game time: the lever's pull on this
  // train's mass and the slope it is on, whatever they are.
  const double now = engine::clock().game_time();
  if (w.last_time < 0 || now < w.last_time || s.braking) {
    w.last_time = now;
    w.last_speed = speed;
    w.accel = 0;
  } else if (now - w.last_time >= 0.1) {
    w.accel = static_cast<float>((speed - w.last_speed) / (now - w.last_time));
    w.last_time = now;
    w.last_speed = speed;
  }

  if (const auto* rail = tyre->get<engine::RailVehicle>()) {
    const engine::Physics* physics = engine::physics();
    const float g = physics ? glm::length(physics->gravity()) : 9.81f;
    s.train.skid = rail->skid_friction * g;
    if (rail->radius > 0) s.train.top_speed = Move::kSpinLimit * rail->radius;
  }
  s.train.step = engine::Clock::kFixedStep;
  s.train.brake_held = Move::kBrakeHeld;
  s.train.brake_rate = s.braking && !c.button_brake ? Move::kLeverBrakeRate : Move::kButtonBrakeRate;

  if (!marker) return s;
  s.found = true;
  float zone = 10;
  if (engine::SceneObject* check = engine::find("Frontcheck" + std::to_string(stop)))
    if (const auto* box = check->get<engine::BoxCollider>()) zone = box->size.z;
  float half = 0;
  if (const auto* box = front->get<engine::BoxCollider>()) half = box->size.z / 2;

  const engine::Vec3 to = marker->position() - front->position();
  const float along = glm::dot(to, front->forward());
  s.distance = along >= 0 ? glm::length(engine::Vec3(to.x, 0, to.z)) : 0.0f;
  s.approach.ahead = along - half;
  s.approach.zone = zone;
  s.approach.drag = s.braking ? body->drag : 0;
  s.approach.accel = w.accel;
  s.limit = arrive_limit(s.train, zone);
  return s;
}

}  // namespace stop_advice
