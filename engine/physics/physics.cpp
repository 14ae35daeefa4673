#include "engine/physics/physics.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/pair_events.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/rails.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/track_piece.hpp"

namespace engine {
namespace {

btVector3 bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 gl(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion bt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat gl(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform pose_of(const SceneObject& o) { return btTransform(bt(o.rotation()), bt(o.position())); }

// Solid contacts closer than this count as touching (Bullet keeps points a little apart too).
constexpr float kTouching = 0.01f;

struct Proxy {
  enum class Kind { body, trigger, fixed } kind = Kind::fixed;
  std::weak_ptr<RigidBody> body;     // body: its own; trigger: the body it rides on, if any
  SceneObject* object = nullptr;     // whose pose the Bullet object takes
  SceneObject* body_object = nullptr;  // the object of the body it belongs to; null for scenery
  std::uint64_t group = 0;           // rail set: its own cars never touch each other
  int layer = 0;
  bool rail = false, dynamic = false, kinematic = false, no_collide = false;
  std::vector<SceneObject*> child_objects;  // compound child index -> the collider's object
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionObject> co;
  float applied_mass = -1;
  btTransform written;  // the pose a dynamic body last gave its object
  Vec3 moving{0.0f};     // its velocity going into the step, before the solver meets contacts
};

Proxy* proxy_of(const btCollisionObject* co) { return static_cast<Proxy*>(co->getUserPointer()); }

std::unique_ptr<btCollisionShape> make_shape(const Collider& c, const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  const float smax = std::max({s.x, s.y, s.z});
  switch (c.kind) {
    case ShapeKind::box:
      return std::make_unique<btBoxShape>(bt(glm::abs(c.size) * s * 0.5f));
    case ShapeKind::sphere:
      return std::make_unique<btSphereShape>(std::abs(c.radius) * smax);
    case ShapeKind::capsule: {
      const float r = std::abs(c.radius) * smax;
      const float h = std::max(0.0f, std::abs(c.height) * s[std::clamp(c.axis, 0, 2)] - 2 * r);
      if (c.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (c.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case ShapeKind::cylinder: {
      const float r = std::abs(c.radius) * smax;
      const float hh = std::abs(c.height) * 0.5f * s[std::clamp(c.axis, 0, 2)];
      if (c.axis == 0) return std::make_unique<btCylinderShapeX>(btVector3(hh, r, r));
      if (c.axis == 2) return std::make_unique<btCylinderShapeZ>(btVector3(r, r, hh));
      return std::make_unique<btCylinderShape>(btVector3(r, hh, r));
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

// The collider's pose relative to `ref` (the object whose pose the Bullet object takes).
btTransform relative_pose(const Collider& c, const SceneObject& ref) {
  const SceneObject& o = *c.object();
  const Quat inv = glm::inverse(ref.rotation());
  const Vec3 centre = o.to_world_point(c.center);
  return btTransform(bt(inv * o.rotation()), bt(inv * (centre - ref.position())));
}

SceneObject* nearest_with_body(SceneObject* o) {
  for (; o; o = o->parent())
    if (o->get<RigidBody>()) return o;
  return nullptr;
}

SceneObject* nearest_rail_set(SceneObject* o) {
  for (; o; o = o->parent())
    if (o->get<RailSet>()) return o;
  return nullptr;
}

int depth_of(const SceneObject* o) {
  int d = 0;
  for (; o->parent(); o = o->parent()) ++d;
  return d;
}



}  // namespace

struct Physics::Impl {
  Physics* owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      return impl->may_touch(*proxy_of(static_cast<btCollisionObject*>(a->m_clientObject)),
                             *proxy_of(static_cast<btCollisionObject*>(b->m_clientObject)));
    }
  } filter;

  std::vector<std::unique_ptr<Proxy>> proxies;
  std::vector<TrackPiece*> pieces;
  std::vector<RailGroup> groups;
  std::map<PairKey, TriggerPair> triggers;
  std::map<PairKey, ContactPair> contacts;

  explicit Impl(Physics* p) : owner(p) {
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
  }

  ~Impl() { clear(); }

  bool may_touch(const Proxy& a, const Proxy& b) const {
    if (&a == &b || a.no_collide || b.no_collide) return false;
    if (!a.body_object && !b.body_object) return false;  // scenery never meets scenery
    if (a.body_object && a.body_object == b.body_object) return false;
    if (a.group && a.group == b.group) return false;
    return owner->layers_collide(a.layer, b.layer);
  }

  void clear() {
    for (auto& p : proxies) world.removeCollisionObject(p->co.get());
    proxies.clear();
    pieces.clear();
    groups.clear();
  }

  Proxy& add_proxy(Proxy::Kind kind, SceneObject* object) {
    proxies.push_back(std::make_unique<Proxy>());
    Proxy& p = *proxies.back();
    p.kind = kind;
    p.object = object;
    p.layer = object->layer;
    p.compound = std::make_unique<btCompoundShape>(false);
    return p;
  }

  void add_child(Proxy& p, const Collider& c) {
    p.shapes.push_back(make_shape(c, c.object()->lossy_scale()));
    p.compound->addChildShape(relative_pose(c, *p.object), p.shapes.back().get());
    p.child_objects.push_back(c.object());
  }

  void build(World& scene) {
    clear();
    const auto objects = scene.objects();
    std::map<SceneObject*, Proxy*> body_proxy;
    for (SceneObject* o : objects) {
      if (!o->active() || o->destroy_pending()) continue;
      if (auto b = o->get_shared<RigidBody>()) {
        Proxy& p = add_proxy(Proxy::Kind::body, o);
        p.body = b;
        p.body_object = o;
        body_proxy[o] = &p;
      }
    }
    for (SceneObject* o : objects) {
      if (!o->active() || o->destroy_pending()) continue;
      for (const auto& comp : o->components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c) continue;
        SceneObject* owner_obj = nearest_with_body(o);
        Proxy* owner_proxy = owner_obj ? body_proxy[owner_obj] : nullptr;
        if (c->trigger) {
          Proxy& p = add_proxy(Proxy::Kind::trigger, o);
          if (owner_proxy) {
            p.body = owner_proxy->body;
            p.body_object = owner_obj;
          }
          add_child(p, *c);
        } else if (owner_proxy) {
          add_child(*owner_proxy, *c);
        } else {
          Proxy& p = add_proxy(Proxy::Kind::fixed, o);
          add_child(p, *c);
        }
      }
      if (auto* t = o->get<TrackPiece>()) pieces.push_back(t);
    }

    // Coupled sets of rail vehicles.
    std::map<std::uint64_t, std::size_t> group_index;
    for (SceneObject* o : objects) {
      if (!o->active() || o->destroy_pending()) continue;
      auto* v = o->get<RailVehicle>();
      if (!v) continue;
      if (Proxy* p = body_proxy[o]) p->rail = true;  // never a free body, bound or not
      if (!v->bound && !bind_vehicle(*v, pieces)) {
        warn_once(o->name + ": rail vehicle is not on any track piece (nearer than 3 m); it stays where it is");
        continue;
      }
      SceneObject* set = nearest_rail_set(o);
      std::uint64_t key = set ? set->id() : o->id();
      auto [it, fresh] = group_index.try_emplace(key, groups.size());
      if (fresh) groups.emplace_back();
      groups[it->second].vehicles.push_back(v);
      if (Proxy* p = body_proxy[o]) {
        p->rail = true;
        p->group = key;
      }
    }
    for (auto& g : groups) {
      std::stable_sort(g.vehicles.begin(), g.vehicles.end(), [](RailVehicle* a, RailVehicle* b) {
        return depth_of(a->object()) < depth_of(b->object());
      });
      // Cars of one set move together; a newly shown car takes the set's speed.
      for (RailVehicle* v : g.vehicles) v->speed = g.vehicles.front()->speed;
    }

    for (auto& pp : proxies) {
      Proxy& p = *pp;
      if (p.kind == Proxy::Kind::trigger && p.body_object)
        if (Proxy* owner_proxy = body_proxy[p.body_object]) p.group = owner_proxy->group;
      if (p.kind == Proxy::Kind::body) {
        auto b = p.body.lock();
        p.kinematic = b->kinematic;
        p.dynamic = !p.rail && !b->kinematic;
        btCollisionShape* shape = p.compound.get();
        if (p.compound->getNumChildShapes() == 0) {
          p.shapes.push_back(std::make_unique<btSphereShape>(0.05f));
          shape = p.shapes.back().get();
          p.no_collide = true;
        }
        btVector3 inertia(0, 0, 0);
        float mass = p.dynamic ? std::max(b->mass, 1e-4f) : 0;
        if (p.dynamic) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose_of(*p.object);
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        auto rb = std::make_unique<btRigidBody>(info);
        p.applied_mass = mass;
        if (!p.dynamic) {
          rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
          rb->setActivationState(DISABLE_DEACTIVATION);
        } else {
          rb->setLinearVelocity(bt(b->velocity_));
          rb->setAngularVelocity(bt(b->angular_velocity_));
          rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        }
        p.written = info.m_startWorldTransform;
        p.co = std::move(rb);
      } else {
        p.co = std::make_unique<btCollisionObject>();
        p.co->setCollisionShape(p.compound.get());
        p.co->setWorldTransform(pose_of(*p.object));
        if (p.kind == Proxy::Kind::trigger)
          p.co->setCollisionFlags(p.co->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        p.co->setActivationState(DISABLE_DEACTIVATION);
      }
      p.co->setUserPointer(&p);
      if (p.kind == Proxy::Kind::body)
        world.addRigidBody(static_cast<btRigidBody*>(p.co.get()), 1, -1);
      else
        world.addCollisionObject(p.co.get(), 1, -1);
    }
  }

  // True when a proxy no longer matches its object (layer or kinematic switch changed).
  bool stale() const {
    for (const auto& p : proxies) {
      if (p->object->layer != p->layer) return true;
      if (p->kind == Proxy::Kind::body)
        if (auto b = p->body.lock(); !b || b->kinematic != p->kinematic) return true;
    }
    return false;
  }

  void before_step(float dt) {
    for (auto& g : groups) step_rail_group(g, dt, owner->gravity(), pieces);
    for (auto& pp : proxies) {
      Proxy& p = *pp;
      if (!p.dynamic) {
        // Scenery and triggers may be moved by the game; kinematic bodies by the rails or by hand.
        p.co->setWorldTransform(pose_of(*p.object));
        if (p.kind == Proxy::Kind::body)
          if (auto b = p.body.lock()) p.moving = b->velocity_;
        continue;
      }
      auto b = p.body.lock();
      auto* rb = static_cast<btRigidBody*>(p.co.get());
      btTransform now = pose_of(*p.object);
      if (!(now == p.written)) {
        rb->setWorldTransform(now);
        rb->setInterpolationWorldTransform(now);
        rb->activate();
      }
      if (b->mass != p.applied_mass) {
        float mass = std::max(b->mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
        p.applied_mass = b->mass;
      }
      rb->setGravity(b->use_gravity ? bt(owner->gravity()) : btVector3(0, 0, 0));
      if (b->velocity_written_) rb->setLinearVelocity(bt(b->velocity_));
      if (b->angular_velocity_written_) rb->setAngularVelocity(bt(b->angular_velocity_));
      b->velocity_written_ = b->angular_velocity_written_ = false;
      rb->setLinearVelocity(rb->getLinearVelocity() * std::max(0.0f, 1 - b->drag * dt));
      rb->setAngularVelocity(rb->getAngularVelocity() * std::max(0.0f, 1 - b->angular_drag * dt));
      if (b->pending_force_ != Vec3(0.0f) || b->pending_torque_ != Vec3(0.0f)) {
        rb->applyCentralForce(bt(b->pending_force_));
        rb->applyTorque(bt(b->pending_torque_));
        rb->activate();
      }
      p.moving = gl(rb->getLinearVelocity());
    }
  }

  void after_step() {
    for (auto& pp : proxies) {
      Proxy& p = *pp;
      if (p.kind != Proxy::Kind::body) continue;
      auto b = p.body.lock();
      if (!b) continue;
      b->clear_pending();
      if (p.rail) continue;
      auto* rb = static_cast<btRigidBody*>(p.co.get());
      if (p.dynamic) {
        btVector3 w = rb->getAngularVelocity();
        const float limit = std::max(b->max_angular_velocity, 0.0f);
        if (w.length() > limit) rb->setAngularVelocity(w.length() > 0 ? w * (limit / w.length()) : w);
        const btTransform& t = rb->getWorldTransform();
        p.object->set_position(gl(t.getOrigin()));
        p.object->set_rotation(gl(t.getRotation()));
        p.written = pose_of(*p.object);
      }
      b->velocity_ = gl(rb->getLinearVelocity());
      b->angular_velocity_ = gl(rb->getAngularVelocity());
    }
  }

  // Bodies whose shown pose is blended: those the physics moves (free bodies, rail vehicles),
  // not kinematic ones that the game places by hand.
  static bool blends(const Proxy& p, const RigidBody& b) { return b.interpolate && (p.dynamic || p.rail); }

  void begin_step(float share, float dt) {
    for (auto& pp : proxies)
      if (pp->kind == Proxy::Kind::body)
        if (auto b = pp->body.lock()) b->begin_step(share, dt);
  }

  // Before a step: where each body stands now (wherever the game may have put it); after it:
  // where the step left it.
  void record_poses(bool after) {
    for (auto& pp : proxies) {
      if (pp->kind != Proxy::Kind::body) continue;
      auto b = pp->body.lock();
      if (!b) continue;
      RigidBody::Pose& pose = after ? b->current_pose_ : b->previous_pose_;
      pose.position = pp->object->position();
      pose.rotation = pp->object->rotation();
      if (after) b->has_step_poses_ = true;
    }
  }

  void show_blended(float fraction) {
    for (auto& pp : proxies) {
      if (pp->kind != Proxy::Kind::body) continue;
      auto b = pp->body.lock();
      if (!b) continue;
      SceneObject& o = *pp->object;
      if (!b->has_step_poses_ || !blends(*pp, *b)) {
        o.clear_shown_pose();
        continue;
      }
      const RigidBody::Pose& from = b->previous_pose_;
      const RigidBody::Pose& to = b->current_pose_;
      // Moved by hand since the step: shown where it was put.
      if (o.position() != to.position || o.rotation() != to.rotation) continue;
      o.set_shown_pose(glm::mix(from.position, to.position, fraction), glm::slerp(from.rotation, to.rotation, fraction));
    }
  }

  static Vec3 velocity_of(const Proxy& p) { return p.kind == Proxy::Kind::body ? p.moving : Vec3(0.0f); }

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
      if (points.empty()) continue;
      std::uint64_t a = contact_object(*p0), b = contact_object(*p1);
      if (a == b) continue;
      Vec3 rel = velocity_of(*p0) - velocity_of(*p1);
      if (a > b) {
        std::swap(a, b);
        rel = -rel;
        for (auto& cp : points) cp.normal = -cp.normal;
      }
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
        SceneObject* other_obj = other->object;
        if (index >= 0 && index < static_cast<int>(other->child_objects.size())) other_obj = other->child_objects[index];
        TriggerPair pair{t.object->id(), t.body_object ? t.body_object->id() : 0, other_obj->id(),
                         other->body_object ? other->body_object->id() : 0};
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

Physics::Physics() : impl_(std::make_unique<Impl>(this)) {
  std::fill(std::begin(matrix_), std::end(matrix_), 0xffffffffu);
  impl_->world.setGravity(bt(gravity_));
}

Physics::~Physics() = default;

void Physics::set_layer_collision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    warn("layer collision " + std::to_string(a) + " / " + std::to_string(b) + ": layers run from 0 to 31");
    return;
  }
  const std::uint32_t before_a = matrix_[a], before_b = matrix_[b];
  if (collide) {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
  if (matrix_[a] != before_a || matrix_[b] != before_b) mark_dirty();
}

bool Physics::layers_collide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (matrix_[a] >> b) & 1u;
}

void Physics::set_gravity(const Vec3& g) {
  gravity_ = g;
  impl_->world.setGravity(bt(g));
}

void Physics::ensure_built() {
  if (!dirty_ && impl_->stale()) dirty_ = true;
  if (!dirty_) return;
  dirty_ = false;
  impl_->build(Runtime::current().world);
}

void Physics::objects_leaving(const std::vector<SceneObject*>& doomed) {
  std::set<std::uint64_t> ids;
  for (SceneObject* o : doomed) ids.insert(o->id());
  leave_pairs(impl_->triggers, ids);
  leave_pairs(impl_->contacts, ids);
}

void Physics::scene_unloading() {
  impl_->triggers.clear();
  impl_->contacts.clear();
  impl_->clear();
  mark_dirty();
}

void Physics::physics_step(float dt) {
  ensure_built();
  impl_->begin_step(1.0f / static_cast<float>(1 + Runtime::current().clock.physics_steps_left()), dt);
  impl_->record_poses(false);
  impl_->before_step(dt);
  impl_->world.stepSimulation(dt, 0, dt);
  impl_->after_step();
  impl_->record_poses(true);
  // Calls may switch objects on or off; the world is rebuilt before the next step, and the pairs
  // found here are delivered as found.
  deliver_changes(impl_->contacts, impl_->find_contacts());
  deliver_changes(impl_->triggers, impl_->find_triggers());
}

void Physics::after_physics() { impl_->show_blended(Runtime::current().clock.physics_fraction()); }

std::optional<RayHit> Physics::ray_cast(const Vec3& origin, const Vec3& direction, float max_distance,
                                        std::uint32_t layer_mask, bool hit_triggers) {
  ensure_built();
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
  hit.object = p->body_object ? p->body_object : p->object;
  hit.point = gl(cb.m_hitPointWorld);
  hit.normal = gl(cb.m_hitNormalWorld);
  hit.distance = cb.m_closestHitFraction * max_distance;
  return hit;
}

void Physics::visit_collision_objects(const std::function<void(const btCollisionObject&)>& fn) {
  ensure_built();
  for (auto& p : impl_->proxies) fn(*p->co);
}

std::size_t Physics::collision_object_count() {
  ensure_built();
  return impl_->proxies.size();
}

}  // namespace engine
