/*
 * Lets an object's alpha be read and set through the colour of its screen texture, screen text or
 * 3D text, under one named part per component type.
 */
#include "engine/screen/screen_draws.hpp"

#include "engine/core/object_alpha.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"

namespace engine {
namespace {
// Reading gives nullopt and writing gives false when the object has no T, so absence differs from
// an alpha of 0.
template <class T>
AlphaPart colour_alpha() {
  return {[](const SceneObject& o) -> std::optional<float> {
            if (auto* t = o.get<T>()) return t->colour.a;
            return std::nullopt;
          },
          [](SceneObject& o, float a) {
            auto* t = o.get<T>();
            if (t) t->colour.a = a;
            return t != nullptr;
          }};
}
}  // namespace

void register_screen_alpha() {
  add_alpha_part("ScreenTexture", colour_alpha<ScreenTexture>());
  add_alpha_part("ScreenText", colour_alpha<ScreenText>());
  add_alpha_part("Text3D", colour_alpha<Text3D>());
}

}  // namespace engine
