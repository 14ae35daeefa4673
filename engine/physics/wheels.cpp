#include "engine/physics/wheels.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/proxies.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel.hpp"

namespace engine {
namespace {

// Rounds of the solve over all wheels on the ground: enough for four wheels on one body to agree
// to well under a millimetre a second of creep.
constexpr int kRounds = 12;
// How much of a compression past the end of the travel the hard stop takes back each step.
constexpr float kStopRecovery = 0.2f;
// Below these a wheel has no size or no spin inertia to speak of; they keep the sums finite.
constexpr float kMinRadius = 0.01f, kMinMass = 0.01f;

SceneObject* body_object_of(SceneObject* o) {
  for (; o; o = o->parent())
    if (o->get<RigidBody>()) return o;
  return nullptr;
}

// 1 / the mass a push along `dir` at `offset` from the centre of mass meets.
float inverse_mass_along(const btRigidBody& b, const btVector3& offset, const btVector3& dir) {
  if (b.getInvMass() == 0) return 0;
  const btVector3 c = offset.cross(dir);
  return b.getInvMass() + c.dot(b.getInvInertiaTensorWorld() * c);
}

struct Work {
  Wheel* wheel = nullptr;
  btRigidBody* body = nullptr;  // dynamic: takes impulses
  // A dynamic body under the wheel takes the opposite push once the rounds are done; within
  // them it stands as it was going, since what holds it up (its contacts) is solved only after.
  btRigidBody* ground = nullptr;
  btVector3 pushed{0, 0, 0};
  const btRigidBody* moving_ground = nullptr;  // any body under it, for its velocity
  btVector3 point, normal, forward, side;
  btVector3 at_body, at_ground;                      // the contact point from each centre of mass
  float to_normal = 0, to_forward = 0, to_side = 0;  // inverse masses along each direction
  float compression = 0, travel = 0, relaxed = 0;
  float radius = 0, inertia = 0, spin_before = 0;  // spin with this step's drive, before the ground
  // What the rounds have added up.
  float spring = 0, stop = 0, along = 0, across = 0, brake = 0;
  bool held = false;  // the brake holds the wheel still

