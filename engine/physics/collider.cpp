#include "engine/physics/collider.hpp"

#include "engine/physics/physics.hpp"

namespace engine {

void Collider::ready() {
  if (Physics* p = physics(); p && object()) p->mark_changed(*object());
}
void Collider::activation_changed(bool) {
  if (Physics* p = physics(); p && object()) p->mark_changed(*object());
}
void Collider::detached() {
  if (Physics* p = physics(); p && object()) p->mark_changed(*object());
}
// A collider that moves to another body (or to none) is rebuilt where it now belongs.
void Collider::hierarchy_changed() {
  if (Physics* p = physics(); p && object()) p->mark_changed(*object());
}

}  // namespace engine
