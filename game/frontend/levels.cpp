/*
 * Plays the level page's entry and exit as batches of delayed tweens: the fixed elements come from
 * tables of name, move, target, duration and delay, while the level buttons go through one rule
 * computed from their number. Both slides look their objects up by name when they run, not through
 * the handles gathered on the first frame. The menu reaches them through `mee`, so not before that
 * frame. The order seen on the screen comes from the delays, so a changed delay must be checked
 * against the other tweens of the same element.
 */
#include "game/frontend/levels.hpp"

#include <array>
#include <string>
#include <vector>

#include "engine/screen/tweens.hpp"
#include "engine/store/store_module.hpp"
#include "game/frontend/menu.hpp"
#include "game/layout/page_tweens.hpp"
#include "game/layout/screen_parts.hpp"
#include "game/state/game_enum.hpp"

namespace {
constexpr const char* kAsker = "Levels";
using engine::Ease;

std::string level_name(int n) { return "Level" + std::to_string(n); }

// One request for every level button, built from a rule of the level's number.
template <class Rule>
void for_each_level(Rule rule) {
  for (int n = 1; n <= Menu::kLevels; ++n)
    if (engine::SceneObject* o = find_part(kAsker, level_name(n))) rule(n, o);
}
}  // namespace

bool Levels::upper_row(int level) {
  // Columns count from 0 within each five: level 8 gives 7 % 5 = 2 and stands above, level 9 gives
  // 3 and stands below.
  const int k = (level - 1) % 5;
  return k < 3;
}

void Levels::first_frame() {
  mee = self<Levels>();
  // Must list one handle per level, in order, since level n is stored at index n - 1.
  engine::ObjectRef* buttons[] = {&Level1, &Level2, &Level3, &Level4, &Level5,
                                  &Level6, &Level7, &Level8, &Level9, &Level10};
  for (int n = 1; n <= Menu::kLevels; ++n) *buttons[n - 1] = engine::ObjectRef(find_part(kAsker, level_name(n)));
  find_parts(kAsker, {
      {&Levelbg, "Levelbg"},     {&Menubg, "Menubg"},         {&Leveltitle, "Leveltitle"},
      {&Levelhome, "Levelhome"}, {&Levelmoregames, "Levelmoregames"}, {&Levelbox, "Levelbox"},
      {&Levelnext, "Levelnext"}, {&Levelprevious, "Levelprevious"},   {&Levelplay, "Levelplay"},
      {&Footerup, "Footerup"},   {&Footerdown, "Footerdown"},
  });
}

