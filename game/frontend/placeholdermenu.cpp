/*
 * Runs a one-page menu: the first frame settles which level comes next and sizes the page, and
 * every frame after it waits for a press on "Play". The choice travels in statics,
 * Menu::Levelnumber for the menu and loading::levelname for the "Loading" scene, so the name is
 * written before that scene is asked for.
 */
#include "game/frontend/placeholdermenu.hpp"

#include <string>

#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/frontend/menu.hpp"
#include "game/layout/guitexscale.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/levelflow/loading.hpp"
#include "game/levelflow/screen_parts.hpp"
#include "game/state/initiateplayerpref.hpp"

namespace {
constexpr const char* kAsker = "Placeholdermenu";
}

void Placeholdermenu::first_frame() {
  engine::set_time_scale(1);
  Initiateplayerpref(engine::store());
  if (Menu::islevelcomplete) {
    Menu::Levelnumber = Leveltarget::currentlevel + 1;
    // Cleared once used, or the next visit to the menu would choose from currentlevel again.
    Menu::islevelcomplete = false;
  }
  // Finishing level 10 gives 11, which wraps to 1; an unset 0 becomes 1 as well.
  if (Menu::Levelnumber < 1 || Menu::Levelnumber > 10) Menu::Levelnumber = 1;
  if (engine::SceneObject* bg = find_part(kAsker, "Menubg"))
    if (auto* t = bg->get<engine::ScreenTexture>()) stretch_fullscreen(*t);
  for (engine::SceneObject* o : {find_part(kAsker, "Menunote"), find_part(kAsker, "Play")})
    if (auto* t = o ? o->get<engine::ScreenTexture>() : nullptr) fit_width(*t);
  if (engine::SceneObject* o = find_part(kAsker, "Menulevel"))
    if (auto* t = o->get<engine::ScreenText>()) {
      t->text = "LEVEL " + std::to_string(Menu::Levelnumber);
      t->font_size = text_size(24);
    }
}

void Placeholdermenu::frame() {
  if (!pressed_now(engine::find("Play"))) return;
  loading::levelname = "LEVEL" + std::to_string(Menu::Levelnumber);
  engine::load_scene("Loading");
}
