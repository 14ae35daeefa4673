/*
 * Keeps the hierarchy, the active state and the cached transforms of scene objects in step with
 * each other. A constructed object enters a process-wide table of the living and its destructor
 * takes it out, so references by id can tell whether it is still there. Setters write local values
 * and mark the subtree stale; the const getters recompute on demand, parents first, and store the
 * result in mutable caches. A change of activity runs in two passes: the flags of the whole
 * subtree are settled first, then components and the current World are told.
 */
#include "engine/core/scene_object.hpp"

#include <algorithm>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/world.hpp"

namespace engine {
namespace {
// Every living object by id, and in a table of places that references read (a place is taken
// again by a later object once its object is gone).
struct Living {
  std::unordered_map<std::uint64_t, SceneObject*> by_id;
  std::vector<SceneObject*> places;
  // Indices of emptied places, reused last in, first out, so the table grows no larger than the
  // highest number of objects alive at once.
  std::vector<std::uint32_t> free;
};
Living& living() {
  static Living l;
  return l;
}
}  // namespace

ObjectRef::ObjectRef(const SceneObject* object) : id_(object ? object->id() : 0), place_(object ? object->place_ : 0) {}

// A place alone proves nothing, since it may have a new owner. If object 7 leaves place 3 and
// object 12 takes it, a reference to 7 finds 12 there, the ids differ and the answer is null. Id 0
// stands for no object.
SceneObject* ObjectRef::get() const {
  if (id_ == 0) return nullptr;
  const auto& places = living().places;
  if (place_ >= places.size()) return nullptr;
  SceneObject* o = places[place_];
  return o && o->id_ == id_ ? o : nullptr;
}

SceneObject* SceneObject::by_id(std::uint64_t id) {
  auto it = living().by_id.find(id);
  return it == living().by_id.end() ? nullptr : it->second;
}

SceneObject::SceneObject(std::uint64_t id, std::string object_name) : name(std::move(object_name)), id_(id) {
  Living& l = living();
  // An entry with the same id is overwritten, so a lookup by id finds the newest holder.
  l.by_id[id_] = this;
  if (l.free.empty()) {
    place_ = static_cast<std::uint32_t>(l.places.size());
    l.places.push_back(this);
  } else {
    place_ = l.free.back();
    l.free.pop_back();
    l.places[place_] = this;
  }
}

SceneObject::~SceneObject() {
  // Components are shared and may outlive the object. Each hears detached() while object_ still
  // points here, and loses the pointer right after so that it cannot dangle.
  for (auto& c : components_) {
    c->detached();
    c->object_ = nullptr;
    c->object_active_ = false;
  }
  Living& l = living();
  // Another world's object may have taken this id meanwhile (ids start again in each world).
  if (auto it = l.by_id.find(id_); it != l.by_id.end() && it->second == this) l.by_id.erase(it);
  l.places[place_] = nullptr;
  l.free.push_back(place_);
}

void SceneObject::refresh_active() {
  const bool now = active_self_ && (!parent_ || parent_->active_);
  active_ = now;
  for (auto& c : components_) c->object_active_ = now;
  // A child whose state already matches is skipped with its subtree. One with its own flag off
  // stays inactive whatever happens above, so nothing below it can change either.
  for (SceneObject* child : children_)
    if (child->active_ != (child->active_self_ && now)) child->refresh_active();
}

void SceneObject::set_active(bool on) {
  if (on == active_self_) return;
  bool was = active();
  active_self_ = on;
  refresh_active();
  // Under an inactive ancestor the flag is stored but the effective state stays false, so nobody
  // is told. The flag counts once the ancestor becomes active.
  if (was == active()) return;
  if (World* w = World::current()) w->note_change();
  propagate_activation(was);
}

void SceneObject::propagate_activation(bool was_active) {
  // Only objects whose own flag is on follow a change of an ancestor.
  bool now = active();
  // An object whose creation calls are still to come is passed over together with its subtree.
  if (now == was_active || !created_) return;
  for (auto& c : components_) c->activation_changed(now);
  if (World* w = World::current()) w->activation_changed(*this, now);
  // Iterates over a copy, because the calls made to components may change children_ and invalidate
  // its iterators.
  std::vector<SceneObject*> kids = children_;
  for (SceneObject* child : kids)
    if (child->active_self_) child->propagate_activation(was_active);
}

void SceneObject::propagate_hierarchy_change() {
  for (auto& c : components_) c->hierarchy_changed();
  for (SceneObject* child : children_) child->propagate_hierarchy_change();
}

// Walks up the ancestors, so a flag set on a parent also covers objects attached to it later.
bool SceneObject::survives_loads() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o->survives_loads_) return true;
  return false;
}

