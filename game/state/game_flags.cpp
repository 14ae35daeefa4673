/*
 * Ties text names to the addresses of live variables, so a read or write through the registry acts
 * on the game's own value and not on a copy. Most entries point at static members; the three
 * "Drag" ones point into the single Level object, whose controls are reset in place at each scene
 * start, so the addresses stay good from scene to scene. Scripts use these names, so renaming a
 * string here breaks them even though the game still builds.
 */
#include "game/state/game_flags.hpp"

#include "engine/core/flags.hpp"
#include "game/cameras/camcheck.hpp"
#include "game/cameras/camfollow.hpp"
#include "game/driving/audiomanager.hpp"
#include "game/driving/backcheck.hpp"
#include "game/driving/bogiechange.hpp"
#include "game/driving/checkemptybodies.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/frontcheck.hpp"
#include "game/driving/goodstransfer.hpp"
#include "game/driving/move.hpp"
#include "game/driving/triggercheck.hpp"
#include "game/frontend/gameconfigs.hpp"
#include "game/frontend/levels.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/levelflow/loading.hpp"
#include "game/levelflow/tweentexture.hpp"
#include "game/levelflow/tweentexture1.hpp"
#include "game/showroom/settings.hpp"
#include "game/showroom/upgradepage.hpp"
#include "game/state/level.hpp"

void register_game_flags() {
  auto& r = engine::flags();
  // This one name stands for the whole list, so it must stay among those added below; without it a
  // second call would add everything again.
  if (r.find("Move.Speed")) return;  // already listed (tests set up more than one runtime)

  // Driving
  r.add("Move.Speed", &Move::Speed);
  r.add("Move.finishcount", &Move::finishcount);
  r.add("Move.changecamera", &Move::changecamera);
  r.add("Move.iscrashed", &Move::iscrashed);
  // A separate variable from Move.iscrashed above: writing one leaves the other as it was.
  r.add("crashcheck.iscrashed", &crashcheck::iscrashed);
  // The driver's controls keep the names the lever's flags always had.
  r.add("Drag.diffvalue", &controls().lever);
  r.add("Drag.Isbrake", &controls().brake);
  r.add("Drag.Issteambrake", &controls().button_brake);
  r.add("frontcheck.Frontname", &frontcheck::Frontname);
  r.add("Backcheck.Backname", &Backcheck::Backname);
  // Level flow
  r.add("Leveltarget.islevelcomplete", &Leveltarget::islevelcomplete);
  // The name says Leveltarget, but the variable belongs to Levelhud.
  r.add("Leveltarget.ispaused", &Levelhud::ispaused);
  r.add("Leveltarget.currentlevel", &Leveltarget::currentlevel);
  // Cameras
  r.add("camfollow.camview", &camfollow::camview);
  r.add("camfollow.previouscam", &camfollow::previouscam);
  r.add("camfollow.height", &camfollow::height);
  r.add("camfollow.angle", &camfollow::angle);
  r.add("Camcheck.issubway", &Camcheck::issubway);
  r.add("Camcheck.isnearfinish", &Camcheck::isnearfinish);
  // Menu and scene changes
  r.add("Menu.Trainnumber", &Menu::Trainnumber);
  r.add("Menu.Levelnumber", &Menu::Levelnumber);
  r.add("Menu.islevelcomplete", &Menu::islevelcomplete);
  r.add("Menu.inlevel", &Menu::inlevel);
  r.add("Menu.isupgrade", &Menu::isupgrade);
  r.add("loading.levelname", &loading::levelname);
  // Published instances
  r.add("Audiomanager.mee", &Audiomanager::mee);
  r.add("Bogiechange.mee", &Bogiechange::mee);
  // Mee has a capital here and in Triggercheck, after the members' own spelling.
  r.add("Checkemptybodies.Mee", &Checkemptybodies::Mee);
  r.add("Goodstransfer.mee", &Goodstransfer::mee);
  r.add("Leveltarget.mee", &Leveltarget::mee);
  r.add("Triggercheck.Mee", &Triggercheck::Mee);
  r.add("tweentexture1.mee", &tweentexture1::mee);
  r.add("tweenTexture.mee", &tweenTexture::mee);
  r.add("Levels.mee", &Levels::mee);
  r.add("Settings.mee", &Settings::mee);
  r.add("Upgradepage.mee", &Upgradepage::mee);
  r.add("GameConfigs.mee", &GameConfigs::mee);
}
