// The horizontal hint finger: once started (`tweenagain`) it shows itself and taps sideways
// without end, 0.1 viewport units to the right and back; every return shows it again.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class tweentexture1 : public engine::Behaviour {
 public:
  static inline std::shared_ptr<tweentexture1> mee;

  static void describe(engine::ClassBuilder<tweentexture1>& c);
  // Published on its first frame.
  void first_frame() override { mee = self<tweentexture1>(); }
  void tweenagain();
  void tweenagain2();
};
