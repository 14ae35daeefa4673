// The World owns every scene object and delivers the lifecycle calls that depend on an object's
// existence: creation calls when objects are born or first activated, the end of routines and
// delayed calls when they are deactivated or destroyed, and destruction at the end of the frame.
// Nothing is removed from the object list while it is walked; walks use a snapshot.
//
// It also keeps, for each of the frame's passes, the list of live behaviours that pass calls, so
// that a pass walks only those. A behaviour joins or leaves the lists the moment it is created,
// switched on or off, its object (or an ancestor) activated or deactivated, or its object freed;
// the Runtime moves it on after its first frame. Calling the behaviours is the Runtime's work.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour_lists.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

class Behaviour;

// The frame's passes over behaviours, in the order runtime.hpp gives them.
enum class Pass { first_frame, physics_step, frame, gui };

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
  // Calls fn for the objects made after the one with id `after`, newest first, without taking a
  // snapshot of all of them: fn may add components but must make or destroy no object.
  template <class F>
  void each_newer(std::uint64_t after, F&& fn) const {
    for (auto it = objects_.rbegin(); it != objects_.rend() && (*it)->id() > after; ++it) fn(**it);
  }
  // Grows whenever what find and its kin can see may have changed: an object made, brought to
  // life or freed, or switched on or off in the hierarchy. Renaming or retagging an object while
  // the game runs is not counted (names and tags come from the scene files). Kept references
  // (kept_ref.hpp) look for a missing object again only after it grew.
  std::uint64_t changes() const { return changes_; }
  void note_change() { ++changes_; }
  // Tells this world from every other one the process has made (object ids start again in each).
  std::uint64_t serial() const { return serial_; }

  // Calls fn for every behaviour of every object of the snapshot.
  void for_each_behaviour(const std::function<void(Behaviour&)>& fn) const;

  // Calls fn, in creation order, for the behaviours of the pass: for `first_frame` the live ones
  // that have not had it, for the others the live ones that have and whose class overrides that
  // call. Calls may change the lists meanwhile (behaviour_lists.hpp says what the pass then sees);
  // a behaviour switched off after the pass began is still visited, so fn checks is_live().
  template <class F>
  void for_each_in(Pass pass, F&& fn) {
    lists_[static_cast<std::size_t>(pass)].walk(next_id_, fn);
  }
  // Puts the behaviour on the lists its state now calls for. Called whenever that state changes.
  void relist(Behaviour& b);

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
  void unlist(Behaviour& b);
  void relist_all(SceneObject& object);

  std::uint64_t next_id_ = 1;
  std::uint64_t changes_ = 0;
  std::uint64_t serial_;
  std::array<BehaviourList, 4> lists_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  bool has_pending_destruction_ = false;
  World* previous_ = nullptr;
};

}  // namespace engine
