#include "game/driving/crashcheck.hpp"

#include "engine/core/resources.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/screen/tweens.hpp"
#include "game/driving/audiomanager.hpp"
#include "game/driving/triggercheck.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/levelflow/tweentexture1.hpp"
#include "game/state/level.hpp"

namespace {
constexpr const char* kExplosion = "Explosion";
constexpr float kExplosionLife = 2;
// An obstacle's explosion goes off just behind the train's body, not on the obstacle.
const engine::Vec3 kBehindTrain(0, 0, -5);
// A hit carriage: light, thrown up from its own place, and on the layer that passes through the
// level (the tyres set that matrix up on their first frame).
constexpr int kThrownLayer = 8;
constexpr float kThrownMass = 0.1f, kBlast = 30, kBlastRadius = 100, kBlastLift = 5;
constexpr float kHintIn = 0.5f, kHintTime = 0.5f;
constexpr float kPauseDelay = 1, kJunctionCreep = 0.05f;
}  // namespace

void crashcheck::describe(engine::ClassBuilder<crashcheck>& c) {
  c.method("Pauseit", &crashcheck::Pauseit).method("Pauseit1", &crashcheck::Pauseit1);
}

void crashcheck::crash(const FailReason& why) {
  if (iscrashed) return;
  iscrashed = true;
  if (Leveltarget::mee && Leveltarget::mee->object()) Leveltarget::mee->Checkcrash(why);
  if (Audiomanager::mee && Audiomanager::mee->object()) {
    Audiomanager::mee->Crashsound();
    Audiomanager::mee->Stopsound();
  }
}

void crashcheck::explode_at(const engine::Vec3& where) {
  if (!engine::resources().locate(kExplosion, {".json"}, false)) {
    engine::warn_once("crashcheck on \"" + object()->name + "\": no \"" + kExplosion +
                      "\" template (content/resources/" + kExplosion + ".json); crashes show no explosion");
    return;
  }
  if (engine::SceneObject* boom = engine::instantiate(kExplosion, where, engine::Quat(1, 0, 0, 0)))
    engine::destroy(boom, kExplosionLife);
}

void crashcheck::throw_away(engine::SceneObject& carriage) {
  carriage.layer = kThrownLayer;
  engine::RigidBody* body = carriage.get<engine::RigidBody>();
  if (!body) body = carriage.add<engine::RigidBody>();
  // A parked carriage held in place by hand must be let go to fly.
  body->kinematic = false;
  // Set ahead of the blast, so the carriage already has its light mass when the force is applied.
  body->mass = kThrownMass;
  body->add_explosion_force(kBlast, carriage.position(), kBlastRadius, kBlastLift);
  body->interpolate = true;
}

FailReason crashcheck::reason_for(const engine::SceneObject& hit, float speed) {
  FailReason r;
  r.speed = speed;
  if (hit.tag == "Traincrash") {
    r.cause = FailCause::Train;
  } else if (hit.tag == "Crash") {
    r.cause = FailCause::Bufferstop;
  } else if (const Triggercheck* points = Triggercheck::Mee.get();
             points && points->object() && points->trackcrash.get() == &hit) {
    // The obstacle of the junction last announced stands on its closed spur: the points were not
    // thrown, and the side still on offer is the one that was not taken.
    r.cause = FailCause::Blockedtrack;
    r.side = points->isleft ? "LEFT" : points->isright ? "RIGHT" : "";
  } else {
    r.cause = FailCause::Obstacle;
  }
  return r;
}

void crashcheck::contact_enter(const engine::Contact& c) {
  engine::SceneObject* other = c.other;
  if (!other) return;
  // The speed the two met at, which the contact carries from before the hit took it away.
  const float speed = glm::length(c.relative_velocity);
  if (other->tag == "Obstacle") {
    crash(reason_for(*other, speed));
    explode_at(object()->position() + kBehindTrain);
  } else if (other->tag == "Crash" || other->tag == "Traincrash") {
    explode_at(other->position());
    crash(reason_for(*other, speed));
    if (other->tag == "Traincrash") throw_away(*other);
  }
}

bool crashcheck::take_volume(engine::SceneObject& volume) {
  // The body and the sensors riding on it may meet one volume in the same step; the first
  // meeting hides it, and a hidden volume plays nothing more.
  if (!volume.active_self()) return false;
  volume.set_active(false);
  return true;
}

engine::SceneObject* crashcheck::hint(const char* name, const char* tutorial) {
  engine::SceneObject* o = engine::find(name);
  if (!o)
    engine::warn_once(std::string("crashcheck: the HUD has no hint \"") + name + "\" (scene " + engine::scene_name() +
                      "); the " + tutorial + " shows without it");
  return o;
}

void crashcheck::trigger_enter(engine::SceneObject& other) {
  using engine::Axis;
  using engine::Ease;
  // Points already set on the junction's advice are the tutorial's answer given before it came:
  // it does not hold the game for the player to do again what is done.
  const bool points_set = Triggercheck::Mee && Triggercheck::Mee->object() && Triggercheck::Mee->ahead_set();
  if (other.name == "Helptrigger" && take_volume(other) && !points_set) {
    if (engine::SceneObject* turn = hint("Turntrack", "junction tutorial")) {
      engine::move_to(turn, Axis::X, 0.25f, 0.01f, 0.01f, Ease::ExpoOut);
      engine::fade_to(turn, 0.5f, kHintTime, kHintIn, Ease::ExpoOut);
    }
    game_speed().hint_shown("Turntrack");
    call_later("Pauseit1", kPauseDelay);
    if (tweentexture1::mee && tweentexture1::mee->object())
      tweentexture1::mee->tweenagain();
    else
      engine::warn_once("crashcheck: no junction hint finger (tweentexture1) in scene " + engine::scene_name() +
                        "; the junction tutorial shows without it");
  }
  if (other.name == "Traintrigger" && take_volume(other)) {
    if (engine::SceneObject* train = hint("Traintrack", "other-train tutorial"))
      engine::fade_to(train, 0.5f, kHintTime, kHintIn, Ease::ExpoOut);
    stop_for("Traintrack");
  }
  if (other.name == "Braketrigger" && take_volume(other)) {
    if (engine::SceneObject* brake = hint("Brake", "brake tutorial")) {
      engine::move_to(brake, Axis::X, 0.28f, 0.01f, 0.01f, Ease::ExpoOut);
      engine::fade_to(brake, 0.5f, kHintTime, kHintIn, Ease::ExpoOut);
    }
    if (engine::SceneObject* finger = hint("Finger1", "brake tutorial"))
      engine::fade_to(finger, 0.5f, kHintTime, kHintIn, Ease::ExpoOut);
    stop_for("Brake");
  }
  if (other.tag == "Obstacle" && Leveltarget::mee && Leveltarget::mee->object()) {
    FailReason zone;
    zone.cause = FailCause::Failzone;
    const auto* body = object()->get<engine::RigidBody>();
    zone.speed = body ? body->speed() : 0.0f;
    Leveltarget::mee->Checkcrash(zone);
  }
}

void crashcheck::stop_for(const char* hint) {
  game_speed().hint_shown(hint);
  stopping_hints_.emplace_back(hint);
  call_later("Pauseit", kPauseDelay);
}

// Each stop belongs to its hint: one touched or used in the second before does not stop the game.
void crashcheck::Pauseit() {
  if (stopping_hints_.empty()) return;
  game_speed().slow_for_hint(stopping_hints_.front(), 0);
  stopping_hints_.erase(stopping_hints_.begin());
}

void crashcheck::Pauseit1() { game_speed().slow_for_hint("Turntrack", kJunctionCreep); }
