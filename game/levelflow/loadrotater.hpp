// The loading screen's spinning sign: it turns its own object about its z axis, fades the sign's
// picture `bg` in, and runs the caption `loadingTxt` through "Loading.", "Loading.." and
// "Loading...". It touches only its object, `bg` and the caption.
#pragma once
#include <string>

#include "engine/core/engine.hpp"

class loadRotater : public engine::Behaviour {
 public:
  // The sign's picture, faded in.
  engine::ObjectRef bg;
  // The caption: a screen text or a 3D text.
  engine::ObjectRef loadingTxt;

  // Degrees a second of game time, clockwise as seen from the front.
  static constexpr float kTurnRate = 180;

  static void describe(engine::ClassBuilder<loadRotater>& c);
  void created() override;
  void frame() override;
  // One more dot, back to one after three.
  void loadingprogress();

 private:
  void set_caption(const std::string& text);
  std::string caption_;
};
