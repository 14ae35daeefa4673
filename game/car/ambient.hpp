// Birds and other sounds of the country round the circuit: while its source is quiet, each
// physics step gives a two in a thousand chance that one of `sounds`, picked at random, plays
// once. Owns only its source's one-shots.
#pragma once
#include <vector>

#include "engine/core/engine.hpp"

class JBird : public engine::Behaviour {
 public:
  std::vector<engine::ResourceRef> sounds;

  static void describe(engine::ClassBuilder<JBird>& c);
  void first_frame() override;
  void physics_step() override;
};
