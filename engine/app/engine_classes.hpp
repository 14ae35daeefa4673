// Registers the engine's own component classes (meshes, screen textures, bodies, colliders, audio
// sources, track pieces ...) under the names scene files use. Each module adds its line here.
#pragma once

namespace engine {

void register_engine_classes();

}  // namespace engine
