// A scene object: name, tag, layer, active flag, its place in the hierarchy, its transform and its
// components. Objects are made and destroyed only through the World (world.hpp), which owns them;
// everything else holds raw pointers for the length of a call, or ObjectRefs across frames.
//
// Coordinates: x right, y up, z forward (left-handed as seen on screen); an object's forward is its
// local +z, right is +x. Rotations are quaternions; scene files write them as Euler angles in
// degrees.
//
// World and shown transforms are cached. Every change of a local transform, a shown pose or a
// parent marks the object and its subtree stale, and a read recomputes only what is stale (from
// the nearest fresh ancestor down). A stale object's descendants are always stale too, so marking
// stops at the first one that already is. Objects are read and moved from one thread only.
//
// Whether an object is active in the hierarchy is kept too, set for the whole subtree the moment
// its own flag or its parent changes and before any component hears of it; its components are
// told at once, so neither an object nor a behaviour walks up its ancestors to answer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/arena.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

class SceneObject {
 public:
  SceneObject(std::uint64_t id, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::uint64_t id() const { return id_; }
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  // Built from a scene or template file, rather than made by code while the game runs (a model's
  // nodes, a wheel's helper object): a copy takes the one and leaves the other to its components.
  bool from_file = false;

  // Active: its own flag, and in the hierarchy (its own and all its ancestors').
  bool active_self() const { return active_self_; }
  bool active() const { return active_; }
  void set_active(bool on);

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  SceneObject* child(std::string_view child_name) const;
  // Moves this object under `new_parent` (null: to the top level). With `keep_world` the world
  // position, rotation and scale stay as they were; otherwise the local ones do.
  void set_parent(SceneObject* new_parent, bool keep_world = true);

  // Local transform, relative to the parent.
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p);
  void set_local_rotation(const Quat& q);
  void set_local_scale(const Vec3& s);

  // World transform.
  Vec3 position() const { return Vec3(world_matrix()[3]); }
  Quat rotation() const;
  Vec3 lossy_scale() const;
  void set_position(const Vec3& p);
  void set_rotation(const Quat& q);
  Mat4 world_matrix() const;
  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  // Turns so that forward points at `target`.
  void look_at(const Vec3& target, const Vec3& world_up = Vec3(0, 1, 0));
  // Turns about its own axes by Euler angles in degrees (x, then y, then z).
  void turn(const Vec3& degrees);
  Vec3 to_world_point(const Vec3& local) const;
  Vec3 to_world_direction(const Vec3& local) const;

  // The pose the player sees. Physics moves bodies in fixed steps and blends what is shown
  // between the last two steps (set_shown_pose, world space); an object without a blended pose of
  // its own is shown where its parent is shown, at its local place. Behaviours and scripts read
  // the simulated pose above; the renderer, cameras and sounds read these. Any move by hand ends
  // the blend at once, so a teleport is never smeared.
  void set_shown_pose(const Vec3& position, const Quat& rotation);
  void clear_shown_pose();
  bool has_shown_pose() const { return has_shown_; }
  Vec3 shown_position() const { return Vec3(shown_world_matrix()[3]); }
  Quat shown_rotation() const;
  Mat4 shown_world_matrix() const;
  Vec3 shown_forward() const { return glm::normalize(shown_rotation() * Vec3(0, 0, 1)); }

  // Components, in the order they were added.
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  Component* add_component(std::shared_ptr<Component> c);
  template <class T, class... A>
  T* add(A&&... args) {
    return static_cast<T*>(add_component(std::allocate_shared<T>(ArenaAllocator<T>{}, std::forward<A>(args)...)));
  }
  // The first component that is a T, or null. The answer for each T is looked for once and kept
  // until a component is added, so asking every frame costs a short scan of what was asked.
  template <class T>
  T* get() const {
    return static_cast<T*>(found<T>().as);
  }
  template <class T>
  std::shared_ptr<T> get_shared() const {
    const Found& f = found<T>();
    if (!f.as) return nullptr;
    return std::shared_ptr<T>(components_[f.index], static_cast<T*>(f.as));
  }

  // Survives scene loads (with its children).
  bool survives_loads() const;
  void set_survives_loads() { survives_loads_ = true; }

  // Destruction requested; the object goes at the end of the frame.
  bool destroy_pending() const { return destroy_pending_; }

  // Looks an object up by id among the living; null when gone.
  static SceneObject* by_id(std::uint64_t id);

 private:
  friend class World;
  void propagate_activation(bool was_active);
  // Sets `active_` (and its components' copies) in this subtree from the flags and the parent's.
  void refresh_active();
  void propagate_hierarchy_change();
  // Marks this object and its subtree stale: the world transform (and with it the shown one), or
  // the shown one alone.
  void mark_moved();
  void mark_shown_moved();
  void refresh_world() const;
  void refresh_shown() const;

  friend class ObjectRef;
  std::uint64_t id_;
  std::uint32_t place_ = 0;  // in the table of living objects that references read
  bool active_self_ = true;
  bool active_ = true;  // in the hierarchy
  bool survives_loads_ = false;
  bool destroy_pending_ = false;
  bool created_ = false;  // creation calls delivered
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 local_position_{0.0f};
  Quat local_rotation_{1, 0, 0, 0};
  Vec3 local_scale_{1.0f};
  bool has_shown_ = false;
  Vec3 shown_position_{0.0f};
  Quat shown_rotation_{1, 0, 0, 0};
  // The caches; a new object starts stale.
  mutable bool world_stale_ = true;
  mutable bool shown_stale_ = true;
  mutable Mat4 world_matrix_{1.0f};
  mutable Quat world_rotation_{1, 0, 0, 0};
  mutable Vec3 world_scale_{1.0f};
  mutable Mat4 shown_matrix_{1.0f};
  mutable Quat shown_world_rotation_{1, 0, 0, 0};
  std::vector<std::shared_ptr<Component>> components_;

  // What get<T> found for each T asked about (null `as`: none); emptied when a component comes.
  template <class T>
  static constexpr char kTypeKey = 0;
  struct Found {
    const void* type;
    void* as;  // the component as a T*
    std::size_t index;
  };
  mutable std::vector<Found> found_;
  template <class T>
  const Found& found() const {
    for (const Found& f : found_)
      if (f.type == &kTypeKey<T>) return f;
    Found f{&kTypeKey<T>, nullptr, 0};
    for (std::size_t i = 0; i < components_.size(); ++i)
      if (T* t = dynamic_cast<T*>(components_[i].get())) {
        f.as = t;
        f.index = i;
        break;
      }
    return found_.emplace_back(f);
  }
};

}  // namespace engine
