// The vertical hint finger: once started (`Fistlevel`) it taps up and down without end, 0.2
// viewport units above its starting height and back, each move the completion of the other.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class tweenTexture : public engine::Behaviour {
 public:
  static inline std::shared_ptr<tweenTexture> mee;

  static void describe(engine::ClassBuilder<tweenTexture>& c);
  // Published on its first frame.
  void first_frame() override { mee = self<tweenTexture>(); }
  void Fistlevel();
  void tweenY();
  void tweenY2();
  void Relocate();
};
