// Small value types that authored fields and the engine share: colours and references to scene
// objects and to resources. A reference to an object holds its id, never a raw pointer, so it reads
// as null once the object is destroyed instead of dangling.
#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;
// Colours are (r, g, b, a) in 0..1.
using Colour = glm::vec4;

class SceneObject;

// Reading one costs an index and a comparison: it names the object's place in the table of living
// objects and its id, which a later object in that place does not share.
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(const SceneObject* object);
  SceneObject* get() const;
  SceneObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef&) const = default;

 private:
  std::uint64_t id_ = 0;
  std::uint32_t place_ = 0;
};

// A resource named by its path under the content folder ("Trainupgrade/Train3", "Brake"); empty
// means none. The component that holds it decides what kind of resource it is and loads it.
struct ResourceRef {
  std::string path;
  bool operator==(const ResourceRef&) const = default;
};

}  // namespace engine
