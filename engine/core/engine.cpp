#include "engine/core/engine.hpp"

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

}  // namespace engine
