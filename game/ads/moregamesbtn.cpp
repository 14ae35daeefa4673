/*
 * Turns a press into a two-key store update, then hands over to the start-up object if it is
 * there.
 */
#include "game/ads/moregamesbtn.hpp"

#include "engine/store/store_module.hpp"
#include "game/frontend/gameconfigs.hpp"
#include "game/layout/screen_parts.hpp"

void moregamesBtn::frame() {
  if (!pressed_now(object())) return;
  engine::ProgressStore& store = engine::store();
  // Both keys are read before either is written: "a_b" and "c" become "a_b_c", and "c" would be
  // lost otherwise.
  const std::string record = store.read_text("oldgames") + "_" + store.read_text("newgamename");
  store.write_many({{"oldgames", true, 0, record}, {"newgamename", true, 0, "newgms"}});
  if (GameConfigs::mee && GameConfigs::mee->object())
    GameConfigs::mee->ShowMoreGames();
  else
    engine::warn_once("scene \"" + engine::scene_name() +
                      "\": a more-games button finds no start-up object "
                      "(GameConfigs.mee); the page is not opened");
}
