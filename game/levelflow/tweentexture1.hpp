// The horizontal hint finger. For now only its published instance.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class tweentexture1 : public engine::Behaviour {
 public:
  static inline std::shared_ptr<tweentexture1> mee;

  // Published on its first frame.
  void first_frame() override { mee = self<tweentexture1>(); }
};
