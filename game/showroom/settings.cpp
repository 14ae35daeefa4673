/*
 * Fills the page's element references once, on the first frame, and leaves all movement to the
 * menu data's tables, picked by name, so the two slide methods hold no timing.
 */
#include "game/showroom/settings.hpp"

#include "game/frontend/menu_data.hpp"
#include "game/layout/screen_parts.hpp"

namespace {
constexpr const char* kAsker = "Settings";
}  // namespace

void Settings::first_frame() {
  mee = self<Settings>();
  // Parts are found by the object's name in the scene, which differs from the field for Footerdwon
  // and Title.
  find_parts(kAsker, {
                         {&Kavro, "Kavro"},
                         {&Footerup, "Footerup"},
                         {&Footerdwon, "Footerdown"},
                         {&Sound, "Sound"},
                         {&Setmoregames, "Setmoregames"},
                         {&Sethome, "Sethome"},
                         {&Facebook, "Facebook"},
                         {&Title, "Settingstitle"},
                         {&promo, "promo"},
                     });
}

void Settings::Settingsup() { run_menu_tweens(kAsker, "Settings.up"); }

void Settings::Settingsdown() {
  // The shared bars leave here and come back with the main page, whose delays are longer.
  run_menu_tweens(kAsker, "Settings.down");
}
