// The main page's side of `Menu`: the sizing pass over every page, the main page's entry, up and
// down slides, and the entry fade that leaves the level select page's and the showroom's buttons
// invisible. The settings button rides with the more-games button in every slide.
#include <iterator>

#include "engine/screen/screen_texture.hpp"
#include "game/frontend/menu.hpp"
#include "game/layout/guitexscale.hpp"
#include "game/layout/page_tweens.hpp"
#include "game/layout/screen_parts.hpp"

namespace {
constexpr const char* kAsker = "Menu";
using engine::Ease;
}  // namespace

void Menu::Scaleguitextures() {
  // A group left unset costs only its own textures their fitting; the loop goes on to the others.
  for (const engine::ObjectRef* group : {&Menugroup, &Settingsgroup, &Levelgroup, &Upgradegroup, &Levelsparent}) {
    if (*group)
      fit_children(*group->get());
    else
      engine::warn_once("scene \"" + engine::scene_name() + "\": Menu is missing one of its page groups; its "
                        "textures keep their design size");
  }
}

void Menu::entry_animation() {
  // The delays set the order: the lower footer starts first at 1.75 s, and the cash comes last, at
  // rest after 2.85 + 0.5 = 3.35 s.
  static const PageTween table[] = {
      {"Play", PageMove::Y, 0.065f, 0.5f, 2.25f},       {"Moregames", PageMove::Y, 0.065f, 0.5f, 2.5f},
      {"Menusettings", PageMove::Y, 0.065f, 0.5f, 2.5f}, {"Menucircuit", PageMove::Y, 0.2f, 0.5f, 2.6f},
      {"Footerup", PageMove::Y, 0.88f, 0.5f, 2.75f},
      {"Footerdown", PageMove::Y, 0.005f, 0.5f, 1.75f},  {"Cash", PageMove::Y, 0.99f, 0.5f, 2.85f},
  };
  run_page_tweens(kAsker, table);
}

void Menu::Menuup() {
  // Ends at the same positions as the entry, so a target changed in one table must change in the
  // other. On the way back from the level page the lower and upper footers start at 1 and 1.75 s,
  // after `Levelsdown` has finished taking them out at 0.75 and 0.9 s.
  static const PageTween table[] = {
      {"Play", PageMove::Y, 0.065f, 0.75f, 1.5f},         {"Moregames", PageMove::Y, 0.065f, 0.75f, 1.75f},
      {"Menusettings", PageMove::Y, 0.065f, 0.75f, 1.75f}, {"Menucircuit", PageMove::Y, 0.2f, 0.75f, 1.75f},
      {"Footerup", PageMove::Y, 0.88f, 0.75f, 1.75f},
      {"Footerdown", PageMove::Y, 0.005f, 0.75f, 1},       {"Cash", PageMove::Y, 0.99f, 0.5f, 2.85f},
  };
  run_page_tweens(kAsker, table);
  islevelcomplete = false;
}

void Menu::Menudown() {
  // The elements are moved past the screen's edge, not faded, because `inside` ignores alpha and a
  // faded button would still take presses. The footers leave from 1 to 1.25 s, and `Levelsup`
  // starts bringing them back at 1.25 s; a longer delay here would make the two overlap.
  static const PageTween table[] = {
      {"Play", PageMove::Y, -1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Moregames", PageMove::Y, -1.5f, 0.25f, 0.6f, Ease::ExpoIn},
      {"Menusettings", PageMove::Y, -1.5f, 0.25f, 0.6f, Ease::ExpoIn},
      {"Menucircuit", PageMove::Y, -1.5f, 0.25f, 0.6f, Ease::ExpoIn},
      {"Footerup", PageMove::Y, 1.5f, 0.25f, 1, Ease::ExpoIn},
      {"Footerdown", PageMove::Y, -1.5f, 0.25f, 1, Ease::ExpoIn},
      {"Cash", PageMove::Y, 1.5f, 0.25f, 1, Ease::ExpoIn},
  };
  run_page_tweens(kAsker, table);
}

void Menu::Fadein() {
  // Changes alpha alone and moves nothing. The level buttons reach 0 at 0.2 s, and `Levelsup`
  // raises them again from 1.25 s. A level added to `Menu::kLevels` needs its row here too.
  static const PageTween table[] = {
      {"Facebook", PageMove::Alpha, 0.5f, 1, 0.01f}, {"Levelplay", PageMove::Alpha, 0, 0.1f, 0.25f},
      {"Level1", PageMove::Alpha, 0, 0.1f, 0.1f},    {"Level2", PageMove::Alpha, 0, 0.1f, 0.1f},
      {"Level3", PageMove::Alpha, 0, 0.1f, 0.1f},    {"Level4", PageMove::Alpha, 0, 0.1f, 0.1f},
      {"Level5", PageMove::Alpha, 0, 0.1f, 0.1f},    {"Level6", PageMove::Alpha, 0, 0.1f, 0.1f},
      {"Level7", PageMove::Alpha, 0, 0.1f, 0.1f},    {"Level8", PageMove::Alpha, 0, 0.1f, 0.1f},
      {"Level9", PageMove::Alpha, 0, 0.1f, 0.1f},    {"Level10", PageMove::Alpha, 0, 0.1f, 0.1f},
      {"Levelbg", PageMove::Alpha, 0, 0.1f, 0.1f},   {"Select", PageMove::Alpha, 0, 0.1f, 0.1f},
      {"Status", PageMove::Alpha, 0, 0.1f, 0.1f},    {"Next", PageMove::Alpha, 0, 0.1f, 0.1f},
      {"Previous", PageMove::Alpha, 0, 0.1f, 0.1f},  {"Trainname", PageMove::Alpha, 0, 0.1f, 0.1f},
  };
  run_page_tweens(kAsker, table);
}
