/*
 * Owns the scene objects, gives their behaviours the creation call and keeps one list of
 * behaviours per pass. Objects are made unborn, then brought to life as a batch; destroy only
 * marks them, and end_of_frame removes the marked ones together. relist moves a behaviour between
 * lists when it goes live, finishes its first frame or stops being live, and removal takes it off
 * them before its object is freed.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <typeinfo>
#include <unordered_set>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scheduler.hpp"

namespace engine {
namespace {
World* g_current = nullptr;
std::uint64_t g_worlds = 0;
}  // namespace

// Worlds nest: the newest is current, and its destructor hands back to the one before. Serials
// start at 1 and are not reused, so a world built at an old one's address still differs from it.
World::World() : serial_(++g_worlds), previous_(g_current) { g_current = this; }

World::~World() {
  // Runs while g_current is still unchanged, so code called by the removal can still reach this
  // world through current().
  clear_all();
  if (g_current == this) g_current = previous_;
}

World* World::current() { return g_current; }

SceneObject* World::create_unborn(std::string name, SceneObject* parent) {
  ++changes_;
  objects_.push_back(std::make_unique<SceneObject>(next_id_++, std::move(name)));
  SceneObject* o = objects_.back().get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->active_ = parent->active_;
  }
  return o;
}

SceneObject* World::create(std::string name, SceneObject* parent) {
  SceneObject* o = create_unborn(std::move(name), parent);
  bring_to_life({o});
  return o;
}

// Two passes, so that each object of the batch is marked created and has its components ready
// before the first creation call runs and looks at its neighbours. The second pass tests each
// object only when its turn comes, as an earlier call may have switched it off or marked it
// destroyed.
void World::bring_to_life(const std::vector<SceneObject*>& objects) {
  ++changes_;  // a scene file names its objects after making them
  for (SceneObject* o : objects) {
    o->created_ = true;
    for (auto& c : o->components_) c->ready();
  }
  for (SceneObject* o : objects)
    if (o->active() && !o->destroy_pending_) deliver_creation(*o);
}

void World::deliver_creation(SceneObject& object) {
  // Copy: a creation call may add components to its own object.
  auto comps = object.components_;
  // created_ is set before the call, so a nested delivery cannot make it twice. The active test is
  // repeated for each component: if one call switches the object off, the remaining behaviours get
  // theirs when it is next activated.
  for (auto& c : comps) {
    auto* b = c->as_behaviour();
    if (b && !b->created_ && object.active()) {
      b->created_ = true;
      relist(*b);
      b->created();
    }
  }
}

void World::activation_changed(SceneObject& object, bool active) {
  // An unborn object is left alone; bring_to_life makes its creation calls later.
  if (!object.created_) return;
  if (active) {
    deliver_creation(object);
  } else if (Scheduler* s = Scheduler::current()) {
    s->cancel_object(object.id());
  }
  relist_all(object);
}

void World::component_added(SceneObject& object, Component& component) {
  component.ready();
  auto* b = component.as_behaviour();
  // On an inactive object the call is left to activation_changed.
  if (b && object.active() && !b->created_) {
    b->created_ = true;
    relist(*b);
    b->created();
  }
}

void World::relist_all(SceneObject& object) {
  // By index: relisting calls nothing, but the creation calls above may have added components.
  for (std::size_t i = 0; i < object.components_.size(); ++i)
    if (Behaviour* b = object.components_[i]->as_behaviour()) relist(*b);
}

void World::relist(Behaviour& b) {
  using Listed = Behaviour::Listed;
  // A behaviour waits on the first_frame list until first_frame_done_ is set, then moves to the
  // list of each hook it uses. With kUsesFrame and kUsesGui, relisting takes it off first_frame
  // and adds it to frame and gui. With no hooks it counts as running but is on no list.
  const Listed want = !b.is_live() ? Listed::none : b.first_frame_done_ ? Listed::running : Listed::waiting;
  if (want == b.listed_) return;
  unlist(b);
  if (want == Listed::none) return;
  // Place and hooks are worked out once and then kept, because unlist must remove with the same
  // values that were used to add. The search has no end test: b must be among its object's
  // components.
  if (!b.placed_) {
    const SceneObject& o = *b.object();
    std::uint32_t index = 0;
    while (o.components_[index].get() != &b) ++index;
    b.place_ = {o.id(), index};
    b.hooks_ = b.class_info() ? b.class_info()->hooks : classes().hooks_of(typeid(b));
    b.placed_ = true;
  }
  if (want == Listed::waiting) {
    lists_[static_cast<std::size_t>(Pass::first_frame)].add(b.place_, b);
  } else {
    if (b.hooks_ & kUsesPhysicsStep) lists_[static_cast<std::size_t>(Pass::physics_step)].add(b.place_, b);
    if (b.hooks_ & kUsesFrame) lists_[static_cast<std::size_t>(Pass::frame)].add(b.place_, b);
    if (b.hooks_ & kUsesGui) lists_[static_cast<std::size_t>(Pass::gui)].add(b.place_, b);
  }
  b.listed_ = want;
}

void World::unlist(Behaviour& b) {
  using Listed = Behaviour::Listed;
  if (b.listed_ == Listed::waiting) {
    lists_[static_cast<std::size_t>(Pass::first_frame)].remove(b.place_, b);
  } else if (b.listed_ == Listed::running) {
    if (b.hooks_ & kUsesPhysicsStep) lists_[static_cast<std::size_t>(Pass::physics_step)].remove(b.place_, b);
    if (b.hooks_ & kUsesFrame) lists_[static_cast<std::size_t>(Pass::frame)].remove(b.place_, b);
    if (b.hooks_ & kUsesGui) lists_[static_cast<std::size_t>(Pass::gui)].remove(b.place_, b);
  }
  b.listed_ = Listed::none;
}

// Marks the whole subtree but frees nothing, so pointers to these objects stay good until the
// removal.
void World::mark_destroyed(SceneObject& object) {
  object.destroy_pending_ = true;
  for (SceneObject* c : object.children_) mark_destroyed(*c);
}

void World::destroy(SceneObject* object, float delay) {
  if (!object) return;
  // Without a current scheduler a delayed destruction falls through and is marked at once.
  if (delay > 0) {
    if (Scheduler* s = Scheduler::current()) {
      // Held as a reference by id, since the object may be gone by the time the delay ends; get()
      // then gives null and nothing happens.
      ObjectRef ref(object);
      s->after(delay, [this, ref] {
        if (SceneObject* o = ref.get()) destroy(o);
      });
      return;
    }
  }
  mark_destroyed(*object);
  has_pending_destruction_ = true;
}

void World::end_of_frame() {
  if (!has_pending_destruction_) return;
  // Cleared before the removal, so that a destroy() made during it sets the flag again and is
  // handled at the next end_of_frame.
  has_pending_destruction_ = false;
  std::vector<SceneObject*> doomed;
  for (auto& o : objects_)
    if (o->destroy_pending_) doomed.push_back(o.get());
  remove_now(doomed);
}

void World::remove_now(const std::vector<SceneObject*>& doomed) {
  if (doomed.empty()) return;
  ++changes_;
  // Called while the doomed objects are still whole, listed and linked to their parents.
  if (before_removal) before_removal(doomed);
  // Off the lists before anything goes: a published behaviour outlives its object, but not there.
  for (SceneObject* o : doomed)
    for (auto& c : o->components_)
      if (Behaviour* b = c->as_behaviour()) unlist(*b);
  std::unordered_set<SceneObject*> set(doomed.begin(), doomed.end());
  // A survivor under a doomed parent moves to the top level, keeping its place in the world.
  for (auto& o : objects_)
    if (!set.count(o.get()) && o->parent_ && set.count(o->parent_)) o->set_parent(nullptr, true);
  Scheduler* sched = Scheduler::current();
  for (SceneObject* o : doomed) {
    if (sched) sched->cancel_object(o->id());
    // Only a surviving parent needs its child list mended; a doomed one goes in the same batch.
    if (o->parent_ && !set.count(o->parent_)) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    }
  }
  // Children go before parents so that no object outlives its parent pointer.
  std::vector<std::unique_ptr<SceneObject>> keep, drop;
  keep.reserve(objects_.size());
  for (auto& o : objects_) (set.count(o.get()) ? drop : keep).push_back(std::move(o));
  // The survivors are put in place before the first doomed object is freed, so a destructor that
  // searches the world does not meet half-removed objects.
  objects_ = std::move(keep);
  for (auto it = drop.rbegin(); it != drop.rend(); ++it) it->reset();
}

void World::clear_scene(const std::vector<SceneObject*>& keep) {
  std::unordered_set<SceneObject*> kept(keep.begin(), keep.end());
  std::vector<SceneObject*> doomed;
  for (auto& o : objects_)
    if (!o->survives_loads() && !kept.count(o.get())) doomed.push_back(o.get());
  // Removes at once, without waiting for end_of_frame. A kept object whose parent goes is moved to
  // the top level.
  remove_now(doomed);
}

void World::clear_all() {
  std::vector<SceneObject*> doomed;
  for (auto& o : objects_) doomed.push_back(o.get());
  remove_now(doomed);
}

// The first match in creation order wins. destroy_pending_ is not tested, so a marked object can
// still be found until it is removed.
SceneObject* World::find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name == name && o->active()) return o.get();
  return nullptr;
}

SceneObject* World::find_any(std::string_view name) const {
  // An active object is preferred even when an inactive one of the same name was made earlier.
  if (SceneObject* o = find(name)) return o;
  for (auto& o : objects_)
    if (o->name == name) return o.get();
  return nullptr;
}

SceneObject* World::find_with_tag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->tag == tag && o->active()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::find_all_with_tag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o->tag == tag && o->active()) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> World::roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->parent_) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> World::objects() const {
  std::vector<SceneObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_) out.push_back(o.get());
  return out;
}

// Walks a snapshot of the objects: those made by fn are not visited, while components it adds to
// the current object are. fn may call destroy(), which only marks, but must not remove objects at
// once, as clear_scene does, or the snapshot would dangle.
void World::for_each_behaviour(const std::function<void(Behaviour&)>& fn) const {
  // By index: a call may add components to its own object, which may move the vector.
  for (SceneObject* o : objects()) {
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      if (Behaviour* b = o->components_[i]->as_behaviour()) fn(*b);
  }
}

}  // namespace engine
