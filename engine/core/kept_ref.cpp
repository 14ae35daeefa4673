/*
 * Looks an object up by name or tag and keeps the reference, searching again only when that
 * reference fails and the world's serial or change count has moved.
 */
#include "engine/core/kept_ref.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

bool KeptRef::still_good(const SceneObject* o) const { return o && (by_ == By::any_name || o->active()); }

SceneObject* KeptRef::get() const {
  World* w = World::current();
  SceneObject* o = ref_.get();
  // An id names an object of the world it was found in only.
  if (!w) return nullptr;
  if (looked_in_ == w->serial() && still_good(o)) return o;
  if (looked_in_ == w->serial() && looked_at_ == w->changes()) return nullptr;  // nothing came since
  // Noted before the search, so a miss is remembered as well.
  looked_in_ = w->serial();
  looked_at_ = w->changes();
  switch (by_) {
    case By::name: o = w->find(key_); break;
    case By::tag: o = w->find_with_tag(key_); break;
    case By::any_name: o = w->find_any(key_); break;
  }
  ref_ = ObjectRef(o);
  return o;
}

// Keeping null counts as a look: get() stays null until the world changes.
void KeptRef::keep(const SceneObject* object) {
  ref_ = ObjectRef(object);
  World* w = World::current();
  looked_in_ = w ? w->serial() : 0;
  looked_at_ = w ? w->changes() : 0;
}

void KeptRef::forget() {
  ref_ = ObjectRef();
  looked_in_ = 0;
  looked_at_ = 0;
}

}  // namespace engine
