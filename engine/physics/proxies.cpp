#include "engine/physics/proxies.hpp"

#include <algorithm>
#include <map>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/track_piece.hpp"

namespace engine {

btTransform pose_of(const SceneObject& o) { return btTransform(bt(o.rotation()), bt(o.position())); }

btTransform body_pose(const Proxy& p) {
  // Most bodies are centred on their object's origin, where the product is the pose itself.
  if (p.centre == Vec3(0.0f)) return pose_of(*p.object);
  return pose_of(*p.object) * btTransform(btQuaternion::getIdentity(), bt(p.centre));
}

void set_object_pose(const Proxy& p, const btTransform& t) {
  const btTransform o = t * btTransform(btQuaternion::getIdentity(), bt(-p.centre));
  p.object->set_position(gl(o.getOrigin()));
  p.object->set_rotation(gl(o.getRotation()));
}

namespace {

std::unique_ptr<btCollisionShape> make_shape(const Collider& c, const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  const float smax = std::max({s.x, s.y, s.z});
  switch (c.kind) {
    case ShapeKind::box: return std::make_unique<btBoxShape>(bt(glm::abs(c.size) * s * 0.5f));
    case ShapeKind::sphere: return std::make_unique<btSphereShape>(std::abs(c.radius) * smax);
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
  // The centre goes through the full world transform, scale included, and then only ref's position
  // and rotation are undone, so the offset stays in world units, like the shape sizes.
  const Vec3 centre = o.to_world_point(c.center);
  return btTransform(bt(inv * o.rotation()), bt(inv * (centre - ref.position())));
}

void add_child(Proxy& p, const Collider& c) {
  // The compound only points at its children, so `shapes` owns them. Each call also adds one entry
  // to child_objects, so that a child's index means the same in both.
  p.shapes.push_back(make_shape(c, c.object()->lossy_scale()));
  p.compound->addChildShape(relative_pose(c, *p.object), p.shapes.back().get());
  p.child_objects.push_back(c.object()->id());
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

// Takes part in physics: alive, switched on and not about to go.
bool takes_part(const SceneObject* o) { return o && o->active() && !o->destroy_pending(); }

// The object and everything below it down to (not into) the next objects with a body: the
// objects whose colliders belong to a body on `o`, or to the body above it when `o` has none.
void below_down_to_bodies(SceneObject* o, std::set<std::uint64_t>& out) {
  for (SceneObject* c : o->children()) {
    if (c->get<RigidBody>()) continue;
    out.insert(c->id());
    below_down_to_bodies(c, out);
  }
}

}  // namespace

// Being remade is what makes the broadphase put a proxy's pairs to the filter again. Bodies and
// loose proxies go into separate sets because they are rebuilt by different calls.
void Proxies::mark_layers(int a, int b) {
  for (const auto& p : proxies) {
    if (p->layer != a && p->layer != b) continue;
    if (p->kind == Proxy::Kind::body)
      stale_bodies_.insert(p->object->id());
    else
      stale_loose_.insert(p->object->id());
  }
}

void Proxies::leaving(const std::vector<SceneObject*>& doomed) {
  for (SceneObject* o : doomed) {
    remove_body(o->id());
    remove_loose(o->id());
    // A body that survives them still holds their colliders in its compound.
    marked_.insert(o->id());
  }
  tidy();
}

void Proxies::clear() {
  for (auto& p : proxies)
    if (!p->gone) world_.removeCollisionObject(p->co.get());
  proxies.clear();
  body_proxies.clear();
  pieces.clear();
  groups.clear();
  body_.clear();
  loose_.clear();
  owner_.clear();
  group_.clear();
  rail_.clear();
}

void Proxies::notice_switches() {
  for (const auto& p : proxies) {
    const bool moved_layer = p->object->layer != p->layer;
    if (p->kind == Proxy::Kind::body) {
      if (moved_layer || p->rigid->kinematic != p->kinematic) stale_bodies_.insert(p->object->id());
    } else if (moved_layer) {
      stale_loose_.insert(p->object->id());
    }
  }
}

void Proxies::update(World& scene) {
  if (everything_) {
    everything_ = false;
    rails_marked_ = true;
    for (SceneObject* o : scene.objects()) marked_.insert(o->id());
  }
  notice_switches();
  if (marked_.empty() && stale_bodies_.empty() && stale_loose_.empty() && !rails_marked_) return;

  // What to remake: sorted by id, so that proxies are made in the objects' creation order and a
  // run repeats exactly. A body appearing or going moves the colliders below it between its
  // compound and the one above (or the scenery), and the triggers below it ride on another body.
  std::set<std::uint64_t> objects = std::move(stale_loose_), bodies = std::move(stale_bodies_);
  for (std::uint64_t id : marked_) {
    objects.insert(id);
    SceneObject* o = SceneObject::by_id(id);
    if (o && (o->get<RigidBody>() || body_.count(id))) below_down_to_bodies(o, objects);
  }
  marked_.clear();
  stale_loose_.clear();
  stale_bodies_.clear();
  for (std::uint64_t id : objects) {
    if (auto it = owner_.find(id); it != owner_.end()) bodies.insert(it->second);
    if (body_.count(id)) bodies.insert(id);
    SceneObject* o = SceneObject::by_id(id);
    if (!o) continue;
    if (SceneObject* b = nearest_with_body(o)) bodies.insert(b->id());
    if (o->get<RailVehicle>() || rail_.count(id)) rails_marked_ = true;
  }
  if (rails_marked_) regroup(scene, objects, bodies);

  for (std::uint64_t id : bodies) remove_body(id);
  for (std::uint64_t id : objects) remove_loose(id);
  tidy();
  for (std::uint64_t id : bodies) build_body(id);
  for (std::uint64_t id : objects) build_loose(id);
  tidy();
}

void Proxies::regroup(World& scene, std::set<std::uint64_t>& objects, std::set<std::uint64_t>& bodies) {
  rails_marked_ = false;
  pieces.clear();
  groups.clear();
  group_.clear();
  rail_.clear();
  const auto all = scene.objects();
  for (SceneObject* o : all)
    if (takes_part(o))
      if (auto* t = o->get<TrackPiece>()) pieces.push_back(t);

  std::map<std::uint64_t, std::size_t> group_index;
  for (SceneObject* o : all) {
    if (!takes_part(o)) continue;
    auto* v = o->get<RailVehicle>();
    if (!v) continue;
    rail_.insert(o->id());  // never a free body, bound or not
    if (!v->bound && !bind_vehicle(*v, pieces)) {
      warn_once(o->name + ": rail vehicle is not on any track piece (nearer than 3 m); it stays where it is");
      continue;
    }
    SceneObject* set = nearest_rail_set(o);
    const std::uint64_t key = set ? set->id() : o->id();
    auto [it, fresh] = group_index.try_emplace(key, groups.size());
    if (fresh) groups.emplace_back();
    groups[it->second].vehicles.push_back(v);
    group_[o->id()] = key;
  }
  for (auto& g : groups) {
    std::stable_sort(g.vehicles.begin(), g.vehicles.end(),
                     [](RailVehicle* a, RailVehicle* b) { return depth_of(a->object()) < depth_of(b->object()); });
    // Cars of one set move together; a newly shown car takes the set's speed.
    for (RailVehicle* v : g.vehicles) v->speed = g.vehicles.front()->speed;
    for (RailVehicle* v : g.vehicles) g.bodies.push_back(v->object()->get<RigidBody>());
  }

  // Proxies whose rail flag or set no longer match are remade too (the broadphase filter only
  // looks at a pair when it first meets).
  for (const auto& p : proxies) {
    if (p->kind == Proxy::Kind::body) {
      const std::uint64_t id = p->object->id();
      if (p->rail != (rail_.count(id) > 0) || p->group != group_of(id)) bodies.insert(id);
    } else if (p->kind == Proxy::Kind::trigger && p->body_object) {
      if (p->group != group_of(p->body_object->id())) objects.insert(p->object->id());
    }
  }
}

std::uint64_t Proxies::group_of(std::uint64_t body_id) const {
  auto it = group_.find(body_id);
  return it == group_.end() ? 0 : it->second;
}

void Proxies::take_out(Proxy& p) {
  // Bodies asleep on it would otherwise hang in the air where it was.
  wake_near(p);
  world_.removeCollisionObject(p.co.get());
  // Only flagged here: tidy frees the proxy later, so the pointers in body_ and loose_ stay valid
  // until their entries are erased.
  p.gone = true;
}

void Proxies::remove_body(std::uint64_t id) {
  auto it = body_.find(id);
  if (it == body_.end()) return;
  Proxy& p = *it->second;
  // An owner_ entry is erased only while it still names this body. An object with two colliders is
  // listed twice, and its second turn finds nothing.
  for (std::uint64_t child : p.child_objects)
    if (auto o = owner_.find(child); o != owner_.end() && o->second == id) owner_.erase(o);
  take_out(p);
  body_.erase(it);
}

void Proxies::remove_loose(std::uint64_t id) {
  auto it = loose_.find(id);
  if (it == loose_.end()) return;
  for (Proxy* p : it->second) take_out(*p);
  loose_.erase(it);
}

void Proxies::tidy() {
  std::erase_if(proxies, [](const std::unique_ptr<Proxy>& p) { return p->gone; });
  body_proxies.clear();
  for (const auto& p : proxies)
    if (p->kind == Proxy::Kind::body) body_proxies.push_back(p.get());
}

Proxy& Proxies::add_proxy(Proxy::Kind kind, SceneObject* object) {
  // Held by pointer, so a Proxy keeps its address as the vector grows; body_, loose_ and Bullet's
  // user pointers depend on that.
  proxies.push_back(std::make_unique<Proxy>());
  Proxy& p = *proxies.back();
  p.kind = kind;
  p.object = object;
  // A body's compound has this one layer; the layers of the child objects whose colliders it holds
  // are not looked at.
  p.layer = object->layer;
  p.compound = std::make_unique<btCompoundShape>(false);
  return p;
}

void Proxies::build_body(std::uint64_t id) {
  SceneObject* o = SceneObject::by_id(id);
  if (!takes_part(o)) return;
  auto b = o->get_shared<RigidBody>();
  if (!b) return;
  Proxy& p = add_proxy(Proxy::Kind::body, o);
  p.body = b;
  p.rigid = b.get();
  p.body_object = o;
  p.rail = rail_.count(id) > 0;
  p.group = group_of(id);
  // Its solid colliders and those below it down to the next body; triggers are proxies of their own.
  auto gather = [&](auto& self, SceneObject* from) -> void {
    for (const auto& comp : from->components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && !c->trigger) {
        add_child(p, *c);
        owner_[from->id()] = id;
      }
    for (SceneObject* child : from->children())
      if (child->active_self() && !child->destroy_pending() && !child->get<RigidBody>()) self(self, child);
  };
  gather(gather, o);
  // The Bullet body's frame is its centre of mass: the shapes sit around it.
  p.centre = b->centre_of_mass;
  if (p.centre != Vec3(0.0f))
    for (int i = 0; i < p.compound->getNumChildShapes(); ++i)
      p.compound->updateChildTransform(
          i, btTransform(btQuaternion::getIdentity(), bt(-p.centre)) * p.compound->getChildTransform(i), false);
  if (p.compound->getNumChildShapes() > 0) p.compound->recalculateLocalAabb();

  p.kinematic = b->kinematic;
  p.dynamic = !p.rail && !b->kinematic;
  btCollisionShape* shape = p.compound.get();
  if (p.compound->getNumChildShapes() == 0) {
    p.shapes.push_back(std::make_unique<btSphereShape>(0.05f));
    shape = p.shapes.back().get();
    p.no_collide = true;
  }
  btVector3 inertia(0, 0, 0);
  const float mass = p.dynamic ? std::max(b->mass, 1e-4f) : 0;
  if (p.dynamic) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = body_pose(p);
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  auto rb = std::make_unique<btRigidBody>(info);
  p.applied_mass = mass;
  if (!p.dynamic) {
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setActivationState(DISABLE_DEACTIVATION);
  } else {
    // Velocities live in the component, so a remade body carries on as it was going.
    rb->setLinearVelocity(bt(b->velocity_));
    rb->setAngularVelocity(bt(b->angular_velocity_));
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  }
  p.written = info.m_startWorldTransform;
  p.co = std::move(rb);
  put_in(p);
  body_[id] = &p;
}

void Proxies::build_loose(std::uint64_t id) {
  SceneObject* o = SceneObject::by_id(id);
  if (!takes_part(o)) return;
  SceneObject* owner_obj = nullptr;
  bool looked = false;
  for (const auto& comp : o->components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c) continue;
    if (!looked) {
      owner_obj = nearest_with_body(o);
      looked = true;
    }
    if (!c->trigger && owner_obj) continue;  // in its body's compound
    // One proxy for each collider, with a compound of one child, so hits are read the same way as
    // for bodies.
    Proxy& p = add_proxy(c->trigger ? Proxy::Kind::trigger : Proxy::Kind::fixed, o);
    if (c->trigger && owner_obj) {
      // The trigger rides on this body: may_touch then keeps it from meeting the body itself and,
      // through the group, the rest of its rail set.
      p.body = owner_obj->get_shared<RigidBody>();
      p.body_object = owner_obj;
      p.group = group_of(owner_obj->id());
    }
    add_child(p, *c);
    p.co = std::make_unique<btCollisionObject>();
    p.co->setCollisionShape(p.compound.get());
    p.co->setWorldTransform(pose_of(*o));
    if (c->trigger) p.co->setCollisionFlags(p.co->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    p.co->setActivationState(DISABLE_DEACTIVATION);
    put_in(p);
    loose_[id].push_back(&p);
  }
}

void Proxies::put_in(Proxy& p) {
  // Must come before adding: the broadphase asks the filter at once about boxes already there, and
  // the filter reads this pointer.
  p.co->setUserPointer(&p);
  if (p.kind == Proxy::Kind::body)
    world_.addRigidBody(static_cast<btRigidBody*>(p.co.get()), 1, -1);
  else
    world_.addCollisionObject(p.co.get(), 1, -1);
  // Bodies asleep where it appears would otherwise never feel it.
  wake_near(p);
}

// Wakes the dynamic bodies whose bounds come within 5 cm of the proxy's; the margin catches bodies
// that rest with a small gap.
void Proxies::wake_near(const Proxy& p) {
  struct Wake : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!co->isStaticOrKinematicObject()) co->activate();
      return true;
    }
  } wake;
  btVector3 lo, hi;
  p.co->getCollisionShape()->getAabb(p.co->getWorldTransform(), lo, hi);
  const btVector3 margin(0.05f, 0.05f, 0.05f);
  world_.getBroadphase()->aabbTest(lo - margin, hi + margin, wake);
}

}  // namespace engine
