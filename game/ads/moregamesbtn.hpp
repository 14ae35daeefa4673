// A more-games button: a press that begins on its own screen texture adds the last game name to
// the record ("oldgames" + "_" + "newgamename"), names the game "newgms" and opens the more-games
// page through `GameConfigs.mee`. Owns those two keys; changes nothing on the screen.
#pragma once
#include "engine/core/engine.hpp"

class moregamesBtn : public engine::Behaviour {
 public:
  void frame() override;
};
