// The scene's lighting: one directional light (the first active Light, in the order the objects
// were made; it shines along its object's forward) with a hemisphere of ambient light (the sky's
// colour from above, the ground's from below) and a shadow map of the sun over a box that follows
// the camera; and linear distance fog (the first active Fog). Plain data the renderer reads each
// frame from the live lists (render_lists.hpp), and the pure maths of where the shadow box lies;
// with no Light a soft default from above is used, with no Fog there is none. No GL here.
#pragma once
#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

class Light : public Component {
 public:
  Colour colour{1, 0.97f, 0.9f, 1};
  float intensity = 1;
  Colour ambient{0.42f, 0.45f, 0.5f, 1};  // from the sky: what a face turned up gets
  // What a face turned down gets, bounced off the ground. Left as it is (alpha below 0), it is the
  // sky's ambient dimmed by kGroundShare, so a scene that never names it looks as it did when
  // ambient light was the same from every side.
  Colour ground_ambient{0, 0, 0, -1};
  static constexpr float kGroundShare = 0.7f;
  bool shadows = true;
  float shadow_distance = 120;    // metres across the square the shadows fall in
  float shadow_strength = 0.65f;  // the share of the sun a shadow takes away, 0..1

  // The colour from below in effect now.
  Colour ground_colour() const;
  static void describe(ClassBuilder<Light>& c);

 private:
  void ready() override;
  void detached() override;
};

class Fog : public Component {
 public:
  Colour colour{0.7f, 0.78f, 0.88f, 1};
  float start = 60;
  float end = 300;
  static void describe(ClassBuilder<Fog>& c);

 private:
  void ready() override;
  void detached() override;
};

// Where the sun's shadow map lies: a box `across` metres wide and high as the light sees it,
// centred ahead of the camera along its view, deep enough to take in what stands up to `reach`
// metres nearer the sun. Its centre is moved to whole texels of a map of `map_size` texels across,
// as seen along the light, so the shadows of still things do not crawl as the camera moves.
struct ShadowBox {
  Mat4 view_projection{1.0f};  // world to the box's clip space, -1..1 on every axis
  float texel = 0;             // metres a texel of the map covers
};
ShadowBox shadow_box(Vec3 light_direction, Vec3 camera_position, Vec3 camera_forward, float across, int map_size,
                     float reach = 150);

}  // namespace engine
