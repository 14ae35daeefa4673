#include "engine/physics/collider.hpp"

#include "engine/physics/physics.hpp"

namespace engine {

void Collider::ready() {
  if (Physics* p = physics()) p->mark_dirty();
}
void Collider::activation_changed(bool) {
  if (Physics* p = physics()) p->mark_dirty();
}
void Collider::detached() {
  if (Physics* p = physics()) p->mark_dirty();
}

}  // namespace engine
