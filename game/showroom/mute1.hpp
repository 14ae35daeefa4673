// A plain mute button: a press on it turns the master volume off (showing `Mute`) or, when it is
// exactly off, on again (showing `Unmute`). It stores nothing, so the next stored sound switch
// that starts puts the player's setting back. Changes the master volume and its own texture.
#pragma once
#include "engine/core/engine.hpp"

class mute1 : public engine::Behaviour {
 public:
  engine::ResourceRef Mute, Unmute;

  static void describe(engine::ClassBuilder<mute1>& c);
  void frame() override;
};
