/*
 * Stretches the screen texture of "loading" over the whole screen once; without one it warns and
 * leaves `load` empty.
 */
#include "game/frontend/dummyload.hpp"

#include "engine/screen/screen_texture.hpp"

void dummyload::first_frame() {
  engine::SceneObject* o = engine::find("loading");
  engine::ScreenTexture* t = o ? o->get<engine::ScreenTexture>() : nullptr;
  if (!t) {
    engine::warn_once("scene \"" + engine::scene_name() +
                      "\": dummyload finds no object \"loading\" with a screen texture");
    return;
  }
  load = engine::ObjectRef(o);
  const int w = engine::screen_width(), h = engine::screen_height();
  // Integer halves keep the offsets on whole pixels: a width of 801 starts at -400.
  t->inset = engine::Rect{static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)), static_cast<float>(w),
                          static_cast<float>(h)};
}
