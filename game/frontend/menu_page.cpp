// The main page's side of `Menu`: the sizing pass over every page, the main page's entry, up and
// down slides, and the entry fade that leaves the level select page's and the showroom's buttons
// invisible, each a table of the menu data (tools/make_menu.py writes them). The settings button
// rides with the more-games button in every slide.
#include "game/frontend/menu.hpp"
#include "game/frontend/menu_data.hpp"
#include "game/layout/screen_parts.hpp"

namespace {
constexpr const char* kAsker = "Menu";
}  // namespace

void Menu::Scaleguitextures() {
  for (const engine::ObjectRef* group : {&Menugroup, &Settingsgroup, &Levelgroup, &Upgradegroup, &Levelsparent}) {
    if (*group)
      fit_children(*group->get());
    else
      engine::warn_once("scene \"" + engine::scene_name() +
                        "\": Menu is missing one of its page groups; its "
                        "textures keep their design size");
  }
}

void Menu::entry_animation() { run_menu_tweens(kAsker, "Menu.entry"); }

void Menu::Menuup() {
  run_menu_tweens(kAsker, "Menu.up");
  islevelcomplete = false;
}

void Menu::Menudown() { run_menu_tweens(kAsker, "Menu.down"); }

void Menu::Fadein() { run_menu_tweens(kAsker, "Menu.fadein"); }
