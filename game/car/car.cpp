/*
 * Turns steering and throttle inputs into wheel torque, brake and steering angle, and derives
 * engine speed, distance and sound from how the wheels spin. The first frame builds one physics
 * wheel per visible wheel, and HandleMotor does nothing until all four exist. The player's car
 * picks gears and reads input, then calls HandleMotor once per physics step. Engine speed carries
 * over from step to step, so it feeds the power curve, the automatic gearbox and the sound pitch
 * alike.
 */
#include "game/car/car.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel.hpp"
#include "engine/screen/input.hpp"
#include "game/car/route_recording.hpp"

namespace {
constexpr float kMaxMotorRPM = 6500;
float now() { return static_cast<float>(engine::clock().scene_time()); }
}  // namespace

float JCar::CurrentSpeed() const {
  const auto* body = object() ? object()->get<engine::RigidBody>() : nullptr;
  // Metres per second to km/h: 10 m/s reads 36.
  return body ? body->speed() * 3.6f : 0;
}

bool JCar::MotorRunning() const { return audioSource && audioSource->playing(); }

void JCar::ShiftUp() {
  // Both shift methods wait on the same shiftDelay, so after a shift up neither direction works
  // for 1 s, and after a shift down for 0.1 s.
  if (now() < shiftDelay || currentGear >= static_cast<int>(gears.size()) - 1) return;
  ++currentGear;
  shiftDelay = now() + 1;
}

void JCar::ShiftDown() {
  if (now() < shiftDelay || currentGear <= 0) return;
  --currentGear;
  shiftDelay = now() + 0.1f;
}

void JCar::first_frame() {
  engine::SceneObject* car = object();
  auto* body = car->get<engine::RigidBody>();
  if (!body) {
    engine::warn(engine::scene_name() + ": " + car->name + " has a car but no RigidBody; it cannot drive");
    broken_ = true;
    return;
  }
  // Held still while the wheels are built. A missing wheel returns before this is undone, so such
  // a car stays kinematic.
  body->kinematic = true;
  // Metres rolled per second for each rpm: the circumference over 60. A radius of 0.25 gives about
  // 0.026, so 600 rpm is about 15.7 m/s.
  rpmtodist = wheelRadius * 2 * static_cast<float>(M_PI) / 60;
  wheels.clear();
  // The first failure skips the remaining wheels, so the list may be left partly filled; broken_
  // keeps HandleMotor off it.
  broken_ = !set_wheel_params(wheelFR, maxSteerAngle, Front) || !set_wheel_params(wheelFL, maxSteerAngle, Front) ||
            !set_wheel_params(wheelBR, 0, Back) || !set_wheel_params(wheelBL, 0, Back);
  if (broken_) {
    engine::warn(engine::scene_name() + ": " + car->name + ": wheel not connected to script!");
    return;
  }
  for (WheelData& w : wheels) {
    w.col->suspension_travel = suspensionDistance;
    w.col->spring = springs;
    w.col->damper = dampers;
    w.col->radius = wheelRadius;
    w.col->mass = wheelWeight;
  }
  body->centre_of_mass += shiftCentre;
  body->kinematic = false;
  audioSource = car->get<engine::AudioSource>();
  if (!audioSource)
    engine::warn(engine::scene_name() + ": " + car->name +
                 " runs silently: give it a looping engine sound (AudioSource)");
}

bool JCar::set_wheel_params(const engine::ObjectRef& visible, float max_steer, JWheelType type) {
  engine::SceneObject* shown = visible.get();
  if (!shown) return false;
  engine::SceneObject* go = engine::world().create("WheelCollider", object());
  go->set_position(shown->position());
  go->set_rotation(object()->rotation());
  auto* col = go->add<engine::Wheel>();
  col->motor_torque = 0;
  const bool front = type == Front;
  col->forward_stiffness = front ? fwdStiffnessFront : fwdStiffnessBack;
  col->side_stiffness = front ? swyStiffnessFront : swyStiffnessBack;
  // The local position kept here is the wheel's rest height, from which HandleMotor hangs the
  // visible wheel when it is off the ground.
  wheels.push_back({visible, engine::ObjectRef(go), col, go->local_position(), 0, max_steer, type, false});
  return true;
}

const engine::Curve& JCar::power_curve() const {
  // Gear 0 is reverse and shares first gear's curve; HandleMotor turns the sign of its power.
  switch (currentGear) {
    case 0:
    case 1: return power1;
    case 2: return power2;
    case 3: return power3;
    case 4: return power4;
    default: return power5;
  }
}

