// The cars of the circuit: `JCar`, the drivetrain and wheel bookkeeping every car shares (a
// five-speed gearbox with reverse, an engine with a power curve per gear, the engine's sound,
// four physics wheels built beside the four visible ones, which it turns and sets on the ground),
// and `JControlledCar`, the player's car, driven from the keys and the controller through the
// axes "Horizontal" and "Vertical" and the button "Jump", with an automatic gearbox. The ghost
// cars (ghosts.hpp) are cars too. Owns its wheels' objects and its own sound; touches nothing else.
#pragma once
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/engine.hpp"

namespace engine {
class AudioSource;
class Wheel;
}  // namespace engine

// Which wheels are driven: a set of bits.
enum JWheelType { Front = 1, Back = 2, All = 3 };

class JCar : public engine::Behaviour {
 public:
  engine::ObjectRef checkForActive;
  engine::ObjectRef recordRoute;  // the object with the JRecordRoute
  engine::ObjectRef wheelFR, wheelFL, wheelBR, wheelBL;
  engine::Curve power1 = default_power(), power2 = default_power(), power3 = default_power(), power4 = default_power(),
                power5 = default_power();
  float suspensionDistance = 0.2f;
  float springs = 2;
  float dampers = 0.01f;
  float wheelRadius = 0.25f;
  float torque = 150;
  float brakeTorque = 2000;
  float wheelWeight = 3;
  engine::Vec3 shiftCentre{0, -0.25f, 0};
  float maxSteerAngle = 30;
  int wheelDrive = Front;
  float idleRPM = 500;
  float fwdStiffnessFront = 0.15f, fwdStiffnessBack = 0.15f;
  float swyStiffnessFront = 0.03f, swyStiffnessBack = 0.015f;
  std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};
  float maxRPMIncrease = 500;
  float maxRPMDecrease = 1000;
  float killEngineSoundTimeout = 3;

  float CurrentSpeed() const;  // km/h
  int CurrentGear() const { return currentGear; }
  float MotorRPM() const { return motorRPM; }
  float TotalDistance() const { return totaldist; }
  bool MotorRunning() const;
  void ShiftUp();
  void ShiftDown();
  // One drive step: `steer` from -1 (left) to 1 (right), `accel` from -1 to 1, below 0 braking.
  void HandleMotor(float steer, float accel);

  template <class T>
  static void describe_car(engine::ClassBuilder<T>& c);
  static void describe(engine::ClassBuilder<JCar>& c) { describe_car(c); }
  void first_frame() override;

 protected:
  struct WheelData {
    engine::ObjectRef transform;  // the visible wheel
    engine::ObjectRef go;         // "WheelCollider", with the physics wheel
    engine::Wheel* col = nullptr;
    engine::Vec3 startPos{0.0f};
    float rotation = 0;
    float maxSteer = 0;
    JWheelType wheeltype = Front;
    bool floorcontact = false;
  };
  int currentGear = 1;
  engine::AudioSource* audioSource = nullptr;
  float totaldist = 0;
  float rpmtodist = 0;
  std::vector<WheelData> wheels;
  float shiftDelay = 0;
  float motorRPM = 0;
  float killEngine = 0;
  bool broken_ = false;  // a visible wheel was missing: the car does not drive

 private:
  static engine::Curve default_power() { return engine::Curve{{0, 5000}, {8000, 0}}; }
  bool set_wheel_params(const engine::ObjectRef& visible, float max_steer, JWheelType type);
  const engine::Curve& power_curve() const;
};

class JControlledCar : public JCar {
 public:
  bool automatic = true;
  float shiftDownRPM = 1500;
  float shiftUpRPM = 2700;

  static void describe(engine::ClassBuilder<JControlledCar>& c);
  void frame() override;
  void physics_step() override;
};

template <class T>
void JCar::describe_car(engine::ClassBuilder<T>& c) {
  c.field("checkForActive", &T::checkForActive)
      .field("recordRoute", &T::recordRoute)
      .field("wheelFR", &T::wheelFR)
      .field("wheelFL", &T::wheelFL)
      .field("wheelBR", &T::wheelBR)
      .field("wheelBL", &T::wheelBL)
      .field("power1", &T::power1)
      .field("power2", &T::power2)
      .field("power3", &T::power3)
      .field("power4", &T::power4)
      .field("power5", &T::power5)
      .field("suspensionDistance", &T::suspensionDistance)
      .field("springs", &T::springs)
      .field("dampers", &T::dampers)
      .field("wheelRadius", &T::wheelRadius)
      .field("torque", &T::torque)
      .field("brakeTorque", &T::brakeTorque)
      .field("wheelWeight", &T::wheelWeight)
      .field("shiftCentre", &T::shiftCentre)
      .field("maxSteerAngle", &T::maxSteerAngle)
      .field("wheelDrive", &T::wheelDrive)
      .field("idleRPM", &T::idleRPM)
      .field("fwdStiffnessFront", &T::fwdStiffnessFront)
      .field("fwdStiffnessBack", &T::fwdStiffnessBack)
      .field("swyStiffnessFront", &T::swyStiffnessFront)
      .field("swyStiffnessBack", &T::swyStiffnessBack)
      .field("gears", &T::gears)
      .field("maxRPMIncrease", &T::maxRPMIncrease)
      .field("maxRPMDecrease", &T::maxRPMDecrease)
      .field("killEngineSoundTimeout", &T::killEngineSoundTimeout)
      // The state, for scripts and the gauges' tests to read.
      .field("currentGear", &T::currentGear)
      .field("motorRPM", &T::motorRPM)
      .field("totaldist", &T::totaldist)
      .method("ShiftUp", &T::ShiftUp)
      .method("ShiftDown", &T::ShiftDown);
}
