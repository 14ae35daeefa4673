// The World owns every scene object and delivers the lifecycle calls that depend on an object's
// existence: creation calls when objects are born or first activated, the end of routines and
// delayed calls when they are deactivated or destroyed, and destruction at the end of the frame.
// Nothing is removed from the object list while it is walked; walks use a snapshot.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"

namespace engine {

class Behaviour;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  static World* current();

  // A new, empty, living object.
  SceneObject* create(std::string name, SceneObject* parent = nullptr);
  // An object that is not yet born: it may be filled in (components, fields, children) and is then
  // brought to life with `bring_to_life`, which delivers the creation calls in list order.
  SceneObject* create_unborn(std::string name, SceneObject* parent = nullptr);
  void bring_to_life(const std::vector<SceneObject*>& objects);

  // Destroys the object and its children at the end of the frame, or after `delay` seconds of game
  // time (and then at the end of that frame).
  void destroy(SceneObject* object, float delay = 0);
  // Destroys everything except the objects that survive scene loads and those in `keep`, at once.
  void clear_scene(const std::vector<SceneObject*>& keep = {});
  // Destroys everything, survivors too.
  void clear_all();
  // Frees the objects whose destruction fell due.
  void end_of_frame();
  // Frees objects that never came to life (a file that failed half way), at once and alone:
  // objects waiting for the end of the frame stay until then.
  void discard_unborn(const std::vector<SceneObject*>& unborn) { remove_now(unborn); }

  // First active object with that name / tag, in creation order.
  SceneObject* find(std::string_view name) const;
  SceneObject* find_with_tag(std::string_view tag) const;
  std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
  // Any object with that name: an active one before an inactive one.
  SceneObject* find_any(std::string_view name) const;
  std::vector<SceneObject*> roots() const;
  // Every object, in creation order (a snapshot: safe to create or destroy while walking it).
  std::vector<SceneObject*> objects() const;
  std::size_t size() const { return objects_.size(); }

  // Calls fn for every behaviour of every object of the snapshot.
  void for_each_behaviour(const std::function<void(Behaviour&)>& fn) const;

  // Told which objects are about to be freed, while they are still whole (the Runtime passes it
  // on to the modules).
  std::function<void(const std::vector<SceneObject*>&)> before_removal;

  // Called by SceneObject.
  void activation_changed(SceneObject& object, bool active);
  void component_added(SceneObject& object, Component& component);

 private:
  void deliver_creation(SceneObject& object);
  void mark_destroyed(SceneObject& object);
  void remove_now(const std::vector<SceneObject*>& doomed);

  std::uint64_t next_id_ = 1;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  bool has_pending_destruction_ = false;
  World* previous_ = nullptr;
};

}  // namespace engine