// Looks at direct children only; among equal names the first in child order wins.
SceneObject* SceneObject::child(std::string_view child_name) const {
  for (SceneObject* c : children_)
    if (c->name == child_name) return c;
  return nullptr;
}

void SceneObject::set_parent(SceneObject* new_parent, bool keep_world) {
  if (new_parent == parent_) return;
  for (SceneObject* p = new_parent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  bool was = active();
  // Has to be read before the links change, as it is computed through the old parent.
  Mat4 world = world_matrix();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = new_parent;
  if (parent_) parent_->children_.push_back(this);
  refresh_active();
  has_shown_ = false;
  // Marked before components hear of the move, so a transform they read is computed through the
  // new parent.
  mark_moved();
  propagate_hierarchy_change();
  if (keep_world) {
    // From world = parent * local follows local = inverse(parent) * world. Decomposing splits that
    // into position, rotation and scale; skew and perspective are dropped, so a skewed result is
    // not reproduced exactly.
    Mat4 local = parent_ ? glm::inverse(parent_->world_matrix()) * world : world;
    Vec3 skew;
    glm::vec4 persp;
    glm::decompose(local, local_scale_, local_rotation_, local_position_, skew, persp);
    local_rotation_ = glm::normalize(local_rotation_);
    // Needed a second time: the hierarchy calls or the parent's matrix read may have refreshed
    // caches since the first marking, and the local values have just been rewritten.
    mark_moved();
  }
  if (was == active()) return;
  if (World* w = World::current()) w->note_change();
  propagate_activation(was);
}

void SceneObject::mark_moved() {
  // Both flags must be set to stop here. Reading just one kind of transform leaves the other
  // stale, so a single flag says nothing about the caches below.
  if (world_stale_ && shown_stale_) return;  // and so is everything below
  world_stale_ = shown_stale_ = true;
  for (SceneObject* child : children_) child->mark_moved();
}

void SceneObject::mark_shown_moved() {
  if (shown_stale_) return;
  shown_stale_ = true;
  for (SceneObject* child : children_) child->mark_shown_moved();
}

namespace {
// Applied to a point from right to left: scale, then rotation, then translation.
Mat4 compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}
}  // namespace

void SceneObject::refresh_world() const {
  const Mat4 local = compose(local_position_, local_rotation_, local_scale_);
  if (parent_) {
    if (parent_->world_stale_) parent_->refresh_world();
    world_matrix_ = parent_->world_matrix_ * local;
    world_rotation_ = glm::normalize(parent_->world_rotation_ * local_rotation_);
    // Multiplied axis by axis without regard to rotation, so under a rotated parent with uneven
    // scale it only approximates what the matrix does.
    world_scale_ = parent_->world_scale_ * local_scale_;
  } else {
    world_matrix_ = local;
    world_rotation_ = local_rotation_;
    world_scale_ = local_scale_;
  }
  world_stale_ = false;
}

void SceneObject::refresh_shown() const {
  // The parent is brought up to date even when this object has a pose of its own: a fresh object
  // never sits under a stale one, which is what lets marking stop early.
  if (parent_ && parent_->shown_stale_) parent_->refresh_shown();
  if (has_shown_) {
    // The shown pose is already in world space, so the parent's matrix is left out; only the scale
    // comes from the simulated transform.
    shown_matrix_ = compose(shown_position_, shown_rotation_, lossy_scale());
    shown_world_rotation_ = shown_rotation_;
  } else if (parent_) {
    shown_matrix_ = parent_->shown_matrix_ * compose(local_position_, local_rotation_, local_scale_);
    shown_world_rotation_ = glm::normalize(parent_->shown_world_rotation_ * local_rotation_);
  } else {
    shown_matrix_ = compose(local_position_, local_rotation_, local_scale_);
    shown_world_rotation_ = local_rotation_;
  }
  shown_stale_ = false;
}

