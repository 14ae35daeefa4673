/*
 * Fills the shared class registry with the engine's component types, each under the name written
 * beside it, and adds properties that are worked out from an object's components. It is one plain
 * sequence of calls, but the order counts where one property has to be read before another, so
 * lines cannot be moved about freely.
 */
#include "engine/app/engine_classes.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/clips.hpp"
#include "engine/core/object_properties.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/model_view.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/static_batch.hpp"
#include "engine/render/terrain.hpp"
#include "engine/screen/screen_draws.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"

namespace engine {

void register_engine_classes() {
  auto& c = classes();
  c.add<MeshRenderer>("MeshRenderer");
  c.add<ModelView>("ModelView");
  c.add<StaticBatch>("StaticBatch");
  c.add<Terrain>("Terrain");
  c.add<ScreenTexture>("ScreenTexture");
  c.add<ScreenText>("ScreenText");
  c.add<Text3D>("Text3D");
  register_screen_properties();
  register_mesh_alpha();  // after the screen's parts: an object's screen alpha is read first
  c.add<AudioSource>("AudioSource");
  c.add<Camera>("Camera");
  c.add<Light>("Light");
  c.add<Fog>("Fog");
  c.add<ClipPlayer>("ClipPlayer");
  c.add<ParticleEmitter>("ParticleEmitter");
  register_particle_properties();
  // An object without an AudioSource gives nullopt rather than false, which keeps "has no sound
  // source" apart from "has one that is not playing".
  add_object_property("playing", [](const SceneObject& o) -> std::optional<nlohmann::json> {
    const auto* s = o.get<AudioSource>();
    if (!s) return std::nullopt;
    return s->playing();
  });
  register_physics_classes();
}

}  // namespace engine
