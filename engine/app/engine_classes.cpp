#include "engine/app/engine_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {

void register_engine_classes() {
  auto& c = classes();
  c.add<MeshRenderer>("MeshRenderer");
  register_physics_classes();
}

}  // namespace engine
