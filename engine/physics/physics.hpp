// The physics module: one Bullet world per Runtime, built from the scene's rigid bodies and
// colliders, stepped only from the fixed step (after the behaviours' physics_step), with rail
// vehicles advanced by rails.hpp and the wheels of free bodies by wheels.hpp just before Bullet steps. After each step
// it delivers contact and trigger calls (enter, stay, exit, in that order) to the behaviours of the objects involved.
// It owns the global layer collision matrix (32 layers, all colliding at first).
//
// Bodies, colliders, track pieces and rail vehicles tell the module when they appear, disappear,
// switch on or off or move to another parent (`mark_changed`); before the next step or ray cast
// only the Bullet objects involved are remade (proxies.hpp), so untouched objects keep their
// contacts. Velocities and rail places live in the components, so remaking loses nothing.
// Trigger enter and exit come from diffing, each step, the set of colliders that truly overlap
// each trigger (a contact test with negative distance); pairs are kept per pair of objects.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/module.hpp"
#include "engine/core/values.hpp"

class btCollisionObject;

namespace engine {

class SceneObject;
class Wheel;

struct RayHit {
  SceneObject* object = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0;
};

class Physics : public Module {
 public:
  Physics();
  ~Physics() override;

  void physics_step(float dt) override;
  // Shows each moving body blended between its last two steps by the clock's leftover fraction.
  void after_physics() override;
  void scene_unloading() override;
  void objects_leaving(const std::vector<SceneObject*>& doomed) override;
  void scene_loaded() override;

  // The object's bodies or colliders changed (and, for the second, something on the rails: a rail
  // vehicle, rail set or track piece). Called by those components; also after changing a
  // collider's size or an object's scale, which nothing notices by itself.
  void mark_changed(const SceneObject& o);
  void mark_rails_changed(const SceneObject& o);
  // A wheel came to life (wheel.hpp); wheels are stepped in the order they came, until their
  // object goes.
  void add_wheel(const std::shared_ptr<Wheel>& wheel);

  // The global layer collision matrix; symmetric.
  void set_layer_collision(int a, int b, bool collide);
  bool layers_collide(int a, int b) const;

  Vec3 gravity() const { return gravity_; }
  void set_gravity(const Vec3& g);

  // The nearest solid collider along the ray on a layer in `layer_mask`, up to `max_distance`.
  std::optional<RayHit> ray_cast(const Vec3& origin, const Vec3& direction, float max_distance,
                                 std::uint32_t layer_mask = 0xffffffffu, bool hit_triggers = false);

  // How long Bullet has kept the oldest contact point between the two objects (the cache its
  // solver warm-starts from), counted in its refreshes, a few each step; -1 when they do not
  // touch. A contact that carries on untouched keeps counting; one made anew starts from 0.
  int contact_age(const SceneObject& a, const SceneObject& b);

  // For benchmarks that step a bare Bullet world with the same objects under the same rules:
  // each Bullet object and what it stands for, and the test by which two objects may meet, which
  // takes the module's objects or copies that carry their user pointer.
  struct BulletObject {
    const btCollisionObject& object;
    const SceneObject& owner;  // whose pose it takes
    bool trigger = false;      // else a body or fixed scenery
    bool body = false;
    bool moves = false;    // placed by the game or the rails every step, not by the solver
    bool dynamic = false;  // a free body, moved by the solver
    bool rails = false;    // a body on the rails: not kinematic in the scene, moved by rails.hpp
    float mass = 0;        // a body's own
  };
  void visit_collision_objects(const std::function<void(const BulletObject&)>& fn);
  bool may_touch(const btCollisionObject& a, const btCollisionObject& b) const;
  std::size_t collision_object_count();

 private:
  struct Impl;
  void ensure_built();
  std::unique_ptr<Impl> impl_;
  std::uint32_t matrix_[32];
  Vec3 gravity_{0, -9.81f, 0};
};

// The current Runtime's physics module; null when it has none.
Physics* physics();

void register_physics_classes();

}  // namespace engine
