// The alpha of whatever shows a scene object: its screen texture, screen text, 3D text or the
// materials of its mesh renderer (the first of these it has is read; all of them are written).
// What fades and page animations change; the object's children are not touched.
#pragma once
#include <optional>

namespace engine {

class SceneObject;

std::optional<float> object_alpha(const SceneObject& object);
// False when the object has nothing that shows an alpha.
bool set_object_alpha(SceneObject& object, float alpha);

}  // namespace engine