  btVector3 relative_velocity() const {
    btVector3 v = body->getVelocityInLocalPoint(at_body);
    if (moving_ground) v -= moving_ground->getVelocityInLocalPoint(at_ground);
    return v;
  }
  void push(const btVector3& impulse) {
    body->applyImpulse(impulse, at_body);
    pushed += impulse;
  }
  float spin_after() const { return held ? 0 : spin_before + (brake - radius * along) / inertia; }
};

struct Longitudinal {
  float along, brake;
  bool held;
};

// The wheel's spin and the body's speed along the wheel at the contact point, solved together
// with the brake: `v` is that speed with this wheel's own push taken out, `w0` the spin with the
// drive of this step. First as held by the brake (spin 0, the tyre holding or sliding); if the
// brake cannot hold that, it slips at its limit and the tyre rolls (or slides) against the rest.
Longitudinal solve_along(float v, float w0, float inertia, float r, float to_forward, float grip, float brake) {
  float along = std::clamp(-v / to_forward, -grip, grip);
  float held = r * along - inertia * w0;
  if (std::abs(held) <= brake) return {along, held, true};
  held = std::clamp(held, -brake, brake);
  const float w = w0 + held / inertia;
  along = std::clamp((r * w - v) / (to_forward + r * r / inertia), -grip, grip);
  return {along, held, false};
}

// The velocity this step's gravity, forces and torques will add, which the rounds count in.
void add_step_motion(btRigidBody& b, float dt, float sign) {
  const btVector3 dv = (b.getTotalForce() * b.getInvMass() + b.getGravity()) * b.getLinearFactor() * (dt * sign);
  const btVector3 dw = (b.getInvInertiaTensorWorld() * b.getTotalTorque()) * b.getAngularFactor() * (dt * sign);
  b.setLinearVelocity(b.getLinearVelocity() + dv);
  b.setAngularVelocity(b.getAngularVelocity() + dw);
}

struct Ray : btCollisionWorld::ClosestRayResultCallback {
  Ray(const btVector3& from, const btVector3& to, const SceneObject* own, int layer, const Physics& physics)
      : ClosestRayResultCallback(from, to), own(own), layer(layer), physics(physics) {
    // Bullet's default cast against a convex shape is off by centimetres on a large box, which
    // a spring feels as a bumpy road; the GJK cast lands on the surface.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  const SceneObject* own;
  int layer;
  const Physics& physics;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Proxy* p = proxy_of(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (p->no_collide || p->kind == Proxy::Kind::trigger || p->body_object == own) return false;
    return physics.layers_collide(layer, p->layer);
  }
};

// The spin of a wheel that touches nothing (or whose body the physics does not move): its drive,
// and its brake, which stops it rather than turning it back.
void spin_free(Wheel& w, float inertia, float dt) {
  float spin = w.spin_ + w.motor_torque * dt / inertia;
  const float brake = std::max(w.brake_torque, 0.0f) * dt / inertia;
  spin = std::abs(spin) <= brake ? 0 : spin - std::copysign(brake, spin);
  w.spin_ = spin;
}

}  // namespace

void step_wheels(std::vector<std::weak_ptr<Wheel>>& wheels, btDiscreteDynamicsWorld& world, const Proxies& book,
                 const Physics& physics, float dt) {
  std::erase_if(wheels, [](const std::weak_ptr<Wheel>& w) {
    auto s = w.lock();
    return !s || !s->object();
  });
  std::vector<Work> work;
  for (const auto& weak : wheels) {
    auto w = weak.lock();
    SceneObject* o = w->object();
    if (!o->active() || o->destroy_pending()) continue;
    SceneObject* owner = body_object_of(o);
    const Proxy* p = owner ? book.body_proxy(owner->id()) : nullptr;
    if (!p) {
      warn_once(o->name + ": a wheel needs a rigid body on its object or above it; it does nothing");
      continue;
    }
    const float radius = std::max(w->radius, kMinRadius);
    const float travel = std::max(w->suspension_travel, 0.0f);
    const float inertia = 0.5f * std::max(w->mass, kMinMass) * radius * radius;
    const Vec3 up = glm::normalize(o->up());
    const btVector3 from = bt(o->position());
    const btVector3 to = bt(o->position() - up * (travel + radius));
    Ray ray(from, to, owner, owner->layer, physics);
    world.rayTest(from, to, ray);
    w->grounded_ = ray.hasHit();
    auto* body = static_cast<btRigidBody*>(p->co.get());
    if (!ray.hasHit() || !p->dynamic) {
      spin_free(*w, inertia, dt);
      if (ray.hasHit()) {
        w->contact_point_ = gl(ray.m_hitPointWorld);
        w->contact_normal_ = gl(ray.m_hitNormalWorld.normalized());
      }
      continue;
    }
    // The body is moved by these pushes from now on; a resting car must not fall asleep with
    // its wheels still settling.
    if (body->getActivationState() != DISABLE_DEACTIVATION) body->forceActivationState(DISABLE_DEACTIVATION);

    Work k;
    k.wheel = w.get();
    k.body = body;
    k.point = ray.m_hitPointWorld;
    k.normal = ray.m_hitNormalWorld.normalized();
    w->contact_point_ = gl(k.point);
    w->contact_normal_ = gl(k.normal);
    const Vec3 heading = glm::angleAxis(glm::radians(w->steer_angle), up) * o->forward();
    btVector3 forward = bt(heading) - k.normal * k.normal.dot(bt(heading));
    if (forward.length2() < 1e-8f) forward = k.normal.cross(bt(o->right()));  // a wheel lying on its side
    k.forward = forward.normalized();
    k.side = k.normal.cross(k.forward).normalized();
    k.at_body = k.point - body->getCenterOfMassPosition();
    if (const btRigidBody* g = btRigidBody::upcast(ray.m_collisionObject)) {
      k.moving_ground = g;
      k.at_ground = k.point - g->getCenterOfMassPosition();
      if (!g->isStaticOrKinematicObject()) {
        // It takes the wheel's pushes, so it must not sleep under it (a sleeping body would
        // neither move nor wake, as rays are no contacts).
        k.ground = const_cast<btRigidBody*>(g);
        k.ground->activate();
      }
    }
    auto inverse_mass = [&](const btVector3& dir) { return inverse_mass_along(*body, k.at_body, dir); };
    k.to_normal = std::max(inverse_mass(k.normal), 1e-9f);
    k.to_forward = std::max(inverse_mass(k.forward), 1e-9f);
    k.to_side = std::max(inverse_mass(k.side), 1e-9f);
    k.travel = travel;
    k.compression = travel + radius - ray.m_closestHitFraction * (travel + radius);
    k.relaxed = std::clamp(w->spring_target, 0.0f, 1.0f) * travel;
    k.radius = radius;
    k.inertia = inertia;
    k.spin_before = w->spin_ + w->motor_torque * dt / inertia;
    work.push_back(k);
  }
  if (work.empty()) return;

  std::set<btRigidBody*> moved;
  for (const Work& k : work) moved.insert(k.body);
  for (btRigidBody* b : moved) add_step_motion(*b, dt, 1);

  for (int round = 0; round < kRounds; ++round) {
    for (Work& k : work) {
      const Wheel& w = *k.wheel;
      // Spring and damper, implicitly: the force they give at the end of the step, when this
      // push has already slowed the compression. Never a pull.
      const float k_spring = std::max(w.spring, 0.0f), k_damper = std::max(w.damper, 0.0f);
      const float soft = dt * (k_spring * dt + k_damper);
      float closing = -k.relative_velocity().dot(k.normal);
      float spring = k.spring + (soft * closing - k.spring + dt * k_spring * (k.compression - k.relaxed)) /
                                    (k.to_normal * soft + 1);
      spring = std::max(spring, 0.0f);
      k.push(k.normal * (spring - k.spring));
      k.spring = spring;

      // The end of the travel: compress no further than it within this step, and come back out
      // of it a little each step when past it.
      closing = -k.relative_velocity().dot(k.normal);
      const float room = k.travel - k.compression;
      const float allowed = room >= 0 ? room / dt : kStopRecovery * room / dt;
      const float stop = std::max(k.stop + (closing - allowed) / k.to_normal, 0.0f);
      k.push(k.normal * (stop - k.stop));
      k.stop = stop;

      const float load = k.spring + k.stop;
      const float grip_along = std::max(w.forward_stiffness, 0.0f) * load;
      const float grip_across = std::max(w.side_stiffness, 0.0f) * load;
      const btVector3 v = k.relative_velocity();
      float across = std::clamp(k.across - v.dot(k.side) / k.to_side, -grip_across, grip_across);
      const float own_along = v.dot(k.forward) - k.to_forward * k.along;
      Longitudinal l = solve_along(own_along, k.spin_before, k.inertia, k.radius, k.to_forward, grip_along,
                                   std::max(w.brake_torque, 0.0f) * dt);
      // Along and across share one grip: past the ellipse both shrink, and the brake holds
      // what it can of what is left.
      if (grip_along > 0 && grip_across > 0) {
        const float used =
            (l.along / grip_along) * (l.along / grip_along) + (across / grip_across) * (across / grip_across);
        if (used > 1) {
          const float s = 1 / std::sqrt(used);
          l.along *= s;
          across *= s;
          const float b = std::max(w.brake_torque, 0.0f) * dt;
          const float hold = k.radius * l.along - k.inertia * k.spin_before;
          l.held = std::abs(hold) <= b;
          l.brake = std::clamp(hold, -b, b);
        }
      }
      k.push(k.side * (across - k.across) + k.forward * (l.along - k.along));
      k.across = across;
      k.along = l.along;
      k.brake = l.brake;
      k.held = l.held;
    }
  }

  for (btRigidBody* b : moved) add_step_motion(*b, dt, -1);
  for (const Work& k : work) {
    k.wheel->spin_ = k.spin_after();
    if (k.ground) k.ground->applyImpulse(-k.pushed, k.at_ground);
  }
}

}  // namespace engine
