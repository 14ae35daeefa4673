#include "game/driving/move.hpp"

#include "engine/physics/rigid_body.hpp"
#include "game/cameras/camcheck.hpp"
#include "game/cameras/camfollow.hpp"
#include "game/driving/backcheck.hpp"
#include "game/driving/collision_layers.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/frontcheck.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/state/level.hpp"

namespace {
constexpr float kTorquePerLever = 20000;
// The drive was tuned at 60 frames a second, when the torque added each frame was summed until
// the next 0.02 s step, so a step carried 60 x 0.02 = 1.2 frames' torque on average. Torque now
// acts per second of game time; this keeps that drive at every frame rate.
constexpr float kTunedDrive = 60 * 0.02f;
constexpr float kDriveMass = 0.5f, kBrakeMass = 10;
constexpr float kStopHold = 50;  // drag that holds a confirmed stop
constexpr float kCrashDragRate = 1.5f;
constexpr float kConfirmDelay = 3;
}  // namespace

void Move::describe(engine::ClassBuilder<Move>& c) {
  c.field("start", &Move::start).field("Vehiclespeed", &Move::Vehiclespeed).field("frontobj", &Move::frontobj);
}

engine::RigidBody* Move::body() {
  engine::RigidBody* b = object()->get<engine::RigidBody>();
  if (!b) engine::warn_once(object()->name + ": Move needs a RigidBody on its object");
  return b;
}

void Move::first_frame() {
  finishcount = 0;
  frontcheck::Frontname = std::string();
  Backcheck::Backname = std::string();
  changecamera = false;
  iscrashed = false;
  if (auto* b = body()) b->max_angular_velocity = kSpinLimit;
  apply_train_collision_layers();
}

void Move::frame() {
  drive_step();
  stop_zone_test();
}

void Move::drive_step() {
  engine::RigidBody* b = body();
  if (!b) return;
  const engine::Vec3 v = b->velocity();
  Speed = static_cast<int>(glm::dot(v, v)) / 2;
  const float dt = engine::frame_time();
  const DriverControls& c = controls();
  if (!crashcheck::iscrashed && start) {
    if (c.brake || Leveltarget::islevelcomplete) {
      Vehiclespeed = 0;
      if (b->drag < kBrakeHeld) {
        b->mass = kBrakeMass;
        b->drag += (c.button_brake ? kButtonBrakeRate : kLeverBrakeRate) * dt;
      }
    } else {
      Vehiclespeed = c.lever * kTorquePerLever;
      b->add_relative_torque(engine::Vec3(Vehiclespeed * kTunedDrive, 0, 0));
      b->drag = 0;
      b->mass = kDriveMass;
    }
  } else {
    Vehiclespeed = 0;
    b->mass = kBrakeMass;
    b->drag += kCrashDragRate * dt;
  }
}

void Move::stop_zone_test() {
  static const std::pair<const char*, const char*> zones[] = {
      {"Frontcheck1", "Backcheck1"}, {"Frontcheck2", "Backcheck2"}, {"Frontcheck3", "Backcheck3"}};
  // Out of every zone most of the run: nothing to compare.
  if (!frontcheck::Frontname || frontcheck::Frontname->empty() || !Backcheck::Backname) return;
  bool passes = false;
  for (auto [front, back] : zones)
    if (frontcheck::Frontname == front && Backcheck::Backname == back) passes = true;
  if (!passes) return;
  engine::RigidBody* b = body();
  if (!b) return;
  b->max_angular_velocity = 0;
  const float dwell = (Menu::Trainnumber == 1 || Menu::Trainnumber == 4) ? 6.0f : 3.0f;
  start_routine(waitforcrashcheck(dwell));
  frontobj = frontcheck::Frontname.value_or("");
}

engine::Routine Move::waitforcrashcheck(float dwell) {
  const int releases_at_start = releases_;
  co_await engine::wait_seconds(kConfirmDelay);
  engine::RigidBody* b = body();
  if (!b) co_return;
  if (b->max_angular_velocity == 0 && !iscrashed) {
    changecamera = true;
    if (frontobj == "Frontcheck1")
      finishcount = 1;
    else if (frontobj == "Frontcheck2")
      finishcount = 2;
    else if (frontobj == "Frontcheck3")
      finishcount = 3;
    b->drag = kStopHold;
    if (object()->tag == "Maintyre" && frontobj.size() > 10) {
      if (engine::SceneObject* marker = engine::find("Finish" + frontobj.substr(10)))
        marker->set_position(engine::Vec3(0, 100, 0));
      else
        engine::warn_once("stop zone marker Finish" + frontobj.substr(10) + " is missing; the zone stays where it is");
    }
    co_await engine::wait_seconds(dwell);
    frontobj.clear();
    changecamera = false;
    camfollow::camview = camfollow::previouscam;
    b = body();
    if (!b) co_return;
    b->max_angular_velocity = kSpinLimit;
    b->drag = 0;
    Camcheck::isnearfinish = false;
    ++releases_;
    co_return;
  }
  // Started while an earlier routine of the same stop was confirming it; that one has released
  // the tyre in the meantime, so this stop is done, not failed.
  if (!iscrashed && releases_ != releases_at_start) co_return;
  b->max_angular_velocity = kSpinLimit;
  crashcheck::iscrashed = true;
}
