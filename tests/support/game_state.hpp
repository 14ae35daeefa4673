// For the game's tests only (it names game classes, so the engine's tests never include it): puts
// every game flag and published instance that a test may have changed back to how a fresh
// process has it, so that one test's run leaves nothing to the next.
#pragma once
#include "engine/audio/volume.hpp"
#include "engine/core/engine.hpp"
#include "game/cameras/camcheck.hpp"
#include "game/cameras/camfollow.hpp"
#include "game/driving/bogiechange.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/gameconfigs.hpp"
#include "game/frontend/levels.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/levelflow/loading.hpp"
#include "game/showroom/settings.hpp"
#include "game/showroom/upgradepage.hpp"

namespace testing_support {

inline void reset_game_state() {
  Menu::Trainnumber = 1, Menu::Levelnumber = 0;
  Menu::islevelcomplete = Menu::inlevel = Menu::isupgrade = false;
  camfollow::camview = camfollow::previouscam = 0;
  camfollow::height = 6, camfollow::angle = 0;
  Camcheck::issubway = Camcheck::isnearfinish = false;
  Move::changecamera = false;
  crashcheck::iscrashed = false;
  Leveltarget::islevelcomplete = Levelhud::ispaused = false;
  Leveltarget::currentlevel = 0;
  Leveltarget::mee.reset();
  loading::levelname = engine::Text{};
  GameConfigs::mee.reset();
  Levels::mee.reset(), Upgradepage::mee.reset(), Settings::mee.reset(), Bogiechange::mee.reset();
  engine::set_master_volume(1);
}

}  // namespace testing_support
