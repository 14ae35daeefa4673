// The scene's lighting: one directional light (the first active Light, in the order the objects
// were made; it shines along its object's forward) with an ambient term, and linear distance fog
// (the first active Fog). Plain data the renderer reads each frame from the live lists
// (render_lists.hpp); with no Light a soft default from above is used, with no Fog there is none.
#pragma once
#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

class Light : public Component {
 public:
  Colour colour{1, 0.97f, 0.9f, 1};
  float intensity = 1;
  Colour ambient{0.42f, 0.45f, 0.5f, 1};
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

}  // namespace engine
