// The base of everything that can be attached to a scene object: the game's behaviours and the
// engine's own parts (screen textures, bodies, colliders, audio sources, track pieces). A component
// is owned by its object through a shared pointer, so a published instance can keep its data alive
// after the object is gone; `object()` is null from then on.
#pragma once
#include <memory>

namespace engine {

class SceneObject;
struct ClassInfo;
class Behaviour;

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The object this is attached to; null once that object has been destroyed.
  SceneObject* object() const { return object_; }
  // The registered class of this component; null for one built in code without the registry.
  const ClassInfo* class_info() const { return info_; }

  // Engine hooks, for the engine's own components. `ready` runs once, after the authored fields are
  // set and before any behaviour's creation call on the same object; `activation_changed` whenever
  // the object's active-in-hierarchy state flips; `detached` when the object is destroyed.
  virtual void ready() {}
  virtual void activation_changed(bool /*active*/) {}
  virtual void detached() {}
  // The object, or one of its ancestors, moved to another parent.
  virtual void hierarchy_changed() {}

  // This component as a behaviour, or null; cheaper than a cast in the frame's walks.
  Behaviour* as_behaviour() const { return behaviour_; }
  // Its object lives and is active in the hierarchy (read without reading the object).
  bool on_active_object() const { return object_active_; }

 protected:
  Behaviour* behaviour_ = nullptr;
  // Its object is active in the hierarchy: kept by the object whenever that changes, so that a
  // pass asking each behaviour whether it is live never reads the object itself.
  bool object_active_ = false;

 private:
  friend class SceneObject;
  friend class ClassRegistry;
  SceneObject* object_ = nullptr;
  const ClassInfo* info_ = nullptr;
};

}  // namespace engine
