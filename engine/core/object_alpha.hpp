// The alpha of whatever shows a scene object, as fades and page animations see it. Core knows
// none of the parts that show an object: each module registers the parts it owns (the screen
// layer its textures and texts, the renderer its mesh materials), and the first part an object
// has, in registration order, is read; every part it has is written. Children are not touched.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {

class SceneObject;

struct AlphaPart {
  // The part's alpha; nothing when the object lacks the part (or the part shows nothing).
  std::function<std::optional<float>(const SceneObject&)> get;
  // Writes the alpha; false when the object lacks the part.
  std::function<bool(SceneObject&, float)> set;
};

// Registers a part by name; registering a name again replaces it and keeps its place.
void add_alpha_part(const std::string& name, AlphaPart part);

std::optional<float> object_alpha(const SceneObject& object);
// False when the object has nothing that shows an alpha.
bool set_object_alpha(SceneObject& object, float alpha);

}  // namespace engine
