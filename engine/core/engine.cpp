/*
 * Builds objects in the current runtime's world through the scene file builders; a failed build
 * becomes one warning and a null, so callers must test the result, and success hands back the
 * first root.
 */
#include "engine/core/engine.hpp"

#include "engine/core/scene_file.hpp"

namespace engine {

SceneObject* instantiate(const std::string& template_path, const Vec3& position, const Quat& rotation,
                         SceneObject* parent) {
  BuildResult r = instantiate_template(world(), template_path, position, rotation, parent);
  if (!r.ok()) {
    warn(r.error->text());
    return nullptr;
  }
  return r.roots.front();
}

SceneObject* copy(const SceneObject& original) {
  BuildResult r = copy_object(world(), original);
  if (!r.ok()) {
    warn(r.error->text());
    return nullptr;
  }
  return r.roots.front();
}

}  // namespace engine
