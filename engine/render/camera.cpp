#include "engine/render/camera.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/render_lists.hpp"

namespace engine {

void Camera::describe(ClassBuilder<Camera>& c) {
  c.field("field_of_view", &Camera::field_of_view)
      .field("near", &Camera::near_plane)
      .field("far", &Camera::far_plane)
      .field("sky", &Camera::sky)
      .field("horizon", &Camera::horizon);
}

void Camera::ready() { join_live(this); }
void Camera::detached() { leave_live(this); }

Camera* Camera::main() {
  if (!Runtime::exists()) return nullptr;
  // The first in the order the objects were made, which is the order of their ids.
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (Camera* c : live<Camera>()) {
    const SceneObject* o = c->object();
    if (!o || !o->active() || o->destroy_pending()) continue;
    if (o->tag == "MainCamera" && (!tagged || o->id() < tagged->object()->id())) tagged = c;
    if (!first || o->id() < first->object()->id()) first = c;
  }
  return tagged ? tagged : first;
}

Mat4 Camera::view() const {
  const SceneObject* o = object();
  if (!o) return Mat4(1.0f);
  // The object's right is the screen's right, its up the screen's up, and it looks along its
  // forward. With forward +z and right +x this basis is a mirror image of OpenGL's eye space, so
  // the renderer draws with clockwise front faces.
  // Where the player sees it: a camera riding on a train moves with the train's blended pose.
  const Quat q = o->shown_rotation();
  const Vec3 r = glm::normalize(q * Vec3(1, 0, 0)), u = glm::normalize(q * Vec3(0, 1, 0)),
             f = glm::normalize(q * Vec3(0, 0, 1)), p = o->shown_position();
  Mat4 camera_to_world(glm::vec4(r, 0), glm::vec4(u, 0), glm::vec4(-f, 0), glm::vec4(p, 1));
  return glm::inverse(camera_to_world);
}

Mat4 Camera::projection(float aspect) const {
  return glm::perspective(glm::radians(field_of_view), aspect > 0 ? aspect : 1.0f, near_plane, far_plane);
}

Vec3 Camera::world_to_screen(const Vec3& world, int w, int h) const {
  const glm::vec4 eye = view() * glm::vec4(world, 1);
  const glm::vec4 clip = projection(static_cast<float>(w) / static_cast<float>(h)) * eye;
  const float depth = -eye.z;
  if (clip.w == 0) return {0, 0, depth};
  const Vec3 ndc = Vec3(clip) / clip.w;
  return {(ndc.x + 1) * 0.5f * w, (ndc.y + 1) * 0.5f * h, depth};
}

Vec3 Camera::world_to_screen(const Vec3& world) const {
  const Runtime& rt = Runtime::current();
  return world_to_screen(world, rt.screen_width(), rt.screen_height());
}

Vec3 Camera::screen_to_viewport(const Vec3& screen, int w, int h) {
  return {screen.x / static_cast<float>(w), screen.y / static_cast<float>(h), screen.z};
}

Vec3 Camera::screen_to_viewport(const Vec3& screen) {
  const Runtime& rt = Runtime::current();
  return screen_to_viewport(screen, rt.screen_width(), rt.screen_height());
}

Vec3 Camera::screen_to_world(const Vec3& screen, int w, int h) const {
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const float tan_half = std::tan(glm::radians(field_of_view) * 0.5f);
  const float nx = screen.x / w * 2 - 1, ny = screen.y / h * 2 - 1;
  const Vec3 eye(nx * tan_half * aspect * screen.z, ny * tan_half * screen.z, -screen.z);
  return Vec3(glm::inverse(view()) * glm::vec4(eye, 1));
}

}  // namespace engine
