/*
 * Hands the engine everything it needs to know of the game: the flags, the level start, two
 * functions it can call back, and then the behaviour classes under the names that scenes use.
 * Control runs through register_game once, from top to bottom, and all of it ends up in state the
 * engine or other modules hold; nothing is kept here. The one decision made in this code is
 * is_level_scene, which tells from a scene's name whether its runs are recorded.
 */
#include "game/game.hpp"

#include <cctype>

#include "engine/app/replay.hpp"
#include "engine/core/class_registry.hpp"
#include "game/ads/immersivemodeenabler.hpp"
#include "game/ads/moregamesbtn.hpp"
#include "game/ads/videoadssetup.hpp"
#include "game/cameras/camcheck.hpp"
#include "game/cameras/camfollow.hpp"
#include "game/cameras/chasecam.hpp"
#include "game/cameras/intro.hpp"
#include "game/cameras/menucam.hpp"
#include "game/car/ambient.hpp"
#include "game/car/car.hpp"
#include "game/car/gauges.hpp"
#include "game/car/ghosts.hpp"
#include "game/car/laps.hpp"
#include "game/car/messages.hpp"
#include "game/car/route_recording.hpp"
#include "game/car/screen_switch.hpp"
#include "game/car/track_helpers.hpp"
#include "game/driving/attachtrack.hpp"
#include "game/driving/audiomanager.hpp"
#include "game/driving/backcheck.hpp"
#include "game/driving/bogiechange.hpp"
#include "game/driving/changeground.hpp"
#include "game/driving/checkemptybodies.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/drag.hpp"
#include "game/driving/drag2.hpp"
#include "game/driving/frontcheck.hpp"
#include "game/driving/goods.hpp"
#include "game/driving/goodstransfer.hpp"
#include "game/driving/keycontrols.hpp"
#include "game/driving/loopmove.hpp"
#include "game/driving/move.hpp"
#include "game/driving/moveto.hpp"
#include "game/driving/rockfall.hpp"
#include "game/driving/trainfinishpoint.hpp"
#include "game/driving/traininstantiation.hpp"
#include "game/driving/traintrigger.hpp"
#include "game/driving/triggercheck.hpp"
#include "game/driving/tyrecheck.hpp"
#include "game/frontend/dummyload.hpp"
#include "game/frontend/gameconfigs.hpp"
#include "game/frontend/levels.hpp"
#include "game/frontend/levelsdrag.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/menukeys.hpp"
#include "game/frontend/premenu.hpp"
#include "game/frontend/splasloading.hpp"
#include "game/layout/texturescale.hpp"
#include "game/levelflow/arrowpanelanimation.hpp"
#include "game/levelflow/assist.hpp"
#include "game/levelflow/boost.hpp"
#include "game/levelflow/ghostrun.hpp"
#include "game/levelflow/levelcomplete.hpp"
#include "game/levelflow/levelfail.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/levelflow/loading.hpp"
#include "game/levelflow/loadrotater.hpp"
#include "game/levelflow/replaytag.hpp"
#include "game/levelflow/runs.hpp"
#include "game/levelflow/tweentexture.hpp"
#include "game/levelflow/tweentexture1.hpp"
#include "game/sandbox/sandbox.hpp"
#include "game/sandbox/screen_probes.hpp"
#include "game/showroom/mute1.hpp"
#include "game/showroom/settings.hpp"
#include "game/showroom/soundonoff.hpp"
#include "game/showroom/trainenginechange.hpp"
#include "game/showroom/upgradepage.hpp"
#include "game/state/game_flags.hpp"
#include "game/state/level.hpp"

namespace {
// A level's scene ("Level7", any letter case): every run of one is recorded for its replay.
bool is_level_scene(const std::string& name) {
  // "Level" is five letters, so a level's name needs at least a sixth character for its number.
  // The test also keeps name[i] within the string in the loop below, whatever scene name comes in.
  if (name.size() < 6) return false;
  // Only the scene's letters are lowered, as the literal is lower case already: "LEVEL7" and
  // "level7" both get through. The cast is needed because std::tolower is undefined for negative
  // values, which a plain char can hold for letters outside ASCII.
  for (std::size_t i = 0; i < 5; ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != "level"[i]) return false;
  // The prefix alone is not enough: "Levels" has six characters and the right first five, so the
  // number decides. A name without one becomes -1 and is refused, while a level number of 0 is
  // accepted.
  return Leveltarget::level_number(name).value_or(-1) >= 0;
}
}  // namespace

