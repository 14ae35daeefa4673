// The wheels' share of a fixed step, run by the Physics module after the bodies have taken their
// forces and before Bullet steps. Each wheel casts its ray; the wheels on the ground are then
// solved together, a few rounds over all of them, as impulses on their bodies (a dynamic body
// they stand on takes the opposite push after the rounds): a spring and damper taken implicitly (stable for any
// stiffness at the fixed step), a hard stop at the end of the travel, grip across the wheel and, along it, the wheel's
// spin, drive and brake solved as one, each limited by the load. The rounds work on the velocities
// the step will end with (gravity and the forces of the step included), so a car braked on a slope
// holds still rather than creeping by what gravity adds after. Internal to the physics module.
//
// Why our own ray per wheel rather than Bullet's ray-cast vehicle: that one has no spin of its own
// (a wheel in the air cannot spin up, its rpm is the ground speed), no wheel mass, and its
// sideways grip lets a car at rest creep down a slope; here the wheel is a body of its own in the
// solve, so spin, torque, brake and grip stay consistent at the 0.02 s step.
#pragma once
#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;

namespace engine {

class Physics;
class Proxies;
class Wheel;

void step_wheels(std::vector<std::weak_ptr<Wheel>>& wheels, btDiscreteDynamicsWorld& world, const Proxies& book,
                 const Physics& physics, float dt);

}  // namespace engine
