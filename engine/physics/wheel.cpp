/*
 * Registers a wheel's authored fields by name and hands the wheel to the physics, whose
 * step_wheels then advances spin_.
 */
#include "engine/physics/wheel.hpp"

#include <glm/gtc/constants.hpp>

#include "engine/physics/physics.hpp"

namespace engine {

void Wheel::describe(ClassBuilder<Wheel>& c) {
  c.field("radius", &Wheel::radius)
      .field("mass", &Wheel::mass)
      .field("suspension_travel", &Wheel::suspension_travel)
      .field("spring", &Wheel::spring)
      .field("damper", &Wheel::damper)
      .field("spring_target", &Wheel::spring_target)
      .field("forward_stiffness", &Wheel::forward_stiffness)
      .field("side_stiffness", &Wheel::side_stiffness)
      .field("motor_torque", &Wheel::motor_torque)
      .field("brake_torque", &Wheel::brake_torque)
      .field("steer_angle", &Wheel::steer_angle);
}

// Radians per second to turns per minute, keeping the sign: a spin of 10 gives about 95.5.
float Wheel::rpm() const { return spin_ * 60 / glm::two_pi<float>(); }

void Wheel::ready() {
  // Without a physics or an object, the wheel is not added here.
  if (Physics* p = physics(); p && object()) p->add_wheel(std::static_pointer_cast<Wheel>(shared_from_this()));
}

}  // namespace engine
