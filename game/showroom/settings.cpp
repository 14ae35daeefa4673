/*
 * Brings the settings page in and takes it out by handing fixed tables of tweens to
 * `run_page_tweens`. Each row names an element, the property to change, its target, then the
 * duration and the delay in that order, with an easing where one is chosen. The tables go by
 * element name, so the references gathered on the first frame are not what the tweens are given.
 */
#include "game/showroom/settings.hpp"

#include "game/layout/page_tweens.hpp"
#include "game/layout/screen_parts.hpp"

namespace {
constexpr const char* kAsker = "Settings";
using engine::Ease;
}  // namespace

void Settings::first_frame() {
  mee = self<Settings>();
  find_parts(kAsker, {
      {&Kavro, "Kavro"}, {&Footerup, "Footerup"}, {&Footerdwon, "Footerdown"}, {&Sound, "Sound"},
      {&Setmoregames, "Setmoregames"}, {&Sethome, "Sethome"}, {&Facebook, "Facebook"}, {&Title, "Settingstitle"},
      {&promo, "promo"},
  });
}

void Settings::Settingsup() {
  static const PageTween table[] = {
      {"Kavro", PageMove::Y, 0.32f, 0.05f, 0.05f},       {"Kavro", PageMove::Alpha, 0.5f, 1, 1.5f},
      {"Footerup", PageMove::Y, 0.88f, 0.25f, 1.75f},    {"Footerdown", PageMove::Y, 0.005f, 0.25f, 1.75f},
      {"Sound", PageMove::Y, 0.07f, 0.25f, 1.95f},       {"Setmoregames", PageMove::Y, 0.07f, 0.25f, 1.85f},
      {"Assist", PageMove::Y, 0.196f, 0.25f, 2.05f},      {"Ghost", PageMove::Y, 0.196f, 0.25f, 2.05f},
      {"Sethome", PageMove::Y, 0.07f, 0.25f, 1.95f},     {"Facebook", PageMove::Y, 0.32f, 0.25f, 2.25f},
      {"promo", PageMove::Y, 0.25f, 0.25f, 2.25f},       {"Settingstitle", PageMove::Y, 0.94f, 1, 1.5f},
      {"Facebook", PageMove::Alpha, 1, 0.25f, 3},
  };
  // The last row to finish is Facebook's fade, from 3 to 3.25; its slide is over by then, at 2.25
  // + 0.25 = 2.5.
  run_page_tweens(kAsker, table);
}

void Settings::Settingsdown() {
  // The shared bars leave here and come back with the main page, whose delays are longer.
  static const PageTween table[] = {
      {"Kavro", PageMove::Y, -1.5f, 0.29f, 0.5f, Ease::ExpoIn},
      {"Kavro", PageMove::Alpha, 0, 0.2f, 0.3f, Ease::ExpoIn},
      {"Footerup", PageMove::Y, 1.5f, 0.29f, 0.5f, Ease::ExpoIn},
      {"Footerdown", PageMove::Y, -1.5f, 0.25f, 0.3f, Ease::ExpoIn},
      {"Sound", PageMove::Y, -1.5f, 0.29f, 0.5f, Ease::ExpoIn},
      {"Assist", PageMove::Y, -1.5f, 0.29f, 0.5f, Ease::ExpoIn},
      {"Ghost", PageMove::Y, -1.5f, 0.29f, 0.5f, Ease::ExpoIn},
      {"Setmoregames", PageMove::Y, -1.5f, 0.29f, 0.5f, Ease::ExpoIn},
      {"Sethome", PageMove::Y, -1.5f, 0.29f, 0.5f, Ease::ExpoIn},
      {"Facebook", PageMove::Y, -1.5f, 0.29f, 0.5f, Ease::ExpoIn},
      {"promo", PageMove::Y, -1.5f, 0.25f, 0.25f, Ease::ExpoOut},
      {"Settingstitle", PageMove::Y, 1.5f, 0.25f, 0.25f, Ease::ExpoIn},
  };
  // Kavro has faded out by 0.3 + 0.2 = 0.5, just as its slide starts. The page is gone at 0.5 +
  // 0.29 = 0.79.
  run_page_tweens(kAsker, table);
}
