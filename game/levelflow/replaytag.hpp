// The tag "REPLAY" at the top of the driving screen while a kept run plays again, so that a
// player watching it knows the touches are the recording's and not theirs. Owns its own object
// and its text; hidden in every run that is played live.
#pragma once
#include "engine/core/engine.hpp"

class Replaytag : public engine::Behaviour {
 public:
  void first_frame() override;
};
