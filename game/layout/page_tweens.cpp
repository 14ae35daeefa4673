/*
 * Hands the engine one tween per row without waiting between rows, so timing comes from each row's
 * own delay.
 */
#include "game/layout/page_tweens.hpp"

#include "game/layout/screen_parts.hpp"

void run_page_tweens(const std::string& asker, std::span<const PageTween> table) {
  for (const PageTween& row : table) {
    engine::SceneObject* o = find_part(asker, row.element);
    if (!o) continue;
    // The target is an opacity for Alpha but a position for Y and X.
    if (row.what == PageMove::Alpha)
      engine::fade_to(o, row.target, row.time, row.delay, row.ease);
    else
      engine::move_to(o, row.what == PageMove::Y ? engine::Axis::Y : engine::Axis::X, row.target, row.time, row.delay,
                      row.ease);
  }
}