// A behaviour that a scene names has to be in the registry before that scene is built, which is
// why this runs ahead of the engine's start. A new behaviour class needs its header included above
// and an add line here.
void register_game() {
  register_game_flags();
  register_level_start();
  // The function itself is passed, not a result, so the engine can put the question for whichever
  // scene is running. It depends on nothing but the name it is given.
  engine::record_runs_of(is_level_scene);
  engine::check_game_parts_with(check_run_part);
  // Has to be a reference: classes added to a copy of the registry would be lost when this
  // function returns.
  auto& c = engine::classes();
  // The template argument picks the C++ class and the string is the name it is registered under.
  // Nothing ties the two together, so when a class is renamed its string must stay as the scenes
  // spell it, upper and lower case included.
  c.add<Move>("Move");
  // The car circuit.
  c.add<JCar>("JCar");
  c.add<JControlledCar>("JControlledCar");
  c.add<JGhostCar>("JGhostCar");
  c.add<JSpawnGhosts>("JSpawnGhosts");
  c.add<JDisplayDrive>("JDisplayDrive");
  c.add<JDisplayGear>("JDisplayGear");
  c.add<JDisplayGearMode>("JDisplayGearMode");
  c.add<JDisplayRPM>("JDisplayRPM");
  c.add<JDisplaySpeed>("JDisplaySpeed");
  c.add<JRecordRoute>("JRecordRoute");
  c.add<JFinish>("JFinish");
  c.add<JPort>("JPort");
  c.add<JShowDirection>("JShowDirection");
  c.add<JTeleport>("JTeleport");
  c.add<JFlipBack>("JFlipBack");
  c.add<JCollateralDamage>("JCollateralDamage");
  c.add<JBird>("JBird");
  c.add<JMessages>("JMessages");
  c.add<JSwitchFS>("JSwitchFS");
  // The driver's assist.
  c.add<Assist>("Assist");
  // Declared beside Assist in assist.hpp, so it has no include of its own; Boost2 in boost.hpp is
  // the same case.
  c.add<Assistswitch>("Assistswitch");
  c.add<Replaytag>("Replaytag");
  // The ghost of the best run.
  c.add<Ghostrun>("Ghostrun");
  c.add<Ghostswitch>("Ghostswitch");
  c.add<Circuitexit>("Circuitexit");
  c.add<crashcheck>("crashcheck");
  c.add<Drag>("Drag");
  c.add<frontcheck>("frontcheck");
  c.add<Backcheck>("Backcheck");
  c.add<Audiomanager>("Audiomanager");
  c.add<Bogiechange>("Bogiechange");
  c.add<Checkemptybodies>("Checkemptybodies");
  c.add<Goodstransfer>("Goodstransfer");
  c.add<Goods>("Goods");
  c.add<Rockfall>("Rockfall");
  c.add<Loopmove>("Loopmove");
  c.add<traintrigger>("traintrigger");
  c.add<moveto>("moveto");
  c.add<changeground>("changeground");
  c.add<Triggercheck>("Triggercheck");
  c.add<Attachtrack>("Attachtrack");
  c.add<Drag2>("Drag2");
  c.add<Keycontrols>("Keycontrols");
  c.add<Traininstantiation>("Traininstantiation");
  c.add<Trainfinishpoint>("Trainfinishpoint");
  c.add<Tyrecheck>("Tyrecheck");
  c.add<Leveltarget>("Leveltarget");
  c.add<loading>("loading");
  c.add<loadRotater>("loadRotater");
  c.add<Levelcomplete>("Levelcomplete");
  c.add<Levelfail>("Levelfail");
  c.add<tweenTexture>("tweenTexture");
  c.add<tweentexture1>("tweentexture1");
  c.add<ArrowPanelAnimation>("ArrowPanelAnimation");
  // A leading underscore is no name for a C++ class; scenes know it by its own name.
  c.add<Boost>("_boost");
  c.add<Boost2>("Boost2");
  c.add<Texturescale>("Texturescale");
  c.add<camfollow>("camfollow");
  c.add<Intro>("Intro");
  c.add<Menucam>("Menucam");
  c.add<Menumove>("Menumove");
  c.add<Camcheck>("Camcheck");
  c.add<Chasecam>("Chasecam");
  c.add<Menu>("Menu");
  c.add<Menukeys>("Menukeys");
  c.add<Levels>("Levels");
  c.add<Levelsdrag>("Levelsdrag");
  c.add<GameConfigs>("GameConfigs");
  c.add<VideoAdsSetup>("VideoAdsSetup");
  c.add<moregamesBtn>("moregamesBtn");
  c.add<ImmersiveModeEnabler>("ImmersiveModeEnabler");
  c.add<Premenu>("Premenu");
  c.add<SplasLoading>("SplasLoading");
  c.add<dummyload>("dummyload");
  c.add<Settings>("Settings");
  c.add<Upgradepage>("Upgradepage");
  c.add<Trainenginechange>("Trainenginechange");
  c.add<SoundOnOff>("SoundOnOff");
  c.add<mute1>("mute1");
  // These two calls make registrations of their own, so a name absent from the list above may
  // still be known to the engine.
  register_sandbox_classes();
  register_screen_probes();
}
