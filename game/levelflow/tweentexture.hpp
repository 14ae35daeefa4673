// The vertical hint finger. For now only its published instance.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class tweenTexture : public engine::Behaviour {
 public:
  static inline std::shared_ptr<tweenTexture> mee;

  // Published on its first frame.
  void first_frame() override { mee = self<tweenTexture>(); }
};
