#include "engine/render/light.hpp"

#include "engine/render/render_lists.hpp"

namespace engine {

void Light::describe(ClassBuilder<Light>& c) {
  c.field("colour", &Light::colour).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
}

void Fog::describe(ClassBuilder<Fog>& c) {
  c.field("colour", &Fog::colour).field("start", &Fog::start).field("end", &Fog::end);
}

void Light::ready() { join_live(this); }
void Light::detached() { leave_live(this); }
void Fog::ready() { join_live(this); }
void Fog::detached() { leave_live(this); }

}  // namespace engine
