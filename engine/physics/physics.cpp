/*
 * Runs the fixed step around a Bullet world and answers queries on it. Each proxy ties one Bullet
 * object to its scene object; a step brings the proxies up to date, pushes poses, velocities and
 * forces into Bullet, steps it, copies the results back and then delivers contact and trigger
 * calls. Component changes merely leave marks, so a step or query must go through `ensure_built`
 * before it reads the proxies. Between steps the scene objects hold the true poses, and blending
 * changes just the shown ones.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/pair_events.hpp"
#include "engine/physics/proxies.hpp"
#include "engine/physics/rails.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel.hpp"
#include "engine/physics/wheels.hpp"

namespace engine {
namespace {

// Solid contacts closer than this count as touching (Bullet keeps points a little apart too).
constexpr float kTouching = 0.01f;

}  // namespace

// Member order matters: the world is built from the four parts above it and the book from the
// world, and destruction runs backwards, so the proxies go before the world and the world before
// its parts.
struct Physics::Impl {
  Physics* owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    // Takes the place of Bullet's own group and mask test. Bullet asks when two bounding boxes
    // begin to overlap and then keeps the pair, so an answer that changes later is not picked up
    // by itself.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      return impl->may_touch(*proxy_of(static_cast<btCollisionObject*>(a->m_clientObject)),
                             *proxy_of(static_cast<btCollisionObject*>(b->m_clientObject)));
    }
  } filter;

  Proxies book{world};
  std::vector<std::unique_ptr<Proxy>>& proxies = book.proxies;
  std::vector<TrackPiece*>& pieces = book.pieces;
  std::vector<RailGroup>& groups = book.groups;
  std::map<PairKey, TriggerPair> triggers;
  std::map<PairKey, ContactPair> contacts;
  std::vector<std::weak_ptr<Wheel>> wheels;

  explicit Impl(Physics* p) : owner(p) {
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
  }

  // A proxy without a body object counts as scenery, triggers included, so a fixed trigger does
  // not notice a fixed collider. Colliders of one body ignore each other, as do members of the
  // same nonzero group; the layer matrix decides the rest.
  bool may_touch(const Proxy& a, const Proxy& b) const {
    if (&a == &b || a.no_collide || b.no_collide) return false;
    if (!a.body_object && !b.body_object) return false;  // scenery never meets scenery
    if (a.body_object && a.body_object == b.body_object) return false;
    if (a.group && a.group == b.group) return false;
    return owner->layers_collide(a.layer, b.layer);
  }

  void before_step(float dt) {
    // Rails go first, so that the loop below copies the vehicles' new places into Bullet in this
    // same step.
    for (auto& g : groups) step_rail_group(g, dt, owner->gravity(), pieces);
    for (auto& pp : proxies) {
      Proxy& p = *pp;
      if (!p.dynamic) {
        // Scenery and triggers may be moved by the game; kinematic bodies by the rails or by hand.
        // Most of them stand still: their pose goes into Bullet only when it changed.
        const SceneObject& o = *p.object;
        const Vec3 at = o.position();
        const Quat turn = o.rotation();
        // `placed` is false until the first write, which forces a new proxy's pose in. Just
        // position and rotation are compared, so a change of scale does not show here.
        if (!p.placed || at != p.placed_at || turn != p.placed_turn) {
          p.co->setWorldTransform(p.kind == Proxy::Kind::body ? body_pose(p) : pose_of(o));
          p.placed = true;
          p.placed_at = at;
          p.placed_turn = turn;
        }
        if (p.kind == Proxy::Kind::body) p.moving = p.rigid->velocity_;
        continue;
      }
      RigidBody* b = p.rigid;
      auto* rb = static_cast<btRigidBody*>(p.co.get());
      btTransform now = body_pose(p);
      // A pose other than the one left by the last step means the object was moved from outside.
      // Bullet's interpolation pose is set as well so that it does not keep the old place, and the
      // body is woken, since a sleeping one would hang where it was put.
      if (!(now == p.written)) {
        rb->setWorldTransform(now);
        rb->setInterpolationWorldTransform(now);
        rb->activate();
      }
      if (b->mass != p.applied_mass) {
        // Bullet takes a mass of 0 for an immovable body, hence the floor. `applied_mass` keeps
        // the value as asked for: a mass of 0 is applied as 0.0001 but remembered as 0, so it is
        // not applied again every step.
        float mass = std::max(b->mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
        p.applied_mass = b->mass;
      }
      rb->setGravity(b->use_gravity ? bt(owner->gravity()) : btVector3(0, 0, 0));
      // A velocity the game wrote since the last step replaces Bullet's; otherwise Bullet's own
      // carries on. This comes before drag, so a written velocity is damped too.
      if (b->velocity_written_) rb->setLinearVelocity(bt(b->velocity_));
      if (b->angular_velocity_written_) rb->setAngularVelocity(bt(b->angular_velocity_));
      b->velocity_written_ = b->angular_velocity_written_ = false;
      // With drag 0.5 and dt 0.02 the factor is 0.99. With drag 60 it would be -0.2, which would
      // throw the body backwards; the clamp stops it instead.
      rb->setLinearVelocity(rb->getLinearVelocity() * std::max(0.0f, 1 - b->drag * dt));
      rb->setAngularVelocity(rb->getAngularVelocity() * std::max(0.0f, 1 - b->angular_drag * dt));
      if (b->pending_force_ != Vec3(0.0f) || b->pending_torque_ != Vec3(0.0f)) {
        rb->applyCentralForce(bt(b->pending_force_));
        rb->applyTorque(bt(b->pending_torque_));
        // A sleeping body does not respond to forces until it is woken.
        rb->activate();
      }
      // Kept from before the solver runs, because contacts are read after it, when an impact has
      // already taken the speed away. This way a contact reports how fast the two came together.
      p.moving = gl(rb->getLinearVelocity());
    }
  }

  void after_step() {
    for (Proxy* pp : book.body_proxies) {
      Proxy& p = *pp;
      RigidBody* b = p.rigid;
      // Done ahead of the rail test, so that forces left on rail vehicles do not pile up either.
      b->clear_pending();
      if (p.rail) continue;
      auto* rb = static_cast<btRigidBody*>(p.co.get());
      if (p.dynamic) {
        btVector3 w = rb->getAngularVelocity();
        const float limit = std::max(b->max_angular_velocity, 0.0f);
        // Scales the spin and keeps its axis: 10 against a limit of 7 is multiplied by 0.7. A
        // negative limit counts as 0. It comes before the velocities are read back, so the
        // component sees the limited value.
        if (w.length() > limit) rb->setAngularVelocity(w.length() > 0 ? w * (limit / w.length()) : w);
        set_object_pose(p, rb->getWorldTransform());
        // Worked out again from the object rather than copied from Bullet: rounding on the way
        // through the scene object would otherwise look like a move by hand at the next step.
        p.written = body_pose(p);
      }
      b->velocity_ = gl(rb->getLinearVelocity());
      b->angular_velocity_ = gl(rb->getAngularVelocity());
    }
  }

  // Bodies whose shown pose is blended: those the physics moves (free bodies, rail vehicles),
  // not kinematic ones that the game places by hand.
  static bool blends(const Proxy& p, const RigidBody& b) { return b.interpolate && (p.dynamic || p.rail); }

  void begin_step(float share, float dt) {
    for (Proxy* pp : book.body_proxies) pp->rigid->begin_step(share, dt);
  }

  // Before a step: where each body stands now (wherever the game may have put it); after it:
  // where the step left it.
  void record_poses(bool after) {
    for (Proxy* pp : book.body_proxies) {
      RigidBody* b = pp->rigid;
      RigidBody::Pose& pose = after ? b->current_pose_ : b->previous_pose_;
      pose.position = pp->object->position();
      pose.rotation = pp->object->rotation();
      if (after) b->has_step_poses_ = true;
    }
  }

  void show_blended(float fraction) {
    for (Proxy* pp : book.body_proxies) {
      RigidBody* b = pp->rigid;
      SceneObject& o = *pp->object;
      // A body that has not been stepped yet, or is no longer blended, drops any earlier shown
      // pose and appears at its true one.
      if (!b->has_step_poses_ || !blends(*pp, *b)) {
        o.clear_shown_pose();
        continue;
      }
      const RigidBody::Pose& from = b->previous_pose_;
      const RigidBody::Pose& to = b->current_pose_;
      // Moved by hand since the step: shown where it was put.
      if (o.position() != to.position || o.rotation() != to.rotation) continue;
      // From x = 2 to x = 4 with fraction 0.25 the body is shown at 2.5, while its true position
      // stays 4. The picture thus trails the simulation by up to one step.
      o.set_shown_pose(glm::mix(from.position, to.position, fraction),
                       glm::slerp(from.rotation, to.rotation, fraction));
    }
  }

  static Vec3 velocity_of(const Proxy& p) { return p.kind == Proxy::Kind::body ? p.moving : Vec3(0.0f); }

  // Contacts count per body, whichever of its colliders touched; scenery goes by its own object.
  static std::uint64_t contact_object(const Proxy& p) { return (p.body_object ? p.body_object : p.object)->id(); }

  std::map<PairKey, ContactPair> find_contacts() {
    std::map<PairKey, ContactPair> found;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const Proxy* p0 = proxy_of(m->getBody0());
      const Proxy* p1 = proxy_of(m->getBody1());
      if (p0->kind == Proxy::Kind::trigger || p1->kind == Proxy::Kind::trigger) continue;
      std::vector<ContactPoint> points;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        if (pt.getDistance() < kTouching) points.push_back({gl(pt.getPositionWorldOnB()), gl(pt.m_normalWorldOnB)});
      }
      // Bullet keeps manifolds for shapes that are merely near each other, so one may hold no
      // touching point.
      if (points.empty()) continue;
      std::uint64_t a = contact_object(*p0), b = contact_object(*p1);
      if (a == b) continue;
      Vec3 rel = velocity_of(*p0) - velocity_of(*p1);
      // The smaller id comes first, so two objects share one key in whatever order Bullet lists
      // them. Velocity and normals are relative to that order and must flip with it: 9 against 4
      // at (3, 0, 0) becomes 4 against 9 at (-3, 0, 0).
      if (a > b) {
        std::swap(a, b);
        rel = -rel;
        for (auto& cp : points) cp.normal = -cp.normal;
      }
      // Several manifolds may belong to the same two objects; their points are gathered in one
      // pair, with the velocity of the last one.
      ContactPair& cp = found[{a, b}];
      cp.a = a;
      cp.b = b;
      cp.relative_velocity = rel;
      cp.points.insert(cp.points.end(), points.begin(), points.end());
    }
    return found;
  }

  struct OverlapTest : btCollisionWorld::ContactResultCallback {
    Impl* impl = nullptr;
    const Proxy* self = nullptr;
    std::vector<std::pair<const Proxy*, int>> hits;
    bool needsCollision(btBroadphaseProxy* other) const override {
      auto* co = static_cast<btCollisionObject*>(other->m_clientObject);
      return impl->may_touch(*self, *proxy_of(co));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (cp.getDistance() >= 0) return 0;
      // Bullet may hand over the trigger as either of the two, so the other object and its shape
      // index are picked to match.
      const bool self_first = w0->getCollisionObject() == self->co.get();
      const btCollisionObject* other = self_first ? w1->getCollisionObject() : w0->getCollisionObject();
      hits.emplace_back(proxy_of(other), self_first ? i1 : i0);
      return 0;
    }
  };

  std::map<PairKey, TriggerPair> find_triggers() {
    std::map<PairKey, TriggerPair> found;
    for (auto& pp : proxies) {
      const Proxy& t = *pp;
      if (t.kind != Proxy::Kind::trigger) continue;
      OverlapTest test;
      test.impl = this;
      test.self = &t;
      world.contactTest(t.co.get(), test);
      for (auto [other, index] : test.hits) {
        std::uint64_t other_id = other->object->id();
        // For a body made of several shapes the index names the collider that was hit, so the pair
        // tells which part is inside. An index outside the list falls back to the proxy's own
        // object.
        if (index >= 0 && index < static_cast<int>(other->child_objects.size())) other_id = other->child_objects[index];
        TriggerPair pair{t.object->id(), t.body_object ? t.body_object->id() : 0, other_id,
                         other->body_object ? other->body_object->id() : 0};
        // The body ids swap along with the objects, or each would be paired with the wrong
        // collider. Two triggers that find each other, or many hits on one collider, end up in a
        // single entry.
        if (pair.a > pair.b) {
          std::swap(pair.a, pair.b);
          std::swap(pair.a_body, pair.b_body);
        }
        found[{pair.a, pair.b}] = pair;
      }
    }
    return found;
  }
};

Physics* physics() {
  if (!Runtime::exists()) return nullptr;
  return Runtime::current().module<Physics>();
}

// Impl gets `this` before the matrix is filled, which works because its constructor just stores
// the pointer.
Physics::Physics() : impl_(std::make_unique<Impl>(this)) {
  std::fill(std::begin(matrix_), std::end(matrix_), 0xffffffffu);
  impl_->world.setGravity(bt(gravity_));
}

// Defined here because the unique_ptr needs the whole of Impl to delete it, and the header merely
// declares it.
Physics::~Physics() = default;

void Physics::set_layer_collision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    warn("layer collision " + std::to_string(a) + " / " + std::to_string(b) + ": layers run from 0 to 31");
    return;
  }
  const std::uint32_t before_a = matrix_[a], before_b = matrix_[b];
  // Both rows change together to keep the matrix symmetric: for layers 3 and 5, bit 5 of row 3 and
  // bit 3 of row 5.
  if (collide) {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
  // Pairs Bullet already holds were let in under the old rule, so the layers are marked, but not
  // when the call changed nothing.
  if (matrix_[a] != before_a || matrix_[b] != before_b) impl_->book.mark_layers(a, b);
}

bool Physics::layers_collide(int a, int b) const {
  // A shift by 32 or more would be undefined; a layer out of range collides with nothing.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (matrix_[a] >> b) & 1u;
}

void Physics::set_gravity(const Vec3& g) {
  gravity_ = g;
  impl_->world.setGravity(bt(g));
}

void Physics::ensure_built() { impl_->book.update(Runtime::current().world); }

// Marks are kept by id, so the object may be freed before the next update.
void Physics::mark_changed(const SceneObject& o) { impl_->book.mark(o.id()); }

void Physics::mark_rails_changed(const SceneObject& o) {
  impl_->book.mark(o.id());
  impl_->book.mark_rails();
}

// Held weakly: this list does not keep a wheel alive after its owner lets it go.
void Physics::add_wheel(const std::shared_ptr<Wheel>& wheel) { impl_->wheels.push_back(wheel); }

void Physics::scene_loaded() { impl_->book.mark_everything(); }

void Physics::objects_leaving(const std::vector<SceneObject*>& doomed) {
  std::set<std::uint64_t> ids;
  for (SceneObject* o : doomed) ids.insert(o->id());
  // Exits go out first, while the doomed objects can still be found by id; then the book is told
  // they are leaving.
  leave_pairs(impl_->triggers, ids);
  leave_pairs(impl_->contacts, ids);
  impl_->book.leaving(doomed);
}

void Physics::scene_unloading() {
  // No exit calls are made here. Everything is marked after the clearing, so objects that outlive
  // the scene get new proxies.
  impl_->triggers.clear();
  impl_->contacts.clear();
  impl_->book.clear();
  impl_->book.mark_everything();
}

void Physics::physics_step(float dt) {
  ensure_built();
  // With 2, 1 and 0 steps left the shares are 1/3, 1/2 and 1; each taken from what still remains,
  // they come to equal thirds.
  impl_->begin_step(1.0f / static_cast<float>(1 + Runtime::current().clock.physics_steps_left()), dt);
  // Must come before `before_step`, which already moves the rail vehicles: their starting pose
  // would be lost and there would be nothing to blend.
  impl_->record_poses(false);
  impl_->before_step(dt);
  step_wheels(impl_->wheels, impl_->world, impl_->book, *this, dt);
  // With 0 as the substep limit Bullet takes one step of exactly dt and keeps no time of its own;
  // the clock has already cut the frame into steps.
  impl_->world.stepSimulation(dt, 0, dt);
  impl_->after_step();
  impl_->record_poses(true);
  // Calls may switch objects on or off; their proxies are remade before the next step, and the
  // pairs found here are delivered as found.
  deliver_changes(impl_->contacts, impl_->find_contacts());
  // Each map is complete before its first call goes out, so a behaviour that casts a ray, and may
  // thereby remake proxies, does not disturb the search.
  deliver_changes(impl_->triggers, impl_->find_triggers());
}

void Physics::after_physics() { impl_->show_blended(Runtime::current().clock.physics_fraction()); }

std::optional<RayHit> Physics::ray_cast(const Vec3& origin, const Vec3& direction, float max_distance,
                                        std::uint32_t layer_mask, bool hit_triggers) {
  ensure_built();
  // A direction of almost no length cannot be normalized and gives no hit.
  if (glm::length(direction) < 1e-6f || max_distance <= 0) return std::nullopt;
  const Vec3 to = origin + glm::normalize(direction) * max_distance;
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    std::uint32_t mask = 0;
    bool triggers = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Proxy* p = proxy_of(static_cast<btCollisionObject*>(proxy->m_clientObject));
      if (p->no_collide || (p->kind == Proxy::Kind::trigger && !triggers)) return false;
      return (mask >> (p->layer & 31)) & 1u;
    }
  } cb(bt(origin), bt(to));
  cb.mask = layer_mask;
  cb.triggers = hit_triggers;
  impl_->world.rayTest(bt(origin), bt(to), cb);
  if (!cb.hasHit()) return std::nullopt;
  const Proxy* p = proxy_of(cb.m_collisionObject);
  RayHit hit;
  // A hit on a collider that belongs to a body reports the body's object, not the child that
  // carries the shape.
  hit.object = p->body_object ? p->body_object : p->object;
  hit.point = gl(cb.m_hitPointWorld);
  hit.normal = gl(cb.m_hitNormalWorld);
  // Bullet gives a fraction of the ray: 0.25 of a 20 unit ray is 5.
  hit.distance = cb.m_closestHitFraction * max_distance;
  return hit;
}

int Physics::contact_age(const SceneObject& a, const SceneObject& b) {
  ensure_built();
  auto key = [](std::uint64_t x, std::uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; };
  const PairKey want = key(a.id(), b.id());
  int age = -1;
  for (int i = 0; i < impl_->dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
    const Proxy* p0 = proxy_of(m->getBody0());
    const Proxy* p1 = proxy_of(m->getBody1());
    // Manifolds are compared by the body's object, so asking with a child that just carries one of
    // its colliders gives -1.
    if (key(Impl::contact_object(*p0), Impl::contact_object(*p1)) != want) continue;
    for (int k = 0; k < m->getNumContacts(); ++k)
      if (m->getContactPoint(k).getDistance() < kTouching) age = std::max(age, m->getContactPoint(k).getLifeTime());
  }
  return age;
}

void Physics::visit_collision_objects(const std::function<void(const BulletObject&)>& fn) {
  ensure_built();
  for (auto& p : impl_->proxies) {
    const bool body = p->kind == Proxy::Kind::body;
    // `moves` covers kinematic and rail bodies as well as triggers that ride on a body. The walk
    // is over the live list, so fn must do nothing that remakes proxies, such as marking a change
    // and then casting a ray.
    fn({*p->co, *p->object, p->kind == Proxy::Kind::trigger, body, (body && !p->dynamic) || (!body && p->body_object),
        body && p->dynamic, body && p->rail && !p->rigid->kinematic, body ? p->rigid->mass : 0.0f});
  }
}

bool Physics::may_touch(const btCollisionObject& a, const btCollisionObject& b) const {
  return impl_->may_touch(*proxy_of(&a), *proxy_of(&b));
}

std::size_t Physics::collision_object_count() {
  ensure_built();
  return impl_->proxies.size();
}

}  // namespace engine
