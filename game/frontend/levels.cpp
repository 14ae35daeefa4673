/*
 * Drives the level page by running named tween tables and fading tiles by the stored unlock count.
 * `first_frame` must come first, since it sizes the `tiles_` that `tile` indexes unchecked.
 * `page_` picks the table for `Levelsup` and `Turnpage`.
 */
#include "game/frontend/levels.hpp"

#include <algorithm>
#include <string>

#include "engine/screen/tweens.hpp"
#include "engine/store/store_module.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/menu_data.hpp"
#include "game/layout/screen_parts.hpp"
#include "game/state/game_enum.hpp"

namespace {
constexpr const char* kAsker = "Levels";
}  // namespace

// Rounds up: 11 levels at five a page give 3 pages, and no levels still give 1.
int Levels::pages() { return std::max(1, (level_count() + kTilesPerPage - 1) / kTilesPerPage); }

engine::SceneObject* Levels::tile(int n) {
  engine::ObjectRef& ref = tiles_[static_cast<std::size_t>(n - 1)];
  if (!ref) ref = engine::ObjectRef(find_part(kAsker, menu_data().levels[static_cast<std::size_t>(n - 1)]));
  return ref.get();
}

void Levels::first_frame() {
  mee = self<Levels>();
  tiles_.assign(static_cast<std::size_t>(level_count()), engine::ObjectRef());
  for (int n = 1; n <= level_count(); ++n) tile(n);
  page_ = 1;
}

void Levels::Levelsup() {
  Menu::inlevel = true;
  run_menu_tweens(kAsker, "Levels.up");
  run_menu_tweens(kAsker, "Levels.shown" + std::to_string(page_));
  // The lock is read afresh for every tile, so the page shows what the store says now.
  const int unlocked = engine::store().read_int(gameEnum::LevelsUnlocked);
  // With 3 unlocked, tiles 1 to 3 fade to 0.5 and later ones to 0.2.
  for (int n = 1; n <= level_count(); ++n)
    if (engine::SceneObject* o = tile(n))
      engine::fade_to(o, n > unlocked ? kLockedAlpha : kPlayableAlpha, 0.5f, 1.5f, engine::Ease::ExpoOut);
}

void Levels::Levelsdown() {
  Menu::inlevel = false;
  run_menu_tweens(kAsker, "Levels.down");
}

void Levels::Turnpage(bool forward) {
  // At either end the page stays put and its table runs again.
  page_ = std::clamp(page_ + (forward ? 1 : -1), 1, pages());
  run_menu_tweens(kAsker, "Levels.page" + std::to_string(page_));
}
