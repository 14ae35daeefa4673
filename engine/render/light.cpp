#include "engine/render/light.hpp"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/render_lists.hpp"

namespace engine {

void Light::describe(ClassBuilder<Light>& c) {
  c.field("colour", &Light::colour)
      .field("intensity", &Light::intensity)
      .field("ambient", &Light::ambient)
      .field("ground_ambient", &Light::ground_ambient)
      .field("shadows", &Light::shadows)
      .field("shadow_distance", &Light::shadow_distance)
      .field("shadow_strength", &Light::shadow_strength);
}

void Fog::describe(ClassBuilder<Fog>& c) {
  c.field("colour", &Fog::colour).field("start", &Fog::start).field("end", &Fog::end);
}

Colour Light::ground_colour() const {
  if (ground_ambient.a >= 0) return ground_ambient;
  return Colour(Vec3(ambient) * kGroundShare, 1);
}

void Light::ready() {
  // A scene's mistake is told once and mended here, so the renderer can take the values as they are.
  const std::string where = object() ? "light on \"" + object()->name + "\"" : "light";
  if (!(shadow_distance > 0) || !std::isfinite(shadow_distance)) {
    warn_once(where + ": shadow_distance " + std::to_string(shadow_distance) + " is not above 0; it casts no shadows");
    shadows = false;
    shadow_distance = 120;
  }
  if (!(shadow_strength >= 0 && shadow_strength <= 1)) {
    warn_once(where + ": shadow_strength " + std::to_string(shadow_strength) + " is not within 0..1; " +
              (shadow_strength > 1 ? "1" : "0") + " is used");
    shadow_strength = shadow_strength > 1 ? 1.0f : 0.0f;
  }
  join_live(this);
}

void Light::detached() { leave_live(this); }
void Fog::ready() { join_live(this); }
void Fog::detached() { leave_live(this); }

ShadowBox shadow_box(Vec3 light_direction, Vec3 camera_position, Vec3 camera_forward, float across, int map_size,
                     float reach) {
  // The light's axes as a camera object facing along it would have them (right x up = forward),
  // so its view is mirrored like the main camera's and faces keep their winding.
  const Vec3 f = glm::normalize(light_direction);
  const Vec3 r = glm::normalize(std::abs(f.y) < 0.99f ? glm::cross(Vec3(0, 1, 0), f) : glm::cross(Vec3(0, 0, 1), f));
  const Vec3 u = glm::cross(f, r);
  ShadowBox box;
  box.texel = across / static_cast<float>(map_size);
  // Most of what the camera sees near by lies ahead of it; little behind it is ever on screen.
  const Vec3 centre = camera_position + glm::normalize(camera_forward) * (across * 0.4f);
  auto snap = [&](float v) { return std::round(v / box.texel) * box.texel; };
  const Vec3 origin = r * snap(glm::dot(centre, r)) + u * snap(glm::dot(centre, u)) + f * glm::dot(centre, f);
  const Mat4 light_to_world(glm::vec4(r, 0), glm::vec4(u, 0), glm::vec4(-f, 0), glm::vec4(origin, 1));
  const float h = across * 0.5f;
  box.view_projection = glm::ortho(-h, h, -h, h, -(h + reach), h + reach) * glm::inverse(light_to_world);
  return box;
}

}  // namespace engine
