// The start-up object: it lives in the start-up scene, survives every later scene load, publishes
// itself as `GameConfigs.mee`, marks the first start in the progress store ("isFirstTime") and
// hands over to the splash scene "Premenu" 2.5 s after its first frame. It writes no other key and
// no flag, and touches no object but its own.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class GameConfigs : public engine::Behaviour {
 public:
  static inline std::shared_ptr<GameConfigs> mee;

  static void describe(engine::ClassBuilder<GameConfigs>& c);
  // Published on creation, before any first frame.
  void created() override;
  void first_frame() override;
  void LoadMenu();
};
