// Collision shapes on scene objects: box, sphere, capsule, cylinder, each solid or a trigger. A
// collider belongs to the nearest rigid body on its object or above it (it moves with that body);
// without one it is fixed scenery that the game may still move by hand. Sizes are in the object's
// own units and scaled by its world scale when the physics builds its shapes; a change of size or
// scale after that needs `Physics::mark_changed(object)`.
#pragma once
#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

enum class ShapeKind { box, sphere, capsule, cylinder };

class Collider : public Component {
 public:
  explicit Collider(ShapeKind k) : kind(k) {}
  ShapeKind kind;
  bool trigger = false;
  Vec3 center{0.0f};
  Vec3 size{1.0f};      // box
  float radius = 0.5f;  // sphere, capsule, cylinder
  float height = 2;     // capsule (end to end), cylinder
  int axis = 1;         // capsule and cylinder: 0 x, 1 y, 2 z

 protected:
  template <class T>
  static void describe_common(ClassBuilder<T>& c) {
    c.field("trigger", static_cast<bool T::*>(&T::trigger)).field("center", static_cast<Vec3 T::*>(&T::center));
  }

 private:
  void ready() override;
  void activation_changed(bool) override;
  void detached() override;
  void hierarchy_changed() override;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ShapeKind::box) {}
  static void describe(ClassBuilder<BoxCollider>& c) {
    describe_common(c);
    c.field("size", static_cast<Vec3 BoxCollider::*>(&BoxCollider::size));
  }
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ShapeKind::sphere) {}
  static void describe(ClassBuilder<SphereCollider>& c) {
    describe_common(c);
    c.field("radius", static_cast<float SphereCollider::*>(&SphereCollider::radius));
  }
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(ShapeKind::capsule) {}
  static void describe(ClassBuilder<CapsuleCollider>& c) {
    describe_common(c);
    c.field("radius", static_cast<float CapsuleCollider::*>(&CapsuleCollider::radius))
        .field("height", static_cast<float CapsuleCollider::*>(&CapsuleCollider::height))
        .field("axis", static_cast<int CapsuleCollider::*>(&CapsuleCollider::axis));
  }
};

class CylinderCollider : public Collider {
 public:
  CylinderCollider() : Collider(ShapeKind::cylinder) {}
  static void describe(ClassBuilder<CylinderCollider>& c) {
    describe_common(c);
    c.field("radius", static_cast<float CylinderCollider::*>(&CylinderCollider::radius))
        .field("height", static_cast<float CylinderCollider::*>(&CylinderCollider::height))
        .field("axis", static_cast<int CylinderCollider::*>(&CylinderCollider::axis));
  }
};

}  // namespace engine