void SceneObject::set_local_position(const Vec3& p) {
  local_position_ = p;
  has_shown_ = false;
  mark_moved();
}
void SceneObject::set_local_rotation(const Quat& q) {
  local_rotation_ = glm::normalize(q);
  has_shown_ = false;
  mark_moved();
}
// Leaves a shown pose in place, since that holds only position and rotation; the new scale reaches
// the shown matrix through lossy_scale().
void SceneObject::set_local_scale(const Vec3& s) {
  local_scale_ = s;
  mark_moved();
}

Mat4 SceneObject::world_matrix() const {
  if (world_stale_) refresh_world();
  return world_matrix_;
}

Quat SceneObject::rotation() const {
  if (world_stale_) refresh_world();
  return world_rotation_;
}

Vec3 SceneObject::lossy_scale() const {
  if (world_stale_) refresh_world();
  return world_scale_;
}

void SceneObject::set_position(const Vec3& p) {
  // Brings the world point into the parent's space. With an unrotated parent at x = 10 and scale
  // 2, a target of x = 14 gives a local x of 2.
  local_position_ = parent_ ? Vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(p, 1)) : p;
  has_shown_ = false;
  mark_moved();
}

void SceneObject::set_rotation(const Quat& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  has_shown_ = false;
  mark_moved();
}

void SceneObject::set_shown_pose(const Vec3& position, const Quat& rotation) {
  // A body at rest is given the same pose every frame; its subtree need not be redone.
  if (has_shown_ && position == shown_position_ && rotation == shown_rotation_) return;
  has_shown_ = true;
  shown_position_ = position;
  shown_rotation_ = rotation;
  // Marks the shown caches alone, as the simulated transform does not depend on the shown pose.
  mark_shown_moved();
}

void SceneObject::clear_shown_pose() {
  if (!has_shown_) return;
  has_shown_ = false;
  mark_shown_moved();
}

Quat SceneObject::shown_rotation() const {
  if (shown_stale_) refresh_shown();
  return shown_world_rotation_;
}

Mat4 SceneObject::shown_world_matrix() const {
  if (shown_stale_) refresh_shown();
  return shown_matrix_;
}

Vec3 SceneObject::forward() const { return glm::normalize(rotation() * Vec3(0, 0, 1)); }
Vec3 SceneObject::right() const { return glm::normalize(rotation() * Vec3(1, 0, 0)); }
Vec3 SceneObject::up() const { return glm::normalize(rotation() * Vec3(0, 1, 0)); }

void SceneObject::look_at(const Vec3& target, const Vec3& world_up) {
  Vec3 dir = target - position();
  // A target at the object's own position gives no direction, and normalizing a zero vector would
  // yield NaN; the rotation is kept.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // An up vector nearly parallel to the view direction, within about 0.8 degrees, leaves the roll
  // undefined, so z takes its place. This is the case when looking straight up with the default
  // up.
  Vec3 up_axis = std::fabs(glm::dot(dir, glm::normalize(world_up))) > 0.9999f ? Vec3(0, 0, 1) : world_up;
  // quatLookAtRH looks along -z; our forward is +z.
  set_rotation(glm::quatLookAtRH(-dir, up_axis));
}

void SceneObject::turn(const Vec3& degrees) {
  Quat q = glm::angleAxis(glm::radians(degrees.x), Vec3(1, 0, 0));
  q = q * glm::angleAxis(glm::radians(degrees.y), Vec3(0, 1, 0));
  q = q * glm::angleAxis(glm::radians(degrees.z), Vec3(0, 0, 1));
  // Multiplying on the right turns about the object's own axes. From no rotation, 90 degrees about
  // y takes local forward from +z to +x.
  set_local_rotation(local_rotation_ * q);
}

Vec3 SceneObject::to_world_point(const Vec3& local) const { return Vec3(world_matrix() * glm::vec4(local, 1)); }
Vec3 SceneObject::to_world_direction(const Vec3& local) const { return rotation() * local; }

Component* SceneObject::add_component(std::shared_ptr<Component> c) {
  c->object_ = this;
  c->object_active_ = active_;
  components_.push_back(std::move(c));
  // A kept answer of "none" could be wrong now that there is one more component.
  found_.clear();
  // Taken before the World is told, since that call might add further components and back() would
  // then be another one.
  Component* raw = components_.back().get();
  if (created_) {
    // Added to a living object: it joins the lifecycle at once.
    if (World* w = World::current()) w->component_added(*this, *raw);
  }
  return raw;
}

}  // namespace engine
