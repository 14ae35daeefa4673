#include "game/levelflow/loading.hpp"

#include <string>

#include "engine/screen/screen_texture.hpp"
#include "engine/screen/tweens.hpp"
#include "game/frontend/menu.hpp"
#include "game/layout/guitexscale.hpp"
#include "game/layout/screen_parts.hpp"

namespace {
constexpr const char* kAsker = "loading";
}

void loading::describe(engine::ClassBuilder<loading>& c) { c.field("Loadinggroup", &loading::Loadinggroup); }

void loading::first_frame() {
  if (engine::SceneObject* bg = find_part(kAsker, "Loadingbg"))
    if (auto* t = bg->get<engine::ScreenTexture>()) stretch_fullscreen(*t);
  if (Loadinggroup)
    fit_children(*Loadinggroup.get());
  else
    engine::warn_once("scene \"" + engine::scene_name() + "\": loading has no Loadinggroup to fit");
  if (engine::SceneObject* train = find_part(kAsker, "Loadingtrain"))
    engine::move_to(train, engine::Axis::X, 0.6f, 15, 0.5f, engine::Ease::ExpoOut);
}

void loading::frame() {
  if (requested_) return;
  const std::string level = "Level" + std::to_string(Menu::Levelnumber);
  // The menu announces the level as "LEVEL" + number; a screen started without it waits for the
  // scene it is about to load instead.
  const std::string announced = levelname && !levelname->empty() ? *levelname : level;
  engine::Runtime& rt = engine::runtime();
  const double now = rt.clock.scene_time();
  const double due = now + rt.scene_progress(announced);
  if (due < due_) due_ = due;
  if (now < due_) return;
  requested_ = true;
  if (rt.scene_progress(level) > 0) {
    engine::load_scene(level);
    return;
  }
  // A level that is not installed would leave the player on this screen for good.
  engine::warn("scene \"" + engine::scene_name() + "\": loading finds no level scene \"" + level +
               "\" (Menu.Levelnumber " + std::to_string(Menu::Levelnumber) + "); back to the menu");
  engine::load_scene("Menu");
}
