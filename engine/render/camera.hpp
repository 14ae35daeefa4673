// Cameras and the conversions the input model and the game use. The main camera is the first
// active Camera on an object tagged "MainCamera", else the first active Camera. Its view looks
// along the object's forward (+z) with its right (+x) on the right of the screen; the projection is a perspective one
// with a vertical field of view. Screen coordinates are pixels from the bottom left; viewport coordinates are 0..1 from
// the bottom left. Pure maths, no GL: conversions work headless.
#pragma once
#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

class Camera : public Component {
 public:
  float field_of_view = 60;  // vertical, degrees
  float near_plane = 0.3f;
  float far_plane = 1000;
  // The sky's colour straight up, and at the horizon and below it. Left as it is (alpha below 0),
  // the horizon is the sky's colour and the sky is flat.
  Colour sky{0.55f, 0.72f, 0.92f, 1};
  Colour horizon{0, 0, 0, -1};
  Colour horizon_colour() const { return horizon.a >= 0 ? horizon : sky; }

  static Camera* main();

  Mat4 view() const;
  Mat4 projection(float aspect) const;

  // A world point on a screen of w x h pixels: x, y in pixels, z its depth in world units in front
  // of the camera (negative behind it).
  Vec3 world_to_screen(const Vec3& world, int w, int h) const;
  Vec3 world_to_screen(const Vec3& world) const;  // on the current screen
  // A pixel position as viewport units (z passes through).
  static Vec3 screen_to_viewport(const Vec3& screen, int w, int h);
  static Vec3 screen_to_viewport(const Vec3& screen);
  // The world point at depth z in front of the camera under a pixel.
  Vec3 screen_to_world(const Vec3& screen, int w, int h) const;

  static void describe(ClassBuilder<Camera>& c);

 private:
  void ready() override;
  void detached() override;
};

}  // namespace engine
