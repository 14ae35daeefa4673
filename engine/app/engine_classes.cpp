#include "engine/app/engine_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/screen/screen_draws.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"

namespace engine {

void register_engine_classes() {
  auto& c = classes();
  c.add<MeshRenderer>("MeshRenderer");
  c.add<ScreenTexture>("ScreenTexture");
  c.add<ScreenText>("ScreenText");
  c.add<Text3D>("Text3D");
  register_screen_properties();
}

}  // namespace engine
