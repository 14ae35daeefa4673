/*
 * Stretches the splash picture once, then compares the running scene's name with "Menu" each frame
 * until its own object is destroyed.
 */
#include "game/frontend/splasloading.hpp"

#include "engine/screen/screen_texture.hpp"
#include "game/layout/guitexscale.hpp"

void SplasLoading::describe(engine::ClassBuilder<SplasLoading>& c) {
  c.field("SplasScreen", &SplasLoading::SplasScreen);
}

void SplasLoading::first_frame() {
  engine::ScreenTexture* t = SplasScreen ? SplasScreen->get<engine::ScreenTexture>() : nullptr;
  // One test covers both an unset reference and an object without a screen texture.
  if (!t) {
    engine::warn_once("scene \"" + engine::scene_name() + "\": SplasLoading on \"" + object()->name +
                      "\" has no SplasScreen with a screen texture; nothing is sized");
    return;
  }
  stretch_fullscreen(*t);
}

void SplasLoading::frame() {
  if (engine::scene_name() == "Menu") engine::destroy(object());
}
