// The loading screen between the menu and a level, the scene "Loading". It owns that screen's
// background, its sized group and the little train that sets off across it, and it loads the
// level "Level" + `Menu.Levelnumber` once the engine reports the announced level as streamed
// (about a second after the screen starts for an installed level). It reads `Menu.Levelnumber`
// and `loading.levelname` and writes no flag.
#pragma once
#include <limits>
#include <memory>

#include "engine/core/engine.hpp"

class loading : public engine::Behaviour {
 public:
  // The level scene the loading screen waits for ("LEVEL" + number).
  static inline engine::Text levelname;

  // Parent of the screen textures fitted to the screen width on the first frame.
  engine::ObjectRef Loadinggroup;

  static void describe(engine::ClassBuilder<loading>& c);
  void first_frame() override;
  void frame() override;

 private:
  // Each frame asks how far the level has streamed and may bring the load forward to that many
  // seconds from now; the earliest such moment, in scene time, is when the level loads.
  double due_ = std::numeric_limits<double>::infinity();
  bool requested_ = false;
};
