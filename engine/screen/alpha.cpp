/*
 * Reads an object's alpha from the first visual component found, but writes it to all of them, so
 * components that differed are equal after a write.
 */
#include "engine/screen/alpha.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"

namespace engine {

std::optional<float> object_alpha(const SceneObject& object) {
  if (auto* t = object.get<ScreenTexture>()) return t->colour.a;
  if (auto* t = object.get<ScreenText>()) return t->colour.a;
  if (auto* t = object.get<Text3D>()) return t->colour.a;
  // An empty material list has no element 0 to read; otherwise the first material speaks for the
  // whole mesh.
  if (auto* m = object.get<MeshRenderer>(); m && !m->materials.empty()) return m->materials[0].colour.a;
  return std::nullopt;
}

// Stores alpha as given, without clamping; false means no such component was found.
bool set_object_alpha(SceneObject& object, float alpha) {
  bool any = false;
  if (auto* t = object.get<ScreenTexture>()) t->colour.a = alpha, any = true;
  if (auto* t = object.get<ScreenText>()) t->colour.a = alpha, any = true;
  if (auto* t = object.get<Text3D>()) t->colour.a = alpha, any = true;
  if (auto* m = object.get<MeshRenderer>()) {
    for (auto& mat : m->materials) mat.colour.a = alpha;
    any = true;
  }
  return any;
}

}  // namespace engine