void Levels::Levelsup() {
  Menu::inlevel = true;
  // The play button comes up with the home button: it is taken out of the screen on the way down,
  // and a fade alone would leave it out (or, left in, an unseen button over the main page).
  static const PageTween frame[] = {
      {"Levelbg", PageMove::Y, 0, 0.01f, 0.25f},         {"Levelbg", PageMove::Alpha, 0, 0.01f, 0.25f},
      {"Menubg", PageMove::Alpha, 0, 1, 0.25f},          {"Leveltitle", PageMove::Y, 0.945f, 1, 1},
      {"Levelhome", PageMove::Y, 0.07f, 1, 1.75f},       {"Levelmoregames", PageMove::Y, 0.07f, 1, 1.75f},
      {"Levelplay", PageMove::Y, 0.07f, 1, 1.75f},       {"Levelbox", PageMove::Y, 0.3f, 1, 1.85f},
      {"Levelnext", PageMove::Y, 0.49f, 0.01f, 1.95f},   {"Levelprevious", PageMove::Y, 0.49f, 0.01f, 1.95f},
      {"Levelplay", PageMove::Alpha, 1, 0.1f, 1.95f},
  };
  run_page_tweens(kAsker, frame);
  // One duration per level, indexed by n - 1; raising `Menu::kLevels` needs more entries here.
  static constexpr float kFadeIn[] = {0.4f, 0.5f, 0.55f, 0.6f, 0.65f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
  for_each_level([](int n, engine::SceneObject* o) { engine::fade_to(o, 1, kFadeIn[n - 1], 1.25f, Ease::ExpoOut); });
  static const PageTween after[] = {
      {"Footerup", PageMove::Y, 0.88f, 0.5f, 1.25f},   {"Footerdown", PageMove::Y, 0.01f, 0.5f, 1.25f},
      {"Levelbox", PageMove::Alpha, 0, 0.5f, 1},       {"Levelprevious", PageMove::Alpha, 0.2f, 0.3f, 0.3f},
  };
  run_page_tweens(kAsker, after);
  for_each_level([](int n, engine::SceneObject* o) {
    // The tiny duration makes this a jump into place after 2 s.
    engine::move_to(o, engine::Axis::Y, upper_row(n) ? 0.65f : 0.35f, 0.001f, 2, Ease::ExpoOut);
  });
  // The lock is read afresh for every button, so the page shows what the store says now.
  engine::ProgressStore& store = engine::store();
  for_each_level([&store](int n, engine::SceneObject* o) {
    const bool locked = n > store.read_int(gameEnum::LevelsUnlocked);
    // This fade ends last, at 1.5 + 0.5 = 2 s, after the fade to 1 is over (1.9 s at the latest),
    // so its alpha is the one that stays. With 3 levels unlocked, 1 to 3 end at 0.5 and 4 to 10 at
    // 0.2.
    engine::fade_to(o, locked ? kLockedAlpha : kPlayableAlpha, 0.5f, 1.5f, Ease::ExpoOut);
  });
}

void Levels::Levelsdown() {
  Menu::inlevel = false;
  static const PageTween frame[] = {
      {"Levelbg", PageMove::Y, -1.5f, 0.25f, 0.25f, Ease::ExpoIn},
      {"Levelbg", PageMove::Alpha, 0, 0.25f, 2.25f, Ease::ExpoIn},
      {"Menubg", PageMove::Alpha, 0.4f, 0.01f, 0.05f, Ease::ExpoIn},
      {"Leveltitle", PageMove::Y, 1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Levelhome", PageMove::Y, -1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Levelmoregames", PageMove::Y, -1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Levelplay", PageMove::Y, -1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Levelbox", PageMove::Y, -1.5f, 0.25f, 0.25f, Ease::ExpoIn},
      {"Levelnext", PageMove::Y, -1.5f, 0.01f, 0.5f, Ease::ExpoOut},
      {"Levelprevious", PageMove::Y, -1.5f, 0.01f, 0.5f, Ease::ExpoOut},
  };
  run_page_tweens(kAsker, frame);
  for_each_level([](int n, engine::SceneObject* o) {
    // The same two rows, one screen height higher.
    engine::move_to(o, engine::Axis::Y, upper_row(n) ? 1.65f : 1.35f, 0.25f, 0.65f, Ease::ExpoIn);
  });
  static const PageTween bars[] = {
      {"Footerup", PageMove::Y, 1.5f, 0.25f, 0.65f, Ease::ExpoIn},
      {"Footerdown", PageMove::Y, -1.5f, 0.25f, 0.5f, Ease::ExpoIn},
  };
  run_page_tweens(kAsker, bars);
  // Staggered along each row: the first column first.
  for_each_level([](int n, engine::SceneObject* o) {
    // Levels 1 and 6 wait 0.05 s, 5 and 10 wait 0.25 s; the last is dark at 0.35 s, before the
    // slide starts at 0.65 s.
    engine::fade_to(o, 0, 0.1f, 0.05f * static_cast<float>((n - 1) % 5 + 1), Ease::ExpoOut);
  });
  static const PageTween play[] = {{"Levelplay", PageMove::Alpha, 0, 0.1f, 0.25f}};
  run_page_tweens(kAsker, play);
}