void JCar::HandleMotor(float steer, float accel) {
  if (broken_ || wheels.size() != 4) return;
  const float dt = engine::frame_time();
  engine::SceneObject* car = object();
  if (recordRoute)
    if (auto* recorder = recordRoute->get<JRecordRoute>()) recorder->Add(*car, accel, steer, currentGear);

  float rpm_sum = 0;
  int driven = 0;
  const engine::Vec3 up = car->up();
  for (WheelData& w : wheels) {
    engine::SceneObject* shown = w.transform.get();
    if (!shown || !w.col) continue;
    // A bit test, so All (3) matches both front and back wheels.
    if (wheelDrive & w.wheeltype) {
      rpm_sum += w.col->rpm();
      ++driven;
    }
    // Rpm times 360 / 60 is degrees per second: 60 rpm over 0.02 s adds 7.2 degrees.
    w.rotation = std::fmod(w.rotation + dt * w.col->rpm() * 360 / 60, 360.0f);
    // fmod keeps the sign, so a wheel rolling backwards would otherwise leave the range 0 to 360.
    if (w.rotation < 0) w.rotation += 360;
    // Steered about the car's up, then rolled about the steered axle.
    shown->set_local_rotation(glm::angleAxis(glm::radians(w.col->steer_angle), engine::Vec3(0, 1, 0)) *
                              glm::angleAxis(glm::radians(w.rotation), engine::Vec3(1, 0, 0)));
    engine::Vec3 at = shown->local_position();
    if (w.col->grounded()) {
      const float d = glm::dot(shown->position() - w.col->contact_point(), up);
      // Here d is the wheel centre's height over the contact point along the car's up. With d 0.30
      // and radius 0.25 the wheel drops 0.05 and rests on the ground.
      at.y -= d - w.col->radius;
      w.floorcontact = true;
    } else {
      at.y = w.startPos.y - suspensionDistance;
      w.floorcontact = false;
    }
    shown->set_local_position(at);
  }
  // An average over the driven wheels; with one or none the sum already is the answer, and nothing
  // is divided by zero.
  const float wheel_rpm = driven >= 2 ? rpm_sum / static_cast<float>(driven) : rpm_sum;
  totaldist += dt * wheel_rpm * rpmtodist;
  const float throttle = std::max(accel, 0.0f);

  const float ratio =
      currentGear >= 0 && currentGear < static_cast<int>(gears.size()) ? gears[static_cast<size_t>(currentGear)] : 0.0f;
  // Engine speed chases wheel speed times gear ratio, but only within its rates: from 1000 rpm, a
  // 0.02 s step allows 980 to 1010 at the default rates. The abs makes reverse's negative ratio
  // count like the others.
  motorRPM = std::clamp(std::abs(wheel_rpm * ratio), motorRPM - dt * maxRPMDecrease, motorRPM + dt * maxRPMIncrease);
  motorRPM = std::min(motorRPM, kMaxMotorRPM);
  // Dividing by 5000 scales the default curve's value at 0 rpm to exactly `torque`.
  float power = power_curve().at(motorRPM) * torque / 5000;
  if (currentGear == 0) power = -power;
  // With no driven wheel (a drive setting that matches none) there is nothing to share it by.
  const float per_wheel = driven > 0 ? throttle * throttle * power / static_cast<float>(driven) : 0.0f;
  for (WheelData& w : wheels) {
    if (!w.col) continue;
    // A wheel in the air gets a tenth of its share. The share grows with the square of the
    // throttle, so half throttle gives a quarter of the power.
    if (wheelDrive & w.wheeltype) w.col->motor_torque = w.col->grounded() ? per_wheel : per_wheel * 0.1f;
    w.col->brake_torque = accel < 0 ? brakeTorque : 0;
    w.col->steer_angle = w.maxSteer * steer;
  }
  // The idle floor comes after the power lookup, and the next step's rate limit starts from it.
  motorRPM = std::max(motorRPM, idleRPM);

  if (audioSource) {
    // Pitch is 1 at idle and rises by 1 for each further idleRPM: with idle at 500, 1000 rpm gives
    // 2, and the top is held at 10.
    audioSource->pitch = std::clamp((motorRPM - idleRPM) / idleRPM + 1, 1.0f, 10.0f);
    const float t = static_cast<float>(engine::clock().game_time());
    if (throttle > 0 || motorRPM > idleRPM + 1) {
      if (!audioSource->main_playing()) audioSource->play();
      // Pushed forward while the engine works, so the sound stops only once the car has idled for
      // the whole timeout.
      killEngine = t + killEngineSoundTimeout;
    } else if (audioSource->main_playing() && t > killEngine) {
      audioSource->stop();
    }
  }
}

void JControlledCar::describe(engine::ClassBuilder<JControlledCar>& c) {
  describe_car(c);
  c.field("automatic", &JControlledCar::automatic)
      .field("shiftDownRPM", &JControlledCar::shiftDownRPM)
      .field("shiftUpRPM", &JControlledCar::shiftUpRPM);
}

void JControlledCar::frame() {
  const auto* input = engine::Input::current();
  if (!input) return;
  if (input->key_went_down("pageup")) ShiftUp();
  if (input->key_went_down("pagedown")) ShiftDown();
  if (input->key_went_down("g")) automatic = !automatic;
  if (input->key_went_down("t")) {
    wheelDrive = wheelDrive == Front ? All : wheelDrive == All ? Back : Front;
    // HandleMotor writes motor torque to driven wheels only, so a wheel just taken off the drive
    // would keep its last torque without this.
    for (WheelData& w : wheels)
      if (w.col) w.col->motor_torque = w.col->brake_torque = 0;
  }
}

void JControlledCar::physics_step() {
  float steer = 0, vertical = 0;
  bool jump = false;
  const auto* input = engine::Input::current();
  if (input && (!checkForActive || checkForActive->active())) {
    steer = input->axis("Horizontal");
    vertical = input->axis("Vertical");
    jump = input->button_held("Jump");
  }
  // Pulling back in first asks for reverse and pushing forward in reverse asks for first;
  // otherwise engine speed decides. The shift methods may still refuse while their delay runs.
  if (automatic) {
    if (vertical < 0 && currentGear == 1)
      ShiftDown();
    else if ((vertical > 0 && currentGear == 0) || (vertical > 0 && motorRPM > shiftUpRPM))
      ShiftUp();
    else if (motorRPM < shiftDownRPM && currentGear >= 2)
      ShiftDown();
  }
  // In reverse, pulling back drives backwards.
  if (currentGear == 0) vertical = -vertical;
  // Jump replaces the input after the reverse flip, so it brakes in every gear.
  HandleMotor(steer, jump ? -1 : vertical);
}
