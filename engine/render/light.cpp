#include "engine/render/light.hpp"

namespace engine {

void Light::describe(ClassBuilder<Light>& c) {
  c.field("colour", &Light::colour).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
}

void Fog::describe(ClassBuilder<Fog>& c) {
  c.field("colour", &Fog::colour).field("start", &Fog::start).field("end", &Fog::end);
}

}  // namespace engine
